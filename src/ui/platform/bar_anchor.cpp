#include "ui/platform/bar_anchor.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ui::platform {

QWidget* visibleButtonFor(const QAction* action) {
    if (action == nullptr) {
        return nullptr;
    }
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // A menu that lists the command is no place to anchor at.
        if (widget != nullptr && widget->isVisible() && qobject_cast<QMenu*>(widget) == nullptr) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace ui::platform
