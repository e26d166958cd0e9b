/*
 * Runs queued calls one after another on a detached thread and lets the poster watch, await or
 * cancel each through a shared state. post() adds an entry and makes sure that a thread serves the
 * queue; serve() takes entries from the front and records their results. A thread stuck in a call
 * is not killed but disowned: the generation number moves on, a new thread takes over the queue,
 * and the old one leaves when its call returns. The queue and each call's state have separate
 * mutexes, which are never held together.
 */
#include "audio/device_calls.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace audio {
namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

struct DeviceCall::State {
    enum class Phase { Waiting, Running, Ended, Cancelled };

    mutable std::mutex mutex;
    std::condition_variable ended;
    Phase phase = Phase::Waiting;
    foundation::Status outcome;
};

DeviceCall::DeviceCall() : m_state(std::make_shared<State>()) {
    m_state->phase = State::Phase::Ended;
}

DeviceCall::DeviceCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

std::optional<foundation::Status> DeviceCall::outcome() const {
    std::lock_guard guard(m_state->mutex);
    if (m_state->phase != State::Phase::Ended)
        return std::nullopt;
    return m_state->outcome;
}

std::optional<foundation::Status> DeviceCall::waitFor(std::chrono::milliseconds bound) const {
    std::unique_lock lock(m_state->mutex);
    // A call that has already ended returns at once. A cancelled one never reaches Ended, so
    // waiting for it uses up the whole bound.
    if (!m_state->ended.wait_for(lock, bound,
                                 [this] { return m_state->phase == State::Phase::Ended; }))
        return std::nullopt;
    return m_state->outcome;
}

void DeviceCall::cancel() const {
    // serve() moves a call from Waiting to Running under this same mutex, so a call is either
    // cancelled or run, never both. A cancelled entry stays queued until the thread reaches it and
    // skips it.
    std::lock_guard guard(m_state->mutex);
    if (m_state->phase == State::Phase::Waiting)
        m_state->phase = State::Phase::Cancelled;
}

struct DeviceCalls::Queue : std::enable_shared_from_this<DeviceCalls::Queue> {
    struct Entry {
        std::shared_ptr<DeviceCall::State> state;
        std::function<foundation::Status()> call;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Entry> entries;
    // The serving thread's number; a thread whose number is no longer this one ends.
    quint64 generation = 0;
    bool serving = false;  // a thread of this generation exists
    bool inCall = false;
    SteadyClock::time_point callSince;
    int givenUp = 0;  // given-up threads still inside their call

    // With the mutex held.
    void ensureThread() {
        if (serving)
            return;
        serving = true;
        // The thread shares ownership of the queue, so it can finish its call after the
        // DeviceCalls object is gone. It also copies the current generation, to notice later that
        // it was replaced.
        std::thread([queue = shared_from_this(), generation = generation] {
            queue->serve(generation);
        }).detach();
    }

    // With the mutex held.
    bool giveUp() {
        if (!inCall)
            return false;
        ++generation;
        serving = false;
        inCall = false;
        ++givenUp;
        if (!entries.empty())
            ensureThread();
        // With inCall now false, a drain() on an otherwise empty queue can end although the old
        // call still runs.
        idle.notify_all();
        return true;
    }

    void serve(quint64 mine) {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return generation != mine || !entries.empty(); });
            if (generation != mine)
                return;
            Entry entry = std::move(entries.front());
            entries.pop_front();
            inCall = true;
            callSince = SteadyClock::now();
            // The queue stays unlocked during the call, so others can post, drain or give up this
            // thread meanwhile.
            lock.unlock();
            bool runs = false;
            {
                std::lock_guard guard(entry.state->mutex);
                runs = entry.state->phase == DeviceCall::State::Phase::Waiting;
                if (runs)
                    entry.state->phase = DeviceCall::State::Phase::Running;
            }
            foundation::Status outcome;
            if (runs)
                outcome = entry.call();
            // What the call held goes here, where it may queue calls of its own.
            entry.call = nullptr;
            if (runs) {
                // Done before the generation check below, so even a given-up call still delivers
                // its result if it returns one day.
                std::lock_guard guard(entry.state->mutex);
                entry.state->phase = DeviceCall::State::Phase::Ended;
                entry.state->outcome = std::move(outcome);
                entry.state->ended.notify_all();
            }
            lock.lock();
            if (generation != mine) {
                // Given up meanwhile: the queue is a fresh thread's now.
                --givenUp;
                return;
            }
            inCall = false;
            if (entries.empty())
                idle.notify_all();
        }
    }
};

DeviceCalls& DeviceCalls::shared() {
    static DeviceCalls* const calls = new DeviceCalls();
    return *calls;
}

DeviceCalls::DeviceCalls() : m_queue(std::make_shared<Queue>()) {}

DeviceCalls::~DeviceCalls() {
    // Declared outside the locked block so that the dropped calls, and whatever they hold, are
    // destroyed after the mutex is released. Their states stay Waiting, so no outcome ever arrives
    // for them.
    std::deque<Queue::Entry> dropped;
    {
        std::lock_guard guard(m_queue->mutex);
        ++m_queue->generation;
        dropped.swap(m_queue->entries);
        m_queue->wake.notify_all();
    }
}

DeviceCall DeviceCalls::post(std::function<foundation::Status()> call) {
    auto state = std::make_shared<DeviceCall::State>();
    std::lock_guard guard(m_queue->mutex);
    // The age of a running call is checked only here, when another is posted: at 1.9 s the new
    // call queues behind it, at 2.1 s the thread is replaced first.
    if (m_queue->inCall && SteadyClock::now() - m_queue->callSince > kStuckAfter)
        m_queue->giveUp();
    m_queue->entries.push_back({state, std::move(call)});
    m_queue->ensureThread();
    m_queue->wake.notify_all();
    return DeviceCall(state);
}

bool DeviceCalls::giveUpRunningCall() {
    std::lock_guard guard(m_queue->mutex);
    return m_queue->giveUp();
}

bool DeviceCalls::drain(std::chrono::milliseconds bound) {
    std::unique_lock lock(m_queue->mutex);
    // Calls posted during the wait prolong it too. From inside a queued call this would only time
    // out, as that call itself keeps inCall true.
    return m_queue->idle.wait_for(lock, bound,
                                  [this] { return m_queue->entries.empty() && !m_queue->inCall; });
}

bool DeviceCalls::givenUpCallsRun() const {
    std::lock_guard guard(m_queue->mutex);
    return m_queue->givenUp > 0;
}

}  // namespace audio
