#pragma once

#include <QAction>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "ui/platform/alert.h"

namespace ui::platform {

// A menu of choices for one subject: a title, items (one may be destructive) and a
// cancel item. Shown from the button that opened it (or a rectangle in a view, a table
// row) it is a QMenu there, without the cancel item, which clicking elsewhere stands
// for; shown with no anchor it is a sheet of buttons in the middle of the window. Either
// way it reports one choice by index (items count from 0 in the order added) and closes.
class ActionSheet : public QObject {
    Q_OBJECT

public:
    explicit ActionSheet(const QString& title, QObject* parent = nullptr);
    ~ActionSheet() override;

    int addItem(const QString& title, ButtonStyle style = ButtonStyle::Default);
    // As addItem, running `handler` when this item is chosen, while `context` lives.
    template <typename Handler>
    int addItem(const QString& title, ButtonStyle style, const QObject* context, Handler handler) {
        const int index = addItem(title, style);
        connect(this, &ActionSheet::itemChosen, context, [index, handler](int chosen) {
            if (chosen == index) {
                handler();
            }
        });
        return index;
    }
    int cancelIndex() const { return m_cancelIndex; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    QString itemTitle(int index) const;
    QString title() const { return m_title; }

    // A menu at the bottom edge of `anchor` (the button that opened it).
    void showFrom(QWidget* anchor);
    // A menu at the button that shows `command`; centred over `fallback`'s window when
    // no button shows it.
    void showFromCommand(const QAction* command, QWidget* fallback);
    // A menu at the bottom edge of `rect` (in `view`'s coordinates).
    void showFromRect(QWidget* view, const QRect& rect);
    // A sheet of buttons in the middle of `over`'s window.
    void showCentred(QWidget* over);

    bool isShown() const;
    // Closes as if item `index` (-1: none) had been chosen; nothing when not shown.
    void dismissWithIndex(int index);

    // What is on screen now, for tests and for screens that place it (null when shown
    // the other way, or not at all).
    QMenu* menu() const { return m_menu; }
    QDialog* sheet() const { return m_sheet; }
    QAction* menuAction(int index) const;
    QPushButton* sheetButton(int index) const;

Q_SIGNALS:
    // Once per showing: the chosen item, the cancel item when closed without a choice
    // (-1 without a cancel item).
    void itemChosen(int index);

private:
    struct Item {
        QString title;
        ButtonStyle style;
    };

    void close();
    void report(int index);
    void popUpAt(QWidget* view, const QRect& rect);

    QString m_title;
    QList<Item> m_items;
    int m_cancelIndex = -1;
    QPointer<QMenu> m_menu;
    QPointer<QDialog> m_sheet;
    QList<QPointer<QAction>> m_actions;      // by item index; null for the cancel item
    QList<QPointer<QPushButton>> m_buttons;  // by item index
    bool m_reported = true;
};

// Puts `title` above a menu's items as its heading (a label and a separator), as an
// action sheet's title stands above its buttons. A popup menu shows no title of its own.
void addMenuHeading(QMenu& menu, const QString& title);

// Puts `title` above a menu's items as a heading that is not one of them: a band over
// the items, and the menu's accessible name (a screen reader says it as the menu's).
void setMenuHeading(QMenu& menu, const QString& title);

}  // namespace ui::platform
