#include "ui/platform/accessible_menu_choice.h"

#include <QMenu>

namespace ui::platform {

void closeWhenChosenByAccessibility(QMenu& menu) {
    // A click has hidden the menu before its item triggers; only the action's form is
    // still shown here.
    QObject::connect(&menu, &QMenu::triggered, &menu, [&menu] {
        if (menu.isVisible()) {
            menu.close();
        }
    });
}

}  // namespace ui::platform
