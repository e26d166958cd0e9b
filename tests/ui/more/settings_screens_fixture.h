#pragma once

#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "settings_world.h"
#include "ui/events/app_events.h"
#include "ui/more/settings_screen.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"

namespace ui::more::testing {

// A settings store, a private notification centre, a manual clock, and the alerts a
// screen would show, collected instead.
class ScreensWorld {
public:
    ScreensWorld()
        : events(center),
          scheduler(clock),
          looks(&events, &events::AppEvents::visualSettingsChanged) {}

    SettingsContext context() {
        SettingsContext context;
        context.defaults = &world.defaults();
        context.events = &events;
        context.scheduler = &scheduler;
        context.openUrl = [this](const QUrl& address) {
            opened << address;
            return true;
        };
        context.alert = [this](const QString& title, const QString& message) {
            alerts << title + QStringLiteral(": ") + message;
        };
        return context;
    }

    // A shown stack with `root` at the bottom, so the screens get their appearance.
    platform::NavigationController& stackWith(platform::Screen* root) {
        stack = std::make_unique<platform::NavigationController>(root);
        stack->resize(540, 620);
        stack->show();
        return *stack;
    }

    SettingsWorld world;
    foundation::NotificationCenter center;
    events::AppEvents events;
    foundation::ManualClock clock;
    platform::Scheduler scheduler;
    QSignalSpy looks;
    QList<QUrl> opened;
    QStringList alerts;
    std::unique_ptr<platform::NavigationController> stack;
};

}  // namespace ui::more::testing
