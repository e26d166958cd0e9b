#pragma once

#include <QtGlobal>

#include <functional>

#include "foundation/clock.h"

namespace foundation {

// A timer on a Clock (the main loop's for Clock::system()): fires once or every
// interval until stopped or destroyed. The callback may stop, restart or change the
// interval of its own timer, and may destroy it.
class MainLoopTimer {
public:
    explicit MainLoopTimer(Clock& clock = Clock::system()) : m_clock(&clock) {}
    MainLoopTimer(const MainLoopTimer&) = delete;
    MainLoopTimer& operator=(const MainLoopTimer&) = delete;

    // Starts (or restarts) the timer: the first call comes `intervalMs` from now.
    void start(qint64 intervalMs, std::function<void()> callback, bool repeats = true);
    void stop() { m_next.cancel(); }
    bool isActive() const { return m_next.isPending(); }

    // Takes effect from the next scheduling (the one after the coming call).
    void setInterval(qint64 intervalMs) { m_intervalMs = intervalMs; }
    qint64 interval() const { return m_intervalMs; }

private:
    void scheduleNext();

    Clock* m_clock;
    qint64 m_intervalMs = 0;
    bool m_repeats = true;
    std::function<void()> m_callback;
    ScheduledCall m_next;
};

}  // namespace foundation
