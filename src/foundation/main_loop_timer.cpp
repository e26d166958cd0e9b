#include "foundation/main_loop_timer.h"

namespace foundation {

void MainLoopTimer::start(qint64 intervalMs, std::function<void()> callback, bool repeats) {
    m_intervalMs = intervalMs;
    m_repeats = repeats;
    m_callback = std::move(callback);
    scheduleNext();
}

void MainLoopTimer::scheduleNext() {
    m_next = m_clock->schedule(m_intervalMs, [this] {
        // Schedule the next call before this one, so the callback can stop it; call a
        // copy, as the callback may restart the timer with another one or destroy it.
        if (m_repeats) {
            scheduleNext();
        }
        const std::function<void()> callback = m_callback;
        if (callback) {
            callback();
        }
    });
}

}  // namespace foundation
