#include "ui/platform/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <array>
#include <utility>

namespace ui::platform {
namespace {

constexpr std::array<std::pair<const char*, QAccessible::Role>, 5> kRoles{{
    {"ui::platform::NavigationBar", QAccessible::ToolBar},
    {"ui::platform::Toolbar", QAccessible::ToolBar},
    {"ui::platform::ProgressOverlay", QAccessible::ProgressBar},
    {"ui::platform::Alert", QAccessible::AlertMessage},
    {"ui::platform::Popover", QAccessible::Dialog},
}};

QAccessibleInterface* platformRoles(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    for (const auto& [name, role] : kRoles) {
        if (className == QLatin1String(name)) {
            return new QAccessibleWidget(widget, role);
        }
    }
    return nullptr;
}

}  // namespace

void installAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(platformRoles);
        return true;
    }();
    (void)installed;
}

}  // namespace ui::platform
