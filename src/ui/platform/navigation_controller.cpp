/*
 * Keeps a list of screens in a QStackedWidget between two bars and shows the last one. The public
 * stack operations work out the wanted list and hand it to replace(), which emits the appearance
 * signals, adopts new screens, redraws the bars and then releases the screens taken off. Changes
 * to a screen's navigation item come back through watch() to refreshBars(). m_onScreen, kept by
 * the show and hide events, decides whether appearance signals go out, and m_shownTop holds the
 * screen that is still owed its disappearance.
 */
#include "ui/platform/navigation_controller.h"

#include <QAction>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/screen.h"

namespace ui::platform {

NavigationController::NavigationController(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new NavigationBar(this);
    m_pages = new QStackedWidget(this);
    m_toolbar = new Toolbar(this);
    m_toolbar->hide();
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_toolbar);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(kit::StyleKit::backgroundColor()));
    setPalette(palette);
    setAutoFillBackground(true);
    connect(m_bar, &NavigationBar::backRequested, this, &NavigationController::pop);

    // The desktop's Back key (Alt+Left) goes back in the stack that has the focus.
    auto* back = new QAction(this);
    back->setShortcuts(QKeySequence::Back);
    back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QAction::triggered, this, [this] {
        // The key follows the button: while the bar or its back button is not visible, Alt+Left
        // does nothing.
        if (depth() > 1 && m_bar->backButton().isVisible()) {
            pop();
        }
    });
    addAction(back);
}

NavigationController::NavigationController(Screen* root, QWidget* parent)
    : NavigationController(parent) {
    if (root != nullptr) {
        setScreens({root});
    }
}

NavigationController::~NavigationController() {
    for (const QPointer<Screen>& screen : std::as_const(m_screens)) {
        if (screen == nullptr) {
            continue;
        }
        // The screens that go down with the stack's children do so once this object is
        // only a QWidget: what they signal must not reach this stack any more.
        screen->disconnect(this);
        // The item is a sender of its own, connected in watch(), so disconnecting the screen does
        // not cover it.
        screen->navigationItem().disconnect(this);
        // Screens their keepers delete must not go down with the stack.
        if (!screen->deletesWhenRemoved()) {
            screen->hide();
            // QWidget's destructor deletes the children, so a kept screen has to lose its parent
            // before this destructor ends.
            screen->setParent(nullptr);
            screen->m_stack = nullptr;
        }
    }
}

// Deleted screens read as null and are skipped, so an index into this list need not match one into
// m_screens. The stack operations work on this list.
QList<Screen*> NavigationController::screens() const {
    QList<Screen*> alive;
    for (const QPointer<Screen>& screen : m_screens) {
        if (screen != nullptr) {
            alive.append(screen.data());
        }
    }
    return alive;
}

Screen* NavigationController::topScreen() const {
    const QList<Screen*> all = screens();
    return all.isEmpty() ? nullptr : all.last();
}

Screen* NavigationController::rootScreen() const {
    const QList<Screen*> all = screens();
    return all.isEmpty() ? nullptr : all.first();
}

void NavigationController::push(Screen* screen) {
    // A screen already on the stack stays where it is; it is not moved to the top.
    if (screen == nullptr || screens().contains(screen)) {
        return;
    }
    QList<Screen*> next = screens();
    next.append(screen);
    replace(next);
}

void NavigationController::pop() {
    QList<Screen*> next = screens();
    if (next.size() > 1) {
        next.removeLast();
        replace(next);
    }
}

void NavigationController::popToRoot() {
    QList<Screen*> next = screens();
    if (next.size() > 1) {
        replace({next.first()});
    }
}

void NavigationController::popTo(Screen* screen) {
    QList<Screen*> next = screens();
    const qsizetype index = next.indexOf(screen);
    // With three screens and the middle one asked for, index is 1, 2 < 3 holds and first(2) stays.
    // For the top screen 3 < 3 fails and nothing happens.
    if (index >= 0 && index + 1 < next.size()) {
        replace(next.first(index + 1));
    }
}

// Nulls are dropped and a repeated screen counts at its first place: {a, b, a} becomes {a, b},
// with b on top. An empty list empties the stack.
void NavigationController::setScreens(const QList<Screen*>& screens) {
    QList<Screen*> next;
    for (Screen* screen : screens) {
        if (screen != nullptr && !next.contains(screen)) {
            next.append(screen);
        }
    }
    replace(next);
}

