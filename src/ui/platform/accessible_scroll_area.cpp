/*
 * Presents a scroll area to a screen reader as a parent whose children are picked from its widgets
 * at the moment of asking. The count, the lookup by index and the lookup by child all go through
 * shownChildren(), so they agree on order while nothing is shown or hidden between calls. No list
 * is kept, so nothing has to be refreshed when a bar appears.
 */
#include "ui/platform/accessible_scroll_area.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace ui::platform {

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client) {}

QList<QWidget*> ScrollAreaAccessible::shownChildren() const {
    QList<QWidget*> children;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(object());
    if (area == nullptr) {
        return children;
    }
    if (QWidget* viewport = area->viewport()) {
        children.append(viewport);
    }
    // A scroll bar stands in the tree as the container Qt keeps it in.
    for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        // The bar's own visibility decides, but its container is listed. With only the vertical
        // bar shown that container is child 1; once the horizontal bar shows too, it moves to 2.
        if (bar != nullptr && bar->isVisible() && bar->parentWidget() != nullptr) {
            children.append(bar->parentWidget());
        }
    }
    if (QWidget* corner = area->cornerWidget(); corner != nullptr && corner->isVisible()) {
        children.append(corner);
    }
    return children;
}

int ScrollAreaAccessible::childCount() const {
    return int(shownChildren().size());
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const {
    const QList<QWidget*> children = shownChildren();
    if (index < 0 || index >= children.size()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The widget type check is what permits the static_cast below.
    if (child == nullptr || child->object() == nullptr || !child->object()->isWidgetType()) {
        return -1;
    }
    return int(shownChildren().indexOf(static_cast<QWidget*>(child->object())));
}

}  // namespace ui::platform
