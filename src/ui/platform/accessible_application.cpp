#include "ui/platform/accessible_application.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QWindow>

namespace ui::platform {
namespace {

// A submenu stands under the item that opens it (Qt's menu item lists it as its child).
bool isSubmenu(const QObject* root) {
    const auto* menu = qobject_cast<const QMenu*>(root);
    if (menu == nullptr || menu->menuAction() == nullptr) {
        return false;
    }
    for (const QObject* owner : menu->menuAction()->associatedObjects()) {
        if (owner != menu && qobject_cast<const QMenu*>(owner) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

QObjectList ApplicationAccessible::windows() {
    QObjectList windows;
    QObjectList popups;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Desktop) {
            continue;
        }
        QAccessibleInterface* root = window->accessibleRoot();
        QObject* object = root != nullptr ? root->object() : nullptr;
        if (object == nullptr) {
            continue;
        }
        if (window->type() != Qt::Popup) {
            windows.append(object);
        } else if (window->isVisible() && !isSubmenu(object)) {
            popups.append(object);
        }
    }
    return windows + popups;
}

int ApplicationAccessible::childCount() const {
    return int(windows().size());
}

QAccessibleInterface* ApplicationAccessible::child(int index) const {
    const QObjectList all = windows();
    // An index from a count read before a popup closed answers no child.
    if (index < 0 || index >= all.size()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(all.at(index));
}

int ApplicationAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr || child->object() == nullptr) {
        return -1;
    }
    return int(windows().indexOf(child->object()));
}

QAccessibleInterface* ApplicationAccessible::focusChild() const {
    // A popup takes the keyboard without becoming the focus window.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return QAccessible::queryAccessibleInterface(popup);
    }
    return QAccessibleApplication::focusChild();
}

}  // namespace ui::platform
