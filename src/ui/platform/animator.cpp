/*
 * Runs timed changes one frame at a time, using the scheduler for both the delays and the current
 * time. animate() stores a run and books its first frame; frame() works out the progress, books
 * the next frame and calls the step, or on the last frame removes the run and calls its finish
 * handler. animateProperty() and fade() only supply steps to animate(). A run's id is the key by
 * which a booked frame and stop() find it again.
 */
#include "ui/platform/animator.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui::platform {

Animator::Animator(Scheduler& scheduler) : m_scheduler(scheduler) {}

// The booked frames capture this object, so they must not outlive it. Finish handlers are not
// called.
Animator::~Animator() {
    for (const auto& [id, run] : m_runs) {
        m_scheduler.cancel(run.pendingFrame);
    }
}

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

quint64 Animator::animate(qint64 durationMs, const QObject* context,
                          std::function<void(double)> step, std::function<void()> finished,
                          QEasingCurve curve) {
    const quint64 id = m_nextId++;
    Run run;
    run.startMs = m_scheduler.clock().nowMs();
    run.durationMs = std::max<qint64>(durationMs, 0);
    run.curve = curve;
    run.step = std::move(step);
    run.finished = std::move(finished);
    run.context = context;
    // A run shorter than a frame waits only for its own length, and a zero or negative duration is
    // booked with no delay.
    const qint64 first = std::min(kFrameMs, run.durationMs);
    run.pendingFrame = m_scheduler.afterMs(first, nullptr, [this, id] { frame(id); });
    // Stored only after the frame is booked; a callback made from inside afterMs() would find no
    // run and do nothing.
    m_runs.emplace(id, std::move(run));
    return id;
}

quint64 Animator::animateProperty(QObject& target, const QByteArray& property, const QVariant& to,
                                  qint64 durationMs, std::function<void()> finished,
                                  QEasingCurve curve) {
    const qint64 duration = std::max<qint64>(durationMs, 0);
    // Never started: its interpolation and easing run at the times this clock gives it.
    // (A stopped QPropertyAnimation would not write the property; this one's value does.)
    auto* animation = new QVariantAnimation(&target);
    // The starting value is read now, so a later change to the property from elsewhere does not
    // move the start.
    animation->setStartValue(target.property(property.constData()));
    animation->setEndValue(to);
    animation->setDuration(static_cast<int>(std::min<qint64>(duration, INT_MAX)));
    animation->setEasingCurve(curve);
    QPointer<QObject> object(&target);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
                     [object, property](const QVariant& value) {
                         if (object != nullptr) {
                             object->setProperty(property.constData(), value);
                         }
                     });
    QPointer<QVariantAnimation> guard(animation);
    const quint64 id = animate(
        duration, animation,
        [guard, duration](double progress) {
            if (guard != nullptr) {
                // Turns progress back into the animation's own time: 0.5 of 300 ms sets 150, and
                // valueChanged then writes the property.
                guard->setCurrentTime(static_cast<int>(std::llround(progress * duration)));
            }
        },
        std::move(finished));
    // Handing the animation to the run lets frame() or stop() delete it when the run ends.
    m_runs.at(id).owned = animation;
    return id;
}

// Ends a run where it stands: the last written value stays and the finish handler is not called.
// An id that has already ended or was never given out is ignored.
void Animator::stop(quint64 id) {
    const auto found = m_runs.find(id);
    if (found != m_runs.end()) {
        m_scheduler.cancel(found->second.pendingFrame);
        if (found->second.owned != nullptr) {
            found->second.owned->deleteLater();
        }
        m_runs.erase(found);
    }
}

void Animator::frame(quint64 id) {
    const auto found = m_runs.find(id);
    if (found == m_runs.end()) {
        return;
    }
    Run& run = found->second;
    // The run ends silently once its context is destroyed, with no step and no finish handler. A
    // run started with a null context ends here too, so callers must pass a live object.
    if (run.context.isNull()) {
        m_runs.erase(found);
        return;
    }
    const qint64 elapsed = m_scheduler.clock().nowMs() - run.startMs;
    // At 120 ms of 300 this gives 0.4. A zero duration counts as complete, which avoids dividing
    // by zero, and a late frame is held at 1.0.
    const double linear = run.durationMs <= 0
                              ? 1.0
                              : std::clamp(static_cast<double>(elapsed) / run.durationMs, 0.0, 1.0);
    const bool last = linear >= 1.0;
    if (!last) {
        // The last wait is cut to the time remaining, so the run does not overshoot its end by
        // part of a frame.
        const qint64 next = std::min(kFrameMs, run.durationMs - elapsed);
        // Booked before the step runs, so a step that calls stop() can cancel it.
        run.pendingFrame = m_scheduler.afterMs(next, nullptr, [this, id] { frame(id); });
    }
    // Copies: a step may stop this run, or start another, which changes m_runs.
    const auto step = run.step;
    // The final step gets exactly 1.0, whatever value the curve ends on.
    const double value = last ? 1.0 : run.curve.valueForProgress(linear);
    auto finished = last ? std::move(run.finished) : std::function<void()>{};
    if (last) {
        if (run.owned != nullptr) {
            run.owned->deleteLater();  // after this last step has used it
        }
        // From here on "run" refers to nothing, so only the copies above may be used. A stop()
        // from within the last step finds no run, and the finish handler is still called.
        m_runs.erase(found);
    }
    if (step) {
        step(value);
    }
    if (last && finished) {
        finished();
    }
}

double Animator::opacity(const QWidget& widget) {
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    // A widget with no effect, or with an effect of another kind, counts as fully opaque.
    return effect != nullptr ? effect->opacity() : 1.0;
}

void Animator::setOpacity(QWidget& widget, double opacity) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(&widget);
        // Qt deletes any effect of another kind that the widget had before.
        widget.setGraphicsEffect(effect);  // the widget owns it
    }
    effect->setOpacity(std::clamp(opacity, 0.0, 1.0));
}

quint64 Animator::fade(QWidget& widget, double opacity, qint64 durationMs,
                       std::function<void()> finished) {
    // Starts from the current opacity, so a widget at 0.5 fading to 1.0 passes 0.75 at half
    // progress instead of jumping first.
    const double from = Animator::opacity(widget);
    const double to = std::clamp(opacity, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(&widget);
        effect->setOpacity(from);
        widget.setGraphicsEffect(effect);  // the widget owns it
    }
    QPointer<QWidget> target(&widget);
    return animate(
        durationMs, &widget,
        [target, from, to](double progress) {
            if (target == nullptr) {
                return;
            }
            // Looked up on each step and not captured, because the effect may have been replaced
            // or removed since the fade began.
            if (auto* fx = qobject_cast<QGraphicsOpacityEffect*>(target->graphicsEffect())) {
                fx->setOpacity(from + (to - from) * progress);
            }
        },
        [target, to, finished = std::move(finished)] {
            // A fade that ends below 1.0 keeps its effect, since that is what holds the opacity.
            if (target != nullptr && to >= 1.0) {
                // A fully opaque widget draws without the effect's offscreen pass.
                target->setGraphicsEffect(nullptr);
            }
            if (finished) {
                finished();
            }
        });
}

}  // namespace ui::platform
