#include "app/after_first_paint.h"

#include <QEvent>

#include "ui/platform/scheduler.h"

namespace app {
namespace {

// Watches the widget's paints until the work has run, then goes.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& widget, ui::platform::Scheduler& scheduler, std::function<void()> work)
        : QObject(&widget), m_scheduler(scheduler), m_work(std::move(work)) {
        widget.installEventFilter(this);
    }

    void runNow() {
        if (!m_work) {
            return;
        }
        const std::function<void()> work = std::exchange(m_work, {});
        work();
        deleteLater();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_work && !m_queued) {
            m_queued = true;
            // Inside the repaint, which flushes the frame after it: the work waits for
            // the next turn.
            m_scheduler.afterMs(0, this, [this] { runNow(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ui::platform::Scheduler& m_scheduler;
    std::function<void()> m_work;
    bool m_queued = false;
};

}  // namespace

void runAfterFirstPaint(QWidget& widget, qint64 atLatestMs, ui::platform::Scheduler& scheduler,
                        std::function<void()> work) {
    auto* watch = new FirstPaintWatch(widget, scheduler, std::move(work));
    // Dropped with the watch.
    scheduler.afterMs(atLatestMs, watch, [watch] { watch->runNow(); });
}

}  // namespace app
