#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace ui::platform {

// One item of a navigation bar or a toolbar: a command (a QAction, shown as a flat
// button with its icon or text), a custom widget (a switch, a segmented control, a
// kit button), or a flexible or fixed space between items. The screen that makes the
// action or widget owns it; the bar only shows it.
struct BarItem {
    enum class Kind { Action, Widget, FlexibleSpace, FixedSpace };

    static BarItem action(QAction* action) { return {Kind::Action, action, nullptr, 0}; }
    static BarItem widget(QWidget* widget) { return {Kind::Widget, nullptr, widget, 0}; }
    static BarItem flexibleSpace() { return {Kind::FlexibleSpace, nullptr, nullptr, 0}; }
    static BarItem fixedSpace(int widthPx) { return {Kind::FixedSpace, nullptr, nullptr, widthPx}; }

    Kind kind = Kind::FlexibleSpace;
    QPointer<QAction> command;
    QPointer<QWidget> view;
    int widthPx = 0;  // fixed spaces

    friend bool operator==(const BarItem& a, const BarItem& b) {
        return a.kind == b.kind && a.command == b.command && a.view == b.view &&
               a.widthPx == b.widthPx;
    }
};

}  // namespace ui::platform
