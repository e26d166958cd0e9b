#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace app {

// The library's start-up load, run on a thread of its own so the window stays live.
//
// Progress reaches the main thread by a queued call and is never waited for: the main
// thread may itself be waiting for the library (its once-only guard), and a load that
// waited for the main thread to draw would then never finish. Reports that come faster
// than the main thread takes them are merged into the latest one.
class StartupLoad {
public:
    // A fraction from 0 to 1.
    using Progress = std::function<void(double)>;
    // The load itself, given the handler it reports through from its own thread (a copy
    // kept past the load reports nothing).
    using Load = std::function<void(const Progress&)>;

    struct Handlers {
        Progress progress;           // main thread: the latest fraction
        std::function<void()> done;  // main thread, once, after the last progress call
    };

    StartupLoad(Load load, Handlers handlers);
    // The handlers come later, through setHandlers(), so the load can begin before the
    // window that shows it is built: progress that comes before them is dropped, and an
    // end that comes before them waits for them (and so does whenLoaded() work).
    explicit StartupLoad(Load load);
    // Main thread, once, for a loader made without handlers.
    void setHandlers(Handlers handlers);
    // Waits for the load; queued calls that have not run yet are dropped.
    ~StartupLoad();
    StartupLoad(const StartupLoad&) = delete;
    StartupLoad& operator=(const StartupLoad&) = delete;

    // Starts the load thread (once; later calls do nothing).
    void start();
    // True once the load has returned; any thread.
    bool isLoaded() const;
    // Blocks until the load has returned (at once when it was never started). For the
    // saves at quit, which must never write a half-loaded library. Not on the load's
    // own thread.
    void waitUntilLoaded();
    // Runs `work` on the main thread after the done handler: at once when that has run,
    // else right after it. Main thread.
    void whenLoaded(std::function<void()> work);

private:
    struct State;
    std::shared_ptr<State> m_state;
    Load m_load;
    std::thread m_thread;
};

}  // namespace app
