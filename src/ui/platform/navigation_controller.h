#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "ui/platform/screen.h"  // complete, so the signal's argument is a known type

class QStackedWidget;

namespace ui::platform {

class NavigationBar;
class Toolbar;

// A stack of screens with the navigation bar above the top one and, when that screen
// has toolbar items and the toolbar is not hidden, the toolbar below it. The bar's back
// button pops the top screen and is titled after the screen below it (its back-button
// title, else its title, else "Back"). Screens taken by push() or setScreens() become
// the stack's children; what happens to a screen taken off is its deletesWhenRemoved().
// Changes show at once (the desktop does not slide screens in).
class NavigationController : public QWidget {
    Q_OBJECT

public:
    explicit NavigationController(QWidget* parent = nullptr);
    // A stack with `root` (taken) as its only screen.
    explicit NavigationController(Screen* root, QWidget* parent = nullptr);
    ~NavigationController() override;

    void push(Screen* screen);
    // Takes off the top screen; the root screen stays.
    void pop();
    void popToRoot();
    // Takes off every screen above `screen`; nothing when it is not on this stack.
    void popTo(Screen* screen);
    // The whole stack at once, bottom first (the screens that stay are kept).
    void setScreens(const QList<Screen*>& screens);

    QList<Screen*> screens() const;
    Screen* topScreen() const;
    Screen* rootScreen() const;
    int depth() const { return static_cast<int>(screens().size()); }

    NavigationBar& navigationBar() const { return *m_bar; }
    Toolbar& toolbar() const { return *m_toolbar; }

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden);
    // Hidden by default, as the screens expect: a screen with toolbar items shows it.
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden);

    // The title of the back button over the top screen; empty on the root.
    QString backTitle() const;

Q_SIGNALS:
    // After the top screen changed (push, pop or a new stack); null for an empty stack.
    void topScreenChanged(ui::platform::Screen* top);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class Screen;

    void replace(const QList<Screen*>& screens);
    void release(Screen* screen);
    // Takes a screen off this stack for another stack, which takes it as it is.
    void forget(Screen* screen);
    void refreshBars();
    void watch(Screen* screen);
    // From the destructor of a screen on this stack, while it is still a Screen (the
    // QObject's destroyed signal comes once only a QWidget is left of it).
    void screenDestroyed(Screen* gone);

    NavigationBar* m_bar = nullptr;
    Toolbar* m_toolbar = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QPointer<Screen>> m_screens;
    QPointer<Screen> m_shownTop;  // the screen that has had didAppear
    bool m_barHidden = false;
    bool m_toolbarHidden = true;
    bool m_onScreen = false;
    Screen* m_moving = nullptr;  // while forget() runs
};

}  // namespace ui::platform
