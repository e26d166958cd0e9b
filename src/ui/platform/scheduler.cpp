/*
 * Runs delayed work on the given clock. A step's handle sits in m_calls under a fresh id from its
 * scheduling until it fires or is cancelled, and it leaves the map before its work runs, so
 * isPending() is already false inside the work.
 */
#include "ui/platform/scheduler.h"

#include <cmath>

namespace ui::platform {

Scheduler::Scheduler(foundation::Clock& clock) : m_clock(clock) {}

Scheduler::~Scheduler() = default;

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

qint64 secondsToMs(double seconds) {
    // NaN and infinity count as 0, so such a delay runs soon. A tiny one also rounds down: 0.0004
    // s is 0.4 ms, which gives 0.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        return 0;
    }
    return std::llround(seconds * 1000.0);
}

quint64 Scheduler::after(double seconds, const QObject* context, std::function<void()> work) {
    return afterMs(secondsToMs(seconds), context, std::move(work));
}

quint64 Scheduler::afterMs(qint64 delayMs, const QObject* context, std::function<void()> work) {
    const quint64 id = m_nextId++;
    // A null guard can mean that no context was given or that it was destroyed. This flag tells
    // the two apart.
    const bool bound = context != nullptr;
    QPointer<const QObject> guard(context);
    auto call = m_clock.schedule(std::max<qint64>(delayMs, 0),
                                 [this, id, bound, guard, work = std::move(work)] {
                                     // The clock has moved the callback out: erasing the
                                     // handle here is safe.
                                     m_calls.erase(id);
                                     if ((!bound || guard) && work) {
                                         work();
                                     }
                                 });
    m_calls.emplace(id, std::move(call));
    return id;
}

void Scheduler::cancel(quint64 id) {
    m_calls.erase(id);
}

bool Scheduler::isPending(quint64 id) const {
    const auto found = m_calls.find(id);
    return found != m_calls.end() && found->second.isPending();
}

}  // namespace ui::platform
