#pragma once

#include <QThreadPool>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace foundation {

// Runs `work` on the shared background pool (QThreadPool::globalInstance()).
void runInBackground(std::function<void()> work);

// Queues `work` on the main thread's event loop; it runs later even when called from
// the main thread. Without a QCoreApplication the work is dropped and logged.
void runOnMainThread(std::function<void()> work);

// True on the thread of the QCoreApplication.
bool isMainThread();

// Runs `work` in the background, then hands its result to `done` on the main thread.
template <typename Work, typename Done>
void runInBackground(Work work, Done done) {
    using T = std::invoke_result_t<Work>;
    runInBackground([work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<T>(work());
        runOnMainThread([done = std::move(done), result]() mutable { done(std::move(*result)); });
    });
}

// Waits until the shared pool has run everything handed to it (for tests and shutdown).
void waitForBackgroundWork();

// A background queue that runs its work one item at a time, in the order given (for
// saves that must not overlap). Destroying it waits for the queued work.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    void waitForDone();

private:
    QThreadPool m_pool;
};

// Runs a piece of work once for the guard's lifetime, however many threads ask; later
// callers wait until the first call has finished.
class OnceGuard {
public:
    // True when this call ran `work`.
    template <typename Work>
    bool callOnce(Work&& work) {
        bool ran = false;
        std::call_once(m_flag, [&] {
            std::forward<Work>(work)();
            ran = true;
        });
        return ran;
    }

private:
    std::once_flag m_flag;
};

}  // namespace foundation
