#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/platform/bar_item.h"

namespace ui::platform {

// What a screen shows in the bars of its navigation stack: the title (or a title
// widget), the items left and right of it, the back button's title that the next
// screen shows, and the toolbar's items. Every change emits changed(), and the stack
// redraws its bars.
class NavigationItem : public QObject {
    Q_OBJECT

public:
    explicit NavigationItem(QObject* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // A widget shown in place of the title (owned by the screen); null: the title text.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    // The title of the back button on the screen pushed above this one; empty: this
    // screen's title.
    QString backButtonTitle() const { return m_backButtonTitle; }
    void setBackButtonTitle(const QString& title);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // Items left of the title, in order from the edge; they stand after the back button.
    QList<BarItem> leftItems() const { return m_leftItems; }
    void setLeftItems(const QList<BarItem>& items);
    // Items right of the title, in order from the title to the edge.
    QList<BarItem> rightItems() const { return m_rightItems; }
    void setRightItems(const QList<BarItem>& items);
    // The shorthands for one command.
    void setLeftItem(QAction* action) {
        setLeftItems(action ? QList{BarItem::action(action)} : QList<BarItem>{});
    }
    void setRightItem(QAction* action) {
        setRightItems(action ? QList{BarItem::action(action)} : QList<BarItem>{});
    }

    QList<BarItem> toolbarItems() const { return m_toolbarItems; }
    void setToolbarItems(const QList<BarItem>& items);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QPointer<QWidget> m_titleView;
    QString m_backButtonTitle;
    bool m_hidesBackButton = false;
    QList<BarItem> m_leftItems;
    QList<BarItem> m_rightItems;
    QList<BarItem> m_toolbarItems;
};

}  // namespace ui::platform
