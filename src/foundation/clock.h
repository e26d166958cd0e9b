#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace foundation {

// A call a Clock will make later; destroying the handle (or cancel()) calls it off.
// Move-only; a default-constructed handle holds nothing.
class [[nodiscard]] ScheduledCall {
public:
    struct State;

    ScheduledCall() = default;
    explicit ScheduledCall(std::shared_ptr<State> state);
    ~ScheduledCall();
    ScheduledCall(ScheduledCall&&) noexcept = default;
    ScheduledCall& operator=(ScheduledCall&& other) noexcept;
    ScheduledCall(const ScheduledCall&) = delete;
    ScheduledCall& operator=(const ScheduledCall&) = delete;

    void cancel();
    // Lets the call come whatever becomes of this handle, which no longer holds it (for
    // fire-and-forget calls that keep their own cancel flag).
    void release() { m_state.reset(); }
    // Still to come: neither made nor cancelled.
    bool isPending() const;

private:
    std::shared_ptr<State> m_state;
};

// Time as a part whose behaviour depends on it sees it: a monotonic count of
// milliseconds and calls scheduled on it. The program uses Clock::system(); tests
// inject a ManualClock and move time by hand.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds on a monotonic scale (the origin means nothing; differences do).
    virtual qint64 nowMs() const = 0;

    // Calls `callback` once `delayMs` (0 or more) milliseconds have passed on this clock;
    // on the system clock the call runs on the main thread's event loop.
    virtual ScheduledCall schedule(qint64 delayMs, std::function<void()> callback) = 0;

    // The real clock (steady time, Qt timers on the main loop).
    static Clock& system();
};

// A clock that stands still until told to move; scheduled calls run inside advance(),
// in the order of their due times (equal times in the order they were scheduled), each
// with nowMs() at its due time. Calls scheduled while advancing run in the same
// advance when they fall due within it. Not thread-safe: use it from one thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 0) : m_nowMs(startMs) {}

    qint64 nowMs() const override { return m_nowMs; }
    ScheduledCall schedule(qint64 delayMs, std::function<void()> callback) override;

    void advance(qint64 ms);
    // Calls still pending.
    int pendingCount() const;

private:
    struct Entry {
        qint64 dueMs;
        quint64 order;
        std::shared_ptr<ScheduledCall::State> state;
    };

    qint64 m_nowMs;
    quint64 m_nextOrder = 0;
    std::vector<Entry> m_entries;
};

}  // namespace foundation
