#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/clock.h"

namespace library {

// The repeating retry timer of background saves. The program's runs on the one clock
// (foundation::Clock::system(): the main event loop); tests fire theirs by hand.
class RetryTimer {
public:
    virtual ~RetryTimer() = default;
    // Calls `tick` every `interval` until stopped. Callable from any thread.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// A timer on `clock`; on the system clock its ticks come on the main thread's event
// loop (without an application object they never come and SaveScheduler::finish runs
// what is pending). The clock must outlive the timer.
std::unique_ptr<RetryTimer> makeMainLoopRetryTimer(
    foundation::Clock& clock = foundation::Clock::system());

// A timer that never fires, for programs that save by hand (tools, benchmarks): a
// request while a save runs then waits for SaveScheduler::finish.
std::unique_ptr<RetryTimer> makeIdleRetryTimer();

// Keeps at most one save running, with one follow-up: a request while a save runs
// arms a 1 s retry timer, and the first tick after the save has ended starts one
// more save, however many requests came in between. Saves run on a thread of their
// own; finish() waits for the running one and runs the pending one, so quitting
// never loses an edit.
class SaveScheduler {
public:
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    SaveScheduler(std::function<void()> save, std::unique_ptr<RetryTimer> timer);
    ~SaveScheduler();  // finish()
    SaveScheduler(const SaveScheduler&) = delete;
    SaveScheduler& operator=(const SaveScheduler&) = delete;

    // Asks for a save without waiting.
    void requestSave();
    bool isSaving() const;
    bool isRetryArmed() const;
    // Waits for a running save, then runs a pending one on the calling thread. Later
    // requests save at once on the calling thread.
    void finish();

private:
    void runSave();

    std::function<void()> m_save;
    std::unique_ptr<RetryTimer> m_timer;
    mutable std::mutex m_mutex;
    bool m_saving = false;
    bool m_pending = false;
    bool m_finished = false;
    std::thread m_thread;
};

}  // namespace library
