/*
 * Keeps one count of holds and one queue of alerts for the whole program: presentUnasked() queues
 * while the count is above zero, and the hold that brings it back to zero presents the queue in
 * order.
 */
#include "ui/platform/unasked_alerts.h"

#include <QList>
#include <QPointer>

#include <utility>

#include "ui/platform/alert.h"

namespace ui::platform {
namespace {

struct Waiting {
    int holds = 0;
    QList<QPointer<Alert>> alerts;
};

Waiting& waiting() {
    static Waiting state;
    return state;
}

}  // namespace

UnaskedAlertsHold::UnaskedAlertsHold() {
    ++waiting().holds;
}

UnaskedAlertsHold::~UnaskedAlertsHold() {
    Waiting& state = waiting();
    if (--state.holds > 0) {
        return;
    }
    // The queue is emptied before the loop, so an alert queued during a present() does not change
    // the list being walked.
    const QList<QPointer<Alert>> due = std::exchange(state.alerts, {});
    for (const QPointer<Alert>& alert : due) {
        if (alert) {
            alert->present();
        }
    }
}

void presentUnasked(Alert& alert) {
    Waiting& state = waiting();
    if (state.holds > 0) {
        state.alerts.append(&alert);
    } else {
        alert.present();
    }
}

bool unaskedAlertsHeld() {
    return waiting().holds > 0;
}

int unaskedAlertsWaiting() {
    Waiting& state = waiting();
    // A deleted alert leaves a null pointer behind, which must not be counted.
    state.alerts.removeAll(nullptr);
    return static_cast<int>(state.alerts.size());
}

}  // namespace ui::platform
