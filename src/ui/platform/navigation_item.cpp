/*
 * Holds what a screen shows in its stack's bars and emits changed() from its setters. The title,
 * view and flag setters stay quiet when the value is the same, while the three list setters emit
 * on each call, even for an equal list.
 */
#include "ui/platform/navigation_item.h"

namespace ui::platform {

NavigationItem::NavigationItem(QObject* parent) : QObject(parent) {}

void NavigationItem::setTitle(const QString& title) {
    if (title != m_title) {
        m_title = title;
        Q_EMIT changed();
    }
}

// The view is held by a QPointer: once deleted it reads as null, without changed() going out.
void NavigationItem::setTitleView(QWidget* view) {
    if (view != m_titleView) {
        m_titleView = view;
        Q_EMIT changed();
    }
}

void NavigationItem::setBackButtonTitle(const QString& title) {
    if (title != m_backButtonTitle) {
        m_backButtonTitle = title;
        Q_EMIT changed();
    }
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (hides != m_hidesBackButton) {
        m_hidesBackButton = hides;
        Q_EMIT changed();
    }
}

void NavigationItem::setLeftItems(const QList<BarItem>& items) {
    m_leftItems = items;
    Q_EMIT changed();
}

void NavigationItem::setRightItems(const QList<BarItem>& items) {
    m_rightItems = items;
    Q_EMIT changed();
}

void NavigationItem::setToolbarItems(const QList<BarItem>& items) {
    m_toolbarItems = items;
    Q_EMIT changed();
}

}  // namespace ui::platform
