#include "app/startup_load.h"

#include <QList>

#include "foundation/dispatch.h"

namespace app {

// Shared with the queued calls, which may outlive the loader by a turn of the event loop.
struct StartupLoad::State {
    Handlers handlers;
    std::atomic<double> latest = 0;
    std::atomic<bool> progressQueued = false;
    std::atomic<bool> dropped = false;  // the loader is gone: queued calls do nothing
    std::atomic<bool> ended = false;    // the load has returned: reports do nothing

    std::mutex mutex;
    std::condition_variable loadedChanged;
    bool started = false;
    bool loaded = false;

    // Main thread only.
    bool handlersGiven = true;
    bool doneArrived = false;  // the load's end reached the main thread
    bool doneDelivered = false;
    QList<std::function<void()>> afterDone;

    void deliverProgress() {
        progressQueued = false;
        if (!dropped && handlers.progress) {
            handlers.progress(latest.load());
        }
    }
    void deliverDone() {
        if (dropped) {
            return;
        }
        doneArrived = true;
        if (!handlersGiven) {
            return;  // delivered by setHandlers()
        }
        doneDelivered = true;
        if (handlers.done) {
            handlers.done();
        }
        const QList<std::function<void()>> waiting = std::exchange(afterDone, {});
        for (const auto& work : waiting) {
            work();
        }
    }
};

StartupLoad::StartupLoad(Load load, Handlers handlers)
    : m_state(std::make_shared<State>()), m_load(std::move(load)) {
    m_state->handlers = std::move(handlers);
}

StartupLoad::StartupLoad(Load load) : StartupLoad(std::move(load), {}) {
    m_state->handlersGiven = false;
}

void StartupLoad::setHandlers(Handlers handlers) {
    m_state->handlers = std::move(handlers);
    m_state->handlersGiven = true;
    if (m_state->doneArrived && !m_state->doneDelivered) {
        if (m_state->handlers.progress) {
            m_state->handlers.progress(m_state->latest.load());
        }
        m_state->deliverDone();
    }
}

StartupLoad::~StartupLoad() {
    m_state->dropped = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void StartupLoad::start() {
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->started) {
            return;
        }
        m_state->started = true;
    }
    m_thread = std::thread([state = m_state, load = m_load] {
        // Holds the state itself: a copy kept past the load reports nothing, and
        // reaches nothing that has gone.
        const Progress report = [state](double value) {
            if (state->ended) {
                return;
            }
            state->latest = value;
            if (!state->progressQueued.exchange(true)) {
                foundation::runOnMainThread([state] { state->deliverProgress(); });
            }
        };
        if (load) {
            load(report);
        }
        state->ended = true;
        {
            std::lock_guard lock(state->mutex);
            state->loaded = true;
            // Queued after every progress call, so the done handler sees the last value
            // first; and queued before a waitUntilLoaded() returns, so the main thread's
            // next turn of its event loop takes the end.
            foundation::runOnMainThread([state] { state->deliverDone(); });
        }
        state->loadedChanged.notify_all();
    });
}

bool StartupLoad::isLoaded() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->loaded;
}

void StartupLoad::waitUntilLoaded() {
    std::unique_lock lock(m_state->mutex);
    m_state->loadedChanged.wait(lock, [this] { return !m_state->started || m_state->loaded; });
}

void StartupLoad::whenLoaded(std::function<void()> work) {
    if (m_state->doneDelivered) {
        work();
    } else {
        m_state->afterDone.append(std::move(work));
    }
}

}  // namespace app
