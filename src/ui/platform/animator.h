#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QVariant>

#include <functional>
#include <map>

#include "ui/platform/scheduler.h"

class QWidget;

namespace ui::platform {

// Timed changes of a value (fades, slides) run as frames on a Scheduler, so a test moves
// a 0.3 s fade through by advancing its manual clock. Main thread only.
class Animator {
public:
    static constexpr qint64 kFrameMs = 16;

    // The scheduler must outlive the animator.
    explicit Animator(Scheduler& scheduler = Scheduler::shared());
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    static Animator& shared();

    // Calls `step` with the eased progress, from just above 0 up to exactly 1, one frame
    // every kFrameMs over `durationMs`, then `finished`. A duration of 0 or less makes
    // one step of 1 on the next turn. Dropped (neither step nor finished) when `context`
    // goes first or stop() is called. Returns an id for stop().
    quint64 animate(qint64 durationMs, const QObject* context, std::function<void(double)> step,
                    std::function<void()> finished = {}, QEasingCurve curve = QEasingCurve::Linear);
    // Moves the Q_PROPERTY `property` of `target` from its current value to `to`
    // (numbers, points, sizes, rectangles, colours: what QVariantAnimation
    // interpolates) over `durationMs`, frame by frame on this animator's clock, then
    // calls `finished`. Dropped when the target goes.
    quint64 animateProperty(QObject& target, const QByteArray& property, const QVariant& to,
                            qint64 durationMs, std::function<void()> finished = {},
                            QEasingCurve curve = QEasingCurve::Linear);
    void stop(quint64 id);
    bool isRunning(quint64 id) const { return m_runs.contains(id); }

    // Fades `widget` from its current opacity to `opacity` (0 to 1) through a
    // QGraphicsOpacityEffect; at 1 the effect is removed again.
    quint64 fade(QWidget& widget, double opacity, qint64 durationMs,
                 std::function<void()> finished = {});
    // The opacity a fade left the widget at (1 without an effect).
    static double opacity(const QWidget& widget);
    // Sets it at once (where a fade in starts).
    static void setOpacity(QWidget& widget, double opacity);

private:
    struct Run {
        qint64 startMs = 0;
        qint64 durationMs = 0;
        QEasingCurve curve;
        std::function<void(double)> step;
        std::function<void()> finished;
        QPointer<const QObject> context;
        quint64 pendingFrame = 0;
        QPointer<QObject> owned;  // deleted when the run ends or stops
    };

    void frame(quint64 id);

    Scheduler& m_scheduler;
    quint64 m_nextId = 1;
    std::map<quint64, Run> m_runs;
};

}  // namespace ui::platform
