/*
 * Runs a save callback on a worker thread, at most one at a time until the scheduler is finished,
 * and folds requests made meanwhile into a single follow-up. A request either starts a thread or
 * marks a save as pending and arms a repeating timer, whose tick is simply another request. The
 * scheduler calls its timer with its own mutex held, so a timer must not run a tick from inside
 * start or stop.
 */
#include "library/save_scheduler.h"

#include <atomic>

namespace library {
namespace {

// Reports itself inactive even after start, so each request made during a save calls start again,
// to no effect. Only the pending mark remains, for finish or for the first request after the save
// has ended.
class IdleRetryTimer final : public RetryTimer {
public:
    void start(std::chrono::milliseconds, std::function<void()>) override {}
    void stop() override {}
    bool isActive() const override { return false; }
};

// Each tick schedules the next one on the clock. The state is shared with the calls
// scheduled on it, so a tick that comes while the timer goes finds it gone.
class ClockRetryTimer final : public RetryTimer {
public:
    explicit ClockRetryTimer(foundation::Clock& clock) : m_state(std::make_shared<State>(clock)) {}
    ~ClockRetryTimer() override { stop(); }

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override {
        std::lock_guard lock(m_state->mutex);
        m_state->active = true;
        m_state->interval = interval;
        m_state->tick = std::make_shared<const std::function<void()>>(std::move(tick));
        scheduleNext(m_state);
    }
    void stop() override {
        std::lock_guard lock(m_state->mutex);
        m_state->active = false;
        m_state->next.cancel();
    }
    bool isActive() const override { return m_state->active; }

private:
    struct State {
        explicit State(foundation::Clock& c) : clock(c) {}
        foundation::Clock& clock;
        std::mutex mutex;
        std::atomic<bool> active = false;
        std::chrono::milliseconds interval{0};
        std::shared_ptr<const std::function<void()>> tick;
        foundation::ScheduledCall next;
    };

    // Called with the state's mutex held.
    static void scheduleNext(const std::shared_ptr<State>& state) {
        state->next = state->clock.schedule(state->interval.count(),
                                            [weak = std::weak_ptr<State>(state)] { fire(weak); });
    }
    static void fire(const std::weak_ptr<State>& weak) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return;
        }
        std::shared_ptr<const std::function<void()>> tick;
        {
            std::lock_guard lock(state->mutex);
            // stop may have run between the clock's call and this lock; such a tick ends the chain
            // here.
            if (!state->active) {
                return;
            }
            scheduleNext(state);
            // This copy keeps the function alive if the tick calls start, which replaces the
            // stored one while it still runs.
            tick = state->tick;
        }
        // Outside the lock: the tick may stop or restart the timer.
        (*tick)();
    }

    std::shared_ptr<State> m_state;
};

}  // namespace

std::unique_ptr<RetryTimer> makeMainLoopRetryTimer(foundation::Clock& clock) {
    return std::make_unique<ClockRetryTimer>(clock);
}

std::unique_ptr<RetryTimer> makeIdleRetryTimer() {
    return std::make_unique<IdleRetryTimer>();
}

SaveScheduler::SaveScheduler(std::function<void()> save, std::unique_ptr<RetryTimer> timer)
    : m_save(std::move(save)), m_timer(std::move(timer)) {}

SaveScheduler::~SaveScheduler() {
    finish();
}

// Suppose a save starts at 0 ms and ends at 2500, with requests at 200 and 500. The first arms the
// timer, the second finds it active. Ticks near 1200 and 2200 still see m_saving; the one near
// 3200 stops the timer and starts the one follow-up.
void SaveScheduler::requestSave() {
    std::thread ended;
    bool saveHere = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished) {
            saveHere = true;
        } else if (m_saving) {
            m_pending = true;
            if (!m_timer->isActive()) {
                m_timer->start(kRetryInterval, [this] { requestSave(); });
            }
            return;
        } else {
            m_timer->stop();
            m_pending = false;
            m_saving = true;
            // Assigning to a std::thread that is still joinable terminates the program, so the old
            // one is moved out first.
            ended = std::move(m_thread);
            m_thread = std::thread([this] { runSave(); });
        }
    }
    if (ended.joinable()) {
        ended.join();  // the previous save's thread, which has finished its work
    }
    if (saveHere) {
        m_save();
    }
}

void SaveScheduler::runSave() {
    m_save();
    std::lock_guard lock(m_mutex);
    m_saving = false;
}

bool SaveScheduler::isSaving() const {
    std::lock_guard lock(m_mutex);
    return m_saving;
}

bool SaveScheduler::isRetryArmed() const {
    std::lock_guard lock(m_mutex);
    return m_timer->isActive();
}

void SaveScheduler::finish() {
    std::thread running;
    bool pending = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished) {
            return;
        }
        m_finished = true;
        m_timer->stop();
        pending = m_pending;
        m_pending = false;
        running = std::move(m_thread);
    }
    // Joined without the mutex: runSave needs it to clear m_saving, so holding it here would
    // deadlock.
    if (running.joinable()) {
        running.join();
    }
    if (pending) {
        m_save();
    }
}

}  // namespace library
