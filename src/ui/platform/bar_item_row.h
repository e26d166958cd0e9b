#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

#include "ui/platform/bar_item.h"

class QBoxLayout;
class QToolButton;

namespace ui::platform {

// Puts bar items into a box layout: a flat button per command, the item's own widget,
// stretch or spacing. Custom widgets are borrowed from `owner` (the screen that made
// them) and handed back to it by clear(), so a screen taken off its stack keeps them.
class BarItemRow {
public:
    explicit BarItemRow(QBoxLayout& layout) : m_layout(layout) {}
    ~BarItemRow();
    BarItemRow(const BarItemRow&) = delete;
    BarItemRow& operator=(const BarItemRow&) = delete;

    void add(const QList<BarItem>& items, QWidget* owner, QWidget* host);
    void clear();
    // The flat button made for a command (null when the row shows none).
    QToolButton* buttonFor(const QAction* action) const;

    // A flat bar button for a command: its icon when it has one (its text then names it
    // for accessibility), else its text.
    static QToolButton* makeButton(QAction* action, QWidget* host);

private:
    QBoxLayout& m_layout;
    std::vector<QPointer<QToolButton>> m_buttons;
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_borrowed;  // widget, owner
};

}  // namespace ui::platform
