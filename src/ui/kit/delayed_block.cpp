#include "ui/kit/delayed_block.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

#include "foundation/dispatch.h"

namespace ui::kit {

namespace {

qint64 delayNanoseconds(double delaySeconds) {
    const double ns = delaySeconds * 1000000000.0;
    if (!(ns > 0)) {
        return 0;
    }
    if (ns >= static_cast<double>(std::numeric_limits<qint64>::max())) {
        return std::numeric_limits<qint64>::max();
    }
    return static_cast<qint64>(ns);  // truncated toward zero
}

// Arms a timer on the main thread for what is left until `due`; the timer's millisecond
// grain is rounded up so the run never comes early (and capped at the timer's range,
// about 24 days).
void armOnMainThread(const QDeadlineTimer& due, std::function<void()> run) {
    const qint64 leftNs = due.remainingTimeNSecs();
    const qint64 leftMs = std::min<qint64>(leftNs <= 0 ? 0 : (leftNs + 999999) / 1000000,
                                           std::numeric_limits<int>::max());
    QTimer::singleShot(std::chrono::milliseconds(leftMs), Qt::PreciseTimer,
                       QCoreApplication::instance(), std::move(run));
}

}  // namespace

void DelayedBlock::run() const {
    if (!m_cancelled) {
        m_block();
    }
}

void detail::scheduleDelayedBlock(DelayedBlockHandle handle, std::shared_ptr<void> keepAlive,
                                  double delaySeconds) {
    const QDeadlineTimer due(std::chrono::nanoseconds(delayNanoseconds(delaySeconds)),
                             Qt::PreciseTimer);
    auto run = [handle = std::move(handle), keepAlive = std::move(keepAlive)] { handle->run(); };
    if (foundation::isMainThread()) {
        armOnMainThread(due, std::move(run));
    } else {
        foundation::runOnMainThread(
            [due, run = std::move(run)]() mutable { armOnMainThread(due, std::move(run)); });
    }
}

DelayedBlockHandle performBlock(std::function<void()> block, double delaySeconds) {
    if (!block) {
        return nullptr;
    }
    auto handle = std::make_shared<DelayedBlock>(std::move(block));
    detail::scheduleDelayedBlock(handle, nullptr, delaySeconds);
    return handle;
}

void cancelBlock(const DelayedBlockHandle& handle) {
    if (handle) {
        handle->cancel();
    }
}

}  // namespace ui::kit
