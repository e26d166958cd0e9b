/*
 * Shows one list of choices either as a popup menu at an anchor or as a dialog of buttons, and
 * reports a single index for each showing. Items are added first; popUpAt() or showCentred() then
 * builds fresh widgets from them and clears m_reported. Clicks, Escape and dismissWithIndex() all
 * end in report(), which sets m_reported, closes what is up and only then emits itemChosen. The
 * two heading helpers at the top work on any QMenu.
 */
#include "ui/platform/action_sheet.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/accessible_roles.h"
#include "ui/platform/bar_anchor.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/popup_placement.h"

namespace ui::platform {
namespace {

// Built anew for each showing, so the colours are the ones StyleKit gives at that moment. The
// numbered places follow the order of the arguments, and %3 and %4 are used in more than one rule.
QString sheetStyleSheet() {
    using kit::StyleKit;
    return QStringLiteral(
               "QMenu, QDialog { background: %1; color: %2; }"
               "QMenu::item { padding: 8px 24px; color: %3; }"
               "QMenu::item:disabled { color: %4; }"
               "QMenu::item:selected { background: %5; }"
               "QLabel { color: %4; }"
               "QPushButton { color: %3; background: %6; border: none; border-radius: 6px;"
               " padding: 10px 24px; font-size: 17px; }"
               "QPushButton:focus { border: 1px solid %3; }"
               "QPushButton[buttonStyle=\"cancel\"] { font-weight: 600; }"
               "QPushButton[buttonStyle=\"destructive\"] { color: #ff3b30; }")
        .arg(kit::toQColor(StyleKit::tableViewCellBackgroundColor()).name(),
             kit::toQColor(StyleKit::foregroundColor()).name(),
             kit::toQColor(StyleKit::mainTintColor()).name(),
             kit::toQColor(StyleKit::tableViewCellDetailTextColor()).name(),
             kit::toQColor(StyleKit::tableViewCellSelectedBackgroundColor()).name(),
             kit::toQColor(StyleKit::backgroundColor()).name());
}

}  // namespace

void addMenuHeading(QMenu& menu, const QString& title) {
    // A label, not a menu item: an item draws one line and would join a title's lines
    // ("Dindi\nAdd to Playlist") into one.
    auto* label = new QLabel(title, &menu);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(24, 8, 24, 8);
    auto* heading = new QWidgetAction(&menu);
    heading->setText(title);
    heading->setDefaultWidget(label);
    // Disabled so the heading cannot be triggered as if it were a choice.
    heading->setEnabled(false);
    menu.addAction(heading);
    menu.addSeparator();
}

// Makes room by growing the menu's top margin and lays a free-standing label in it, so no action
// is added. A top margin of 4 with a label 34 high becomes 38. Call it once per menu, since each
// call grows the margin again.
void setMenuHeading(QMenu& menu, const QString& title) {
    auto* label = new QLabel(title, &menu);
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(24, 8, 24, 8);
    label->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(kit::toQColor(kit::StyleKit::tableViewCellDetailTextColor()).name()));
    // Measured after the label's margins and style are set, so the band includes them.
    const QSize band = label->sizeHint();
    QMargins margins = menu.contentsMargins();
    margins.setTop(margins.top() + band.height());
    menu.setContentsMargins(margins);
    menu.setMinimumWidth(std::max(menu.minimumWidth(), band.width()));
    menu.setAccessibleName(title);
    // The label is in no layout and must be placed by hand. That waits until the menu is about to
    // show, because items added after this call can still change its width.
    QObject::connect(&menu, &QMenu::aboutToShow, label, [&menu, label, band] {
        label->setGeometry(0, 0, std::max(menu.sizeHint().width(), band.width()), band.height());
    });
}

ActionSheet::ActionSheet(const QString& title, QObject* parent) : QObject(parent), m_title(title) {
    installAccessibleRoles();
}

ActionSheet::~ActionSheet() {
    // Takes a showing down without emitting itemChosen, since close() cuts the connections first.
    close();
}

int ActionSheet::addItem(const QString& title, ButtonStyle style) {
    // A second cancel item only renames the first. After "Play" (0) and "Cancel" (1), adding
    // another cancel item returns 1 and the count stays 2.
    if (style == ButtonStyle::Cancel && m_cancelIndex >= 0) {
        m_items[m_cancelIndex].title = title;
        return m_cancelIndex;
    }
    m_items.append(Item{title, style});
    const int index = static_cast<int>(m_items.size()) - 1;
    if (style == ButtonStyle::Cancel) {
        m_cancelIndex = index;
    }
    return index;
}

QString ActionSheet::itemTitle(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index).title : QString();
}

void ActionSheet::showFrom(QWidget* anchor) {
    if (anchor == nullptr) {
        showCentred(nullptr);
        return;
    }
    popUpAt(anchor, anchor->rect());
}

void ActionSheet::showFromCommand(const QAction* command, QWidget* fallback) {
    if (QWidget* button = visibleButtonFor(command)) {
        popUpAt(button, button->rect());
    } else {
        showCentred(fallback);
    }
}

void ActionSheet::showFromRect(QWidget* view, const QRect& rect) {
    if (view == nullptr) {
        showCentred(nullptr);
        return;
    }
    popUpAt(view, rect);
}

