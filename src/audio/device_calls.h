#pragma once

#include "foundation/result.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace audio {

// What a call queued on the device thread came to. Any thread.
class DeviceCall {
public:
    struct State;

    // A call with nothing to do: ended, with no error.
    DeviceCall();
    explicit DeviceCall(std::shared_ptr<State> state);

    // The call's result once it has ended; null while it waits or runs.
    std::optional<foundation::Status> outcome() const;
    // Waits at most `bound` for the call to end: its result, or null.
    std::optional<foundation::Status> waitFor(std::chrono::milliseconds bound) const;
    // A call that has not begun never will; one that runs is left to run.
    void cancel() const;

private:
    std::shared_ptr<State> m_state;
};

// The one thread on which every sound device is opened, started, stopped and closed.
// A sound server that went away can keep such a call for good (a stream's start waits
// on a thread that ended), so the main thread makes none and waits for none beyond a
// short bound. A thread that has been inside one call for longer than kStuckAfter is
// given up, with what it holds: the calls queued after it run on a fresh thread.
class DeviceCalls {
public:
    static constexpr std::chrono::milliseconds kStuckAfter{2000};

    // The process's queue; never destroyed, so a call still running at the exit is
    // left to its thread.
    static DeviceCalls& shared();

    DeviceCalls();
    ~DeviceCalls();
    DeviceCalls(const DeviceCalls&) = delete;
    DeviceCalls& operator=(const DeviceCalls&) = delete;

    // Queues `call` behind those queued before it and returns at once. What the call
    // holds is released on the device thread, outside the queue.
    DeviceCall post(std::function<foundation::Status()> call);
    // Gives up the thread if it is inside a call (one that may never end): true then.
    bool giveUpRunningCall();
    // Waits at most `bound` until every call queued so far has ended (a given-up one
    // does not count): true when they have.
    bool drain(std::chrono::milliseconds bound);
    // A given-up call is still running (inside the sound libraries).
    bool givenUpCallsRun() const;

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
};

}  // namespace audio
