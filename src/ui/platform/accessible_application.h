#pragma once

#include <QAccessibleObject>
#include <QObjectList>

namespace ui::platform {

// The program at the root of the accessibility tree: its windows, and the popup menus
// and popovers while they are shown. Qt's own root leaves popup windows out, so a
// screen reader walking the tree (or a test finding a menu's items by name) never
// meets them; it only hears their items come in focus.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    // The windows in Qt's order, then the popups shown; a submenu is left to the menu
    // item it opens from.
    static QObjectList windows();
};

}  // namespace ui::platform
