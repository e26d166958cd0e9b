#include "ui/platform/bar_item_row.h"

#include <QBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace ui::platform {
namespace {

// A bar's button: at least 40 x 44 points, and never narrower than its icon or text. A
// long title beside it is cut instead, so icons and texts keep one size from screen to
// screen.
class BarButton final : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override {
        const QSize own = QToolButton::sizeHint();
        return {std::max(own.width(), 40), std::max(own.height(), 44)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

BarItemRow::~BarItemRow() {
    clear();
}

QToolButton* BarItemRow::makeButton(QAction* action, QWidget* host) {
    auto* button = new BarButton(host);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    // The kit's bar icons are 32 x 32 points; smaller ones keep their size.
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                       : Qt::ToolButtonIconOnly);
    button->setAccessibleName(action->text());
    QObject::connect(action, &QAction::changed, button, [button, action] {
        button->setAccessibleName(action->text());
        button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly
                                                           : Qt::ToolButtonIconOnly);
    });
    return button;
}

void BarItemRow::add(const QList<BarItem>& items, QWidget* owner, QWidget* host) {
    for (const BarItem& item : items) {
        switch (item.kind) {
            case BarItem::Kind::Action:
                if (item.command != nullptr) {
                    QToolButton* button = makeButton(item.command, host);
                    m_buttons.emplace_back(button);
                    m_layout.addWidget(button);
                }
                break;
            case BarItem::Kind::Widget:
                if (item.view != nullptr) {
                    m_borrowed.emplace_back(item.view, owner);
                    m_layout.addWidget(item.view);
                    item.view->show();
                }
                break;
            case BarItem::Kind::FlexibleSpace:
                m_layout.addStretch(1);
                break;
            case BarItem::Kind::FixedSpace:
                m_layout.addSpacing(item.widthPx);
                break;
        }
    }
}

void BarItemRow::clear() {
    for (auto& [widget, owner] : m_borrowed) {
        if (widget != nullptr) {
            m_layout.removeWidget(widget);
            widget->hide();
            if (owner != nullptr) {
                widget->setParent(owner);
            } else {
                // Its screen went while the bar showed it: it goes the way it would have.
                widget->deleteLater();
            }
        }
    }
    m_borrowed.clear();
    for (const QPointer<QToolButton>& button : m_buttons) {
        if (button != nullptr) {
            // Later: the button may be the one whose click is rebuilding this bar.
            m_layout.removeWidget(button);
            button->hide();
            button->deleteLater();
        }
    }
    m_buttons.clear();
    while (QLayoutItem* item = m_layout.takeAt(0)) {
        delete item;  // spacers; the widgets were taken above
    }
}

QToolButton* BarItemRow::buttonFor(const QAction* action) const {
    for (const QPointer<QToolButton>& button : m_buttons) {
        if (button != nullptr && button->defaultAction() == action) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace ui::platform
