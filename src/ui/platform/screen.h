#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "ui/platform/navigation_item.h"

namespace ui::platform {

class NavigationController;

// A screen that a navigation stack shows: a widget with its navigation item (title,
// bar items, toolbar items). Screens subclass it, or wrap() a widget that already
// exists. The stack reports the screen's appearance through the four signals, in the
// order willAppear, didAppear ... willDisappear, didDisappear, while the stack itself
// is on screen.
class Screen : public QWidget {
    Q_OBJECT

public:
    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    // A screen titled `title` whose whole area is `content`.
    static std::unique_ptr<Screen> wrap(std::unique_ptr<QWidget> content, const QString& title);
    // The widget wrap() was given; null for other screens.
    QWidget* content() const { return m_content; }

    NavigationItem& navigationItem() { return m_item; }
    const NavigationItem& navigationItem() const { return m_item; }
    QString title() const { return m_item.title(); }
    void setTitle(const QString& title) { m_item.setTitle(title); }

    // The stack the screen is on; null when it is on none.
    NavigationController* navigationController() const;

    // True (the default): the stack deletes the screen when it pops it or replaces it.
    // False: a popped screen is only taken off (parentless and hidden), and whoever
    // keeps it deletes it; a stack that is destroyed hands such screens back too.
    bool deletesWhenRemoved() const { return m_deletesWhenRemoved; }
    void setDeletesWhenRemoved(bool deletes) { m_deletesWhenRemoved = deletes; }

Q_SIGNALS:
    void willAppear();
    void didAppear();
    void willDisappear();
    void didDisappear();

private:
    friend class NavigationController;

    NavigationItem m_item;
    QPointer<QWidget> m_stack;  // a NavigationController
    QPointer<QWidget> m_content;
    bool m_deletesWhenRemoved = true;
};

}  // namespace ui::platform
