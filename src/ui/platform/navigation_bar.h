#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "ui/platform/bar_item_row.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace ui::platform {

class NavigationItem;

// The bar at the top of a navigation stack: the back button (titled after the screen
// below), the top screen's left items, its title in the middle, its right items.
// 44 px high, in the palette's background with the title in the foreground colour and
// the buttons in the tint.
class NavigationBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeightPx = 44;

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    // Shows `item`; `backTitle` titles the back button, which is hidden when it is
    // empty (the root screen) or the item hides it. `owner` lends the item's widgets.
    void display(const NavigationItem& item, const QString& backTitle, QWidget* owner);

    QToolButton& backButton() const { return *m_back; }
    QLabel& titleLabel() const { return *m_title; }
    // The button a command of the shown item got; null when it shows none.
    QToolButton* buttonFor(const QAction* action) const;

Q_SIGNALS:
    void backRequested();

private:
    QToolButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_leftBox = nullptr;
    QHBoxLayout* m_rightBox = nullptr;
    QHBoxLayout* m_titleBox = nullptr;
    std::unique_ptr<BarItemRow> m_left;
    std::unique_ptr<BarItemRow> m_right;
    QPointer<QWidget> m_titleView;
    QPointer<QWidget> m_titleViewOwner;
};

// The toolbar at the bottom of a navigation stack: the top screen's toolbar items.
class Toolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeightPx = 44;

    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    void display(const QList<BarItem>& items, QWidget* owner);
    QToolButton* buttonFor(const QAction* action) const;

private:
    QHBoxLayout* m_box = nullptr;
    std::unique_ptr<BarItemRow> m_row;
};

}  // namespace ui::platform