void ActionSheet::popUpAt(QWidget* view, const QRect& rect) {
    // An earlier showing that is still up goes away without reporting a choice.
    close();
    auto* menu = new QMenu(view);
    // The menu deletes itself once closed; m_menu and m_actions are QPointers, so they turn null
    // instead of dangling.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(sheetStyleSheet());
    menu->setAccessibleName(m_title);
    if (!m_title.isEmpty()) {
        addMenuHeading(*menu, m_title);
    }
    m_actions.clear();
    for (int index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items.at(index);
        if (index == m_cancelIndex) {
            // Clicking outside the menu is its cancel.
            m_actions.append(nullptr);
            continue;
        }
        QAction* action = menu->addAction(item.title);
        if (item.style == ButtonStyle::Destructive) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        connect(action, &QAction::triggered, this, [this, index] { report(index); });
        m_actions.append(action);
    }
    // Closed without a choice (a click elsewhere, Escape): the cancel item.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (!m_reported) {
            // The triggered signal comes after aboutToHide; wait for it one turn.
            QMetaObject::invokeMethod(
                this, [this] { report(m_cancelIndex); }, Qt::QueuedConnection);
        }
    });
    m_menu = menu;
    // It starts out true, so dismissWithIndex() does nothing before the first showing.
    m_reported = false;
    popUpBelow(*menu, view, rect);
}

void ActionSheet::showCentred(QWidget* over) {
    close();
    auto* sheet = new QDialog(over != nullptr ? over->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    returnKeyboardOnClose(*sheet, over);
    sheet->setObjectName(QStringLiteral("actionSheet"));
    sheet->setStyleSheet(sheetStyleSheet());
    sheet->setWindowTitle(m_title);
    sheet->setAccessibleName(m_title);
    // Without a widget there is no parent window to block, so the sheet blocks the whole
    // application instead.
    sheet->setWindowModality(over != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(12, 12, 12, 12);
    if (!m_title.isEmpty()) {
        auto* heading = new QLabel(m_title, sheet);
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        layout->addWidget(heading);
    }
    m_buttons.clear();
    for (int index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items.at(index);
        auto* button = new QPushButton(item.title, sheet);
        button->setAccessibleName(item.title);
        // Buttons in a QDialog are auto-default unless told otherwise, and Return could then press
        // one the user had not moved to.
        button->setAutoDefault(false);
        // The style sheet's attribute selectors match these exact strings; "default" has no rule
        // of its own and takes the plain QPushButton look.
        button->setProperty("buttonStyle", item.style == ButtonStyle::Destructive ? "destructive"
                                           : item.style == ButtonStyle::Cancel    ? "cancel"
                                                                                  : "default");
        if (index == m_cancelIndex) {
            layout->addSpacing(8);
        }
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, index] { report(index); });
        m_buttons.append(button);
    }
    // QDialog rejects on Escape and when its window is closed; both count as the cancel item.
    connect(sheet, &QDialog::rejected, this, [this] { report(m_cancelIndex); });
    m_sheet = sheet;
    m_reported = false;
    sheet->adjustSize();
    sheet->setMinimumWidth(std::max(sheet->width(), 320));
    if (over != nullptr) {
        // Must follow the sizing above, because the centred position is worked out from the
        // sheet's size.
        sheet->move(centredOver(over, sheet->size()));
    }
    sheet->show();
    sheet->raise();
}

bool ActionSheet::isShown() const {
    return (m_menu != nullptr && m_menu->isVisible()) ||
           (m_sheet != nullptr && m_sheet->isVisible());
}

void ActionSheet::dismissWithIndex(int index) {
    if (!m_reported) {
        // An index outside the items is reported as -1: with three items, 3 becomes -1.
        report(index >= 0 && index < m_items.size() ? index : -1);
    }
}

void ActionSheet::report(int index) {
    if (m_reported) {
        return;
    }
    // Set before closing, so a second report for the same showing returns at the check above.
    m_reported = true;
    close();
    // Emitted last, so isShown() is already false when a handler runs.
    Q_EMIT itemChosen(index);
}

// The order matters: the member is cleared and the signals to this object are cut before the
// widget closes. Otherwise closing would fire aboutToHide or rejected and come back as a cancel
// choice.
void ActionSheet::close() {
    if (m_menu != nullptr) {
        QMenu* menu = m_menu;
        m_menu = nullptr;
        menu->disconnect(this);
        menu->close();
    }
    if (m_sheet != nullptr) {
        QDialog* sheet = m_sheet;
        m_sheet = nullptr;
        sheet->disconnect(this);
        sheet->close();
    }
}

QAction* ActionSheet::menuAction(int index) const {
    // m_actions keeps its entries from the last menu until the next one is built, so a live m_menu
    // is required as well as a valid index.
    return m_menu != nullptr && index >= 0 && index < m_actions.size() ? m_actions.at(index).data()
                                                                       : nullptr;
}

QPushButton* ActionSheet::sheetButton(int index) const {
    return m_sheet != nullptr && index >= 0 && index < m_buttons.size() ? m_buttons.at(index).data()
                                                                        : nullptr;
}

}  // namespace ui::platform