void NavigationController::replace(const QList<Screen*>& next) {
    const QList<Screen*> before = screens();
    Screen* oldTop = m_shownTop;
    Screen* newTop = next.isEmpty() ? nullptr : next.last();
    // m_shownTop is null while the stack is off screen, so there a list with a screen in it counts
    // as a change of top, though no appearance signal goes out.
    const bool topChanges = oldTop != newTop || before.isEmpty() != next.isEmpty();
    if (m_onScreen && topChanges && oldTop != nullptr) {
        Q_EMIT oldTop->willDisappear();
    }
    if (m_onScreen && topChanges && newTop != nullptr) {
        Q_EMIT newTop->willAppear();
    }
    for (Screen* screen : next) {
        if (!before.contains(screen)) {
            if (NavigationController* other = screen->navigationController();
                other != nullptr && other != this) {
                // The other stack lets go first: its release() clears m_stack and its connections,
                // so m_stack may be set to this stack only afterwards.
                other->forget(screen);
            }
            screen->m_stack = this;
            m_pages->addWidget(screen);
            watch(screen);
        }
    }
    // The new list has to stand before refreshBars(), which reads the top screen and the back
    // title from it.
    m_screens.clear();
    for (Screen* screen : next) {
        m_screens.append(screen);
    }
    if (newTop != nullptr) {
        m_pages->setCurrentWidget(newTop);
    }
    // The bars let go of the old screens' widgets before those screens go.
    refreshBars();
    if (m_onScreen && topChanges && oldTop != nullptr) {
        Q_EMIT oldTop->didDisappear();
    }
    for (Screen* screen : before) {
        if (!next.contains(screen)) {
            release(screen);
        }
    }
    // Off screen this stays null, and showEvent() gives the top screen its signals later.
    m_shownTop = m_onScreen ? newTop : nullptr;
    if (m_onScreen && topChanges && newTop != nullptr) {
        Q_EMIT newTop->didAppear();
    }
    // Also goes out when just the screens under the top changed, with the same top as argument.
    if (topChanges || before != next) {
        Q_EMIT topScreenChanged(newTop);
    }
}

// Goes through replace(), so the screen below becomes this stack's top with the usual signals.
// m_moving tells release() not to hide, delete or unparent the screen, even when its
// deletesWhenRemoved() is true.
void NavigationController::forget(Screen* screen) {
    QList<Screen*> rest = screens();
    rest.removeAll(screen);
    m_moving = screen;
    replace(rest);
    m_moving = nullptr;
}

void NavigationController::release(Screen* screen) {
    m_screens.removeAll(screen);
    m_pages->removeWidget(screen);
    screen->disconnect(this);
    screen->navigationItem().disconnect(this);
    screen->m_stack = nullptr;
    if (screen == m_moving) {
        return;  // another stack takes it
    }
    screen->hide();
    if (screen->deletesWhenRemoved()) {
        // Later: the screen may be the one whose button asked for the pop.
        screen->deleteLater();
    } else {
        // removeWidget() leaves the page a child of the stacked widget, which would delete it with
        // the stack; its keeper gets it back without a parent.
        screen->setParent(nullptr);
    }
}

// The screen's destructor is running, so it gets no release() and no signals, and its address is
// merely compared.
void NavigationController::screenDestroyed(Screen* gone) {
    // A screen its keeper deleted while on the stack: the bars show the new top.
    m_screens.removeIf(
        [gone](const QPointer<Screen>& entry) { return entry.isNull() || entry.data() == gone; });
    if (m_shownTop.data() == gone) {
        m_shownTop = nullptr;
    }
    if (Screen* top = topScreen()) {
        m_pages->setCurrentWidget(top);
        // True when the deleted screen was the shown top, as m_shownTop was just cleared. If it
        // lay lower, the top is unchanged and gets no second appearance.
        if (m_onScreen && m_shownTop != top) {
            Q_EMIT top->willAppear();
            m_shownTop = top;
            Q_EMIT top->didAppear();
        }
    }
    refreshBars();
    Q_EMIT topScreenChanged(topScreen());
}

void NavigationController::watch(Screen* screen) {
    connect(&screen->navigationItem(), &NavigationItem::changed, this, [this, screen] {
        // The screen just below the top counts too, because its titles name the back button. At
        // depth 3 that is index 1.
        if (topScreen() == screen || (depth() > 1 && screens().at(depth() - 2) == screen)) {
            refreshBars();
        }
    });
}

QString NavigationController::backTitle() const {
    const QList<Screen*> all = screens();
    if (all.size() < 2) {
        return {};
    }
    const NavigationItem& below = all.at(all.size() - 2)->navigationItem();
    if (!below.backButtonTitle().isEmpty()) {
        return below.backButtonTitle();
    }
    if (!below.title().isEmpty()) {
        return below.title();
    }
    return foundation::tr(QStringLiteral("platform.back"));
}

void NavigationController::refreshBars() {
    Screen* top = topScreen();
    if (top == nullptr) {
        static const NavigationItem kEmpty;
        m_bar->display(kEmpty, {}, nullptr);
        m_toolbar->display({}, nullptr);
        m_toolbar->hide();
        return;
    }
    m_bar->display(top->navigationItem(), backTitle(), top);
    m_bar->setVisible(!m_barHidden);
    const QList<BarItem> tools = top->navigationItem().toolbarItems();
    m_toolbar->display(tools, top);
    m_toolbar->setVisible(!m_toolbarHidden && !tools.isEmpty());
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
}

void NavigationController::setToolbarHidden(bool hidden) {
    m_toolbarHidden = hidden;
    // The toolbar's visibility also depends on the top screen having items, so the flag alone
    // cannot decide it.
    refreshBars();
}

void NavigationController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window brought back from the taskbar is no new appearance of its screens.
    if (m_onScreen || event->spontaneous()) {
        return;
    }
    m_onScreen = true;
    if (Screen* top = topScreen()) {
        Q_EMIT top->willAppear();
        // Set before didAppear(), so a slot that changes the stack there finds this screen as the
        // old top.
        m_shownTop = top;
        Q_EMIT top->didAppear();
    }
}

void NavigationController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_onScreen || event->spontaneous()) {
        return;
    }
    m_onScreen = false;
    // The screen that was told it appeared is the one told it disappears.
    if (Screen* top = m_shownTop) {
        Q_EMIT top->willDisappear();
        m_shownTop = nullptr;
        Q_EMIT top->didDisappear();
    }
}

}  // namespace ui::platform
