#include "ui/platform/accessible_roles.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

#include "ui/platform/accessible_application.h"
#include "ui/platform/accessible_item_view.h"
#include "ui/platform/accessible_menu_choice.h"
#include "ui/platform/accessible_scroll_area.h"

namespace ui::platform {
namespace {

constexpr std::array<std::pair<const char*, QAccessible::Role>, 5> kRoles{{
    {"ui::platform::NavigationBar", QAccessible::ToolBar},
    {"ui::platform::Toolbar", QAccessible::ToolBar},
    {"ui::platform::ProgressOverlay", QAccessible::ProgressBar},
    {"ui::platform::Alert", QAccessible::AlertMessage},
    {"ui::platform::Popover", QAccessible::Dialog},
}};

// The item views Qt's own interfaces serve, by the first of their classes Qt answers.
constexpr std::array<QLatin1StringView, 6> kItemViews{{
    QLatin1StringView("QListWidget"),
    QLatin1StringView("QTableWidget"),
    QLatin1StringView("QTreeWidget"),
    QLatin1StringView("QListView"),
    QLatin1StringView("QTableView"),
    QLatin1StringView("QTreeView"),
}};

// Asked once per class of the object's chain, for objects of every library: the name
// is read first, as an object of a library built without type information (the web
// engine's) must not be cast.
QAccessibleInterface* platformRoles(const QString& className, QObject* object) {
    for (const auto& [name, role] : kRoles) {
        if (className == QLatin1String(name)) {
            auto* widget = qobject_cast<QWidget*>(object);
            return widget != nullptr ? new QAccessibleWidget(widget, role) : nullptr;
        }
    }
    // Qt's item views keep reporting their cells on screen while the view is hidden.
    if (std::find(kItemViews.begin(), kItemViews.end(), className) != kItemViews.end()) {
        return itemViewAccessible(qobject_cast<QAbstractItemView*>(object));
    }
    // Qt's own scroll area interface reads a child index without a bound.
    if (className == QLatin1String("QScrollArea") ||
        className == QLatin1String("QAbstractScrollArea")) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(object)) {
            return new ScrollAreaAccessible(area);
        }
    }
    // Asked once per menu, when the tree first meets it; Qt's own interface serves it.
    if (className == QLatin1String("QMenu")) {
        if (auto* menu = qobject_cast<QMenu*>(object)) {
            closeWhenChosenByAccessibility(*menu);
        }
        return nullptr;
    }
    // Qt's root leaves shown popups out of the tree.
    if (className == QLatin1String("QApplication") && object == qApp) {
        return new ApplicationAccessible;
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
