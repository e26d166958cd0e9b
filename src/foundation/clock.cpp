/*
 * Runs callbacks after a delay, either on Qt timers or on a clock moved by hand. Both clocks share
 * one State between the returned handle and whatever will fire it. The flag in that State settles
 * whether the call is made or called off, so a callback runs at most once.
 */
#include "foundation/clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "foundation/log.h"

namespace foundation {

struct ScheduledCall::State {
    std::function<void()> callback;
    std::atomic<bool> pending{true};

    // The exchange lets just one caller see true, so a call already made or cancelled does nothing
    // here.
    void fire() {
        if (pending.exchange(false) && callback) {
            // Move the callback out first: it may destroy the handle that owns this state.
            const std::function<void()> call = std::move(callback);
            call();
        }
    }
};

ScheduledCall::ScheduledCall(std::shared_ptr<State> state) : m_state(std::move(state)) {}

ScheduledCall::~ScheduledCall() {
    cancel();
}

ScheduledCall& ScheduledCall::operator=(ScheduledCall&& other) noexcept {
    // Cancelling first matters: dropping the old state alone would leave its timer free to fire.
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

void ScheduledCall::cancel() {
    if (m_state) {
        // The timer or the entry list holds its own share of the state, so the flag must be
        // cleared before this share is let go.
        m_state->pending = false;
        m_state.reset();
    }
}

bool ScheduledCall::isPending() const {
    return m_state && m_state->pending;
}

namespace {

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    ScheduledCall schedule(qint64 delayMs, std::function<void()> callback) override {
        auto state = std::make_shared<ScheduledCall::State>();
        state->callback = std::move(callback);
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            log("no main loop: a call scheduled in %lld ms will not run", delayMs);
            return ScheduledCall(std::move(state));
        }
        // QTimer takes an int: a delay of -5 becomes 0, and 3000000000 becomes 2147483647.
        const int delay = static_cast<int>(std::clamp<qint64>(delayMs, 0, INT_MAX));
        // The timer must live on the main thread; queue its start there from elsewhere.
        auto start = [state, delay, app] {
            QTimer::singleShot(delay, Qt::PreciseTimer, app, [state] { state->fire(); });
        };
        if (QThread::currentThread() == app->thread()) {
            start();
        } else {
            QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
        }
        return ScheduledCall(std::move(state));
    }
};

}  // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

ScheduledCall ManualClock::schedule(qint64 delayMs, std::function<void()> callback) {
    auto state = std::make_shared<ScheduledCall::State>();
    state->callback = std::move(callback);
    m_entries.push_back(Entry{m_nowMs + std::max<qint64>(delayMs, 0), m_nextOrder++, state});
    return ScheduledCall(std::move(state));
}

void ManualClock::advance(qint64 ms) {
    const qint64 target = m_nowMs + std::max<qint64>(ms, 0);
    for (;;) {
        // Cancelled entries go first, or one of them could be picked as next and move the time.
        std::erase_if(m_entries, [](const Entry& entry) { return !entry.state->pending; });
        const auto next = std::min_element(
            m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
                return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
            });
        if (next == m_entries.end() || next->dueMs > target) {
            break;
        }
        const std::shared_ptr<ScheduledCall::State> state = next->state;
        m_nowMs = std::max(m_nowMs, next->dueMs);
        // The entry leaves the list before its call is made: the callback may schedule more, and a
        // growing vector would invalidate the iterator.
        m_entries.erase(next);
        state->fire();
    }
    m_nowMs = target;
}

int ManualClock::pendingCount() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const Entry& entry) { return entry.state->pending.load(); }));
}

}  // namespace foundation
