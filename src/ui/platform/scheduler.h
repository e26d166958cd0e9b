#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

#include "foundation/clock.h"

namespace ui::platform {

// Delayed steps of the screens ("0.5 s later", "on the next turn of the main queue"),
// run on one clock: the system clock in the program, a foundation::ManualClock in tests,
// which move time by hand instead of sleeping. Main thread only.
class Scheduler {
public:
    // The clock must outlive the scheduler.
    explicit Scheduler(foundation::Clock& clock = foundation::Clock::system());
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The scheduler of the screens that were given none: on the system clock.
    static Scheduler& shared();

    foundation::Clock& clock() const { return m_clock; }

    // Runs `work` once after `seconds` (0 or less: on a later turn, never before
    // returning). The step is dropped when `context` is destroyed first, or when this
    // scheduler goes; without a context it runs in any case. Returns an id for cancel().
    quint64 after(double seconds, const QObject* context, std::function<void()> work);
    quint64 afterMs(qint64 delayMs, const QObject* context, std::function<void()> work);
    // Calls off a pending step; an unknown or finished id does nothing.
    void cancel(quint64 id);
    bool isPending(quint64 id) const;
    int pendingCount() const { return static_cast<int>(m_calls.size()); }

private:
    foundation::Clock& m_clock;
    quint64 m_nextId = 1;
    std::map<quint64, foundation::ScheduledCall> m_calls;
};

// Whole milliseconds of a delay the Parts give in seconds (0.3 -> 300).
qint64 secondsToMs(double seconds);

}  // namespace ui::platform
