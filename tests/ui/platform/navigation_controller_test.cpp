/*
 * Exercises a stack of screens whose top one fills the navigation bar and the toolbar. Pushing and
 * popping change the top screen, and with it the title, the back button, the bar items and the
 * appearance signals, which are sent only while the stack is on screen. Ownership is tested
 * alongside: a removed screen is deleted unless setDeletesWhenRemoved(false) was called on it, and
 * widgets lent to a bar return to their screen. Deletion may come later than the pop, so tests
 * call flushDeletes before checking that a screen is gone or has survived.
 */
#include "ui/platform/navigation_controller.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/screen.h"

namespace ui::platform {
namespace {

using test::flushDeletes;
using test::nameOf;
using test::roleOf;
using test::titled;

// Records the appearance signals of screens as "title:event".
struct AppearanceLog {
    // One list for all watched screens, so that the order between two screens can be checked and
    // not just the order within one.
    QStringList events;
    // The title is copied now, so a later setTitle does not change the entries. The lambdas hold
    // `this` with no context object that would end the connection, so the log must outlive the
    // signals of the screens it watches.
    void watch(Screen* screen) {
        const QString title = screen->title();
        QObject::connect(screen, &Screen::willAppear, [this, title] { events << title + ":will"; });
        QObject::connect(screen, &Screen::didAppear, [this, title] { events << title + ":did"; });
        QObject::connect(screen, &Screen::willDisappear,
                         [this, title] { events << title + ":willHide"; });
        QObject::connect(screen, &Screen::didDisappear,
                         [this, title] { events << title + ":didHide"; });
    }
};

TEST(NavigationController, PushAndPopKeepTheStackAndTitleTheBackButtonAfterTheScreenBelow) {
    NavigationController stack(titled(QStringLiteral("Playlists")));
    stack.resize(400, 300);
    stack.show();
    NavigationBar& bar = stack.navigationBar();
    EXPECT_FALSE(bar.backButton().isVisible()) << "the root screen has no back button";
    EXPECT_EQ(bar.titleLabel().text(), QStringLiteral("Playlists"));

    Screen* list = titled(QStringLiteral("Gigs"));
    stack.push(list);
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.topScreen(), list);
    EXPECT_EQ(list->navigationController(), &stack);
    EXPECT_TRUE(bar.backButton().isVisible());
    EXPECT_EQ(bar.backButton().accessibleName(), QStringLiteral("Playlists"));
    EXPECT_EQ(bar.titleLabel().text(), QStringLiteral("Gigs"));

    // The back title follows the screen below: its own back title first, its title next,
    // "Back" for a screen without either.
    struct Case {
        const char* name;
        QString backTitle;
        QString title;
        QString expected;
    };
    const Case cases[] = {
        {"title", {}, QStringLiteral("Gigs"), QStringLiteral("Gigs")},
        {"back title", QStringLiteral("Lists"), QStringLiteral("Gigs"), QStringLiteral("Lists")},
        {"neither", {}, {}, QStringLiteral("Back")},
    };
    // The back title comes from the screen under the top, so a screen has to be pushed over `list`
    // to see it. The pop at the end makes `list` the top again, and each pass starts from depth 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->navigationItem().setBackButtonTitle(c.backTitle);
        list->setTitle(c.title);
        stack.push(titled(QStringLiteral("Song")));
        EXPECT_EQ(stack.backTitle(), c.expected);
        EXPECT_EQ(bar.backButton().accessibleName(), c.expected);
        stack.pop();
    }

    QPointer<Screen> song = titled(QStringLiteral("Song"));
    stack.push(song);
    // Made after the push, so it counts only the change that the back button causes. The signal
    // carries the new top screen, not the one that left.
    QSignalSpy topChanged(&stack, &NavigationController::topScreenChanged);
    QTest::mouseClick(&bar.backButton(), Qt::LeftButton);
    EXPECT_EQ(stack.topScreen(), list);
    ASSERT_EQ(topChanged.count(), 1);
    EXPECT_EQ(topChanged.at(0).at(0).value<Screen*>(), list);
    flushDeletes();
    EXPECT_TRUE(song.isNull()) << "a popped screen goes";

    // The stack holds the root and `list` here: this pop takes `list`, and the next finds only the
    // root.
    stack.pop();
    stack.pop();  // the root stays
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_FALSE(bar.backButton().isVisible());
}

TEST(NavigationController, PopToRootAndPopToTakeOffEverythingAbove) {
    NavigationController stack(titled(QStringLiteral("A")));
    Screen* b = titled(QStringLiteral("B"));
    stack.push(b);
    stack.push(titled(QStringLiteral("C")));
    stack.push(titled(QStringLiteral("D")));
    // The stack is A, B, C, D. B itself stays on top, so the depth goes from 4 to 2.
    stack.popTo(b);
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.topScreen(), b);
    stack.push(titled(QStringLiteral("E")));
    stack.popToRoot();
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.topScreen()->title(), QStringLiteral("A"));
    stack.popTo(nullptr);  // not on the stack: nothing
    EXPECT_EQ(stack.depth(), 1);
}

TEST(NavigationController, ReportsAppearanceOnlyWhileOnScreenInOrder) {
    // Declared before the stack, so it is destroyed after it and can still take any signal sent as
    // the stack goes.
    AppearanceLog log;
    Screen* root = titled(QStringLiteral("Root"));
    log.watch(root);
    NavigationController stack(root);
    Screen* hiddenPush = titled(QStringLiteral("Early"));
    log.watch(hiddenPush);
    // Pushed and popped before show(), so neither screen was ever seen and neither may report
    // anything.
    stack.push(hiddenPush);
    stack.pop();
    EXPECT_TRUE(log.events.isEmpty()) << "a stack not on screen shows nothing";

    stack.show();
    EXPECT_EQ(log.events, (QStringList{"Root:will", "Root:did"}));
    log.events.clear();
    Screen* next = titled(QStringLiteral("Next"));
    log.watch(next);
    stack.push(next);
    // The two screens' signals interleave: both are told what is coming before either is told that
    // it has happened. A pop keeps the same order with the roles swapped.
    EXPECT_EQ(log.events, (QStringList{"Root:willHide", "Next:will", "Root:didHide", "Next:did"}));
    log.events.clear();
    stack.pop();
    EXPECT_EQ(log.events, (QStringList{"Next:willHide", "Root:will", "Next:didHide", "Root:did"}));
    log.events.clear();
    // Hiding the whole stack counts as the top screen disappearing, although the stack itself does
    // not change.
    stack.hide();
    EXPECT_EQ(log.events, (QStringList{"Root:willHide", "Root:didHide"}));
}

TEST(NavigationController, KeepsScreensThatTheirKeeperOwns) {
    auto kept = std::make_unique<Screen>();
    kept->setTitle(QStringLiteral("Titles"));
    // The unique_ptr owns this screen. Without this call the stack would delete it on removal, and
    // the unique_ptr would delete it a second time.
    kept->setDeletesWhenRemoved(false);
    QPointer<Screen> replaced;
    {
        NavigationController stack(kept.get());
        Screen* other = titled(QStringLiteral("Composers"));
        other->setDeletesWhenRemoved(false);
        // Declared after the stack, so it is destroyed first. By then `other` is no longer on the
        // stack, because the second setScreens has replaced it.
        std::unique_ptr<Screen> otherOwner(other);
        stack.setScreens({other});
        // Carries out any deletion the removal may have queued, so that the checks on `kept`
        // really show that it was spared.
        flushDeletes();
        EXPECT_EQ(kept->parent(), nullptr) << "taken off, handed back";
        EXPECT_EQ(kept->navigationController(), nullptr);
        stack.setScreens({kept.get()});
        replaced = titled(QStringLiteral("Pushed"));
        stack.push(replaced);
    }  // the stack goes: the kept screen stays, the pushed one goes with it
    // Qt deletes an object's children with it, so the stack must have let go of `kept` before it
    // went. The pushed screen has no such protection and is gone without flushDeletes.
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_TRUE(replaced.isNull());
}

TEST(NavigationController, AScreenDeletedOnTheStackTakesItsBarWidgetsWithIt) {
    NavigationController stack(titled(QStringLiteral("Root")));
    stack.show();
    auto* kept = titled(QStringLiteral("Kept"));
    kept->setDeletesWhenRemoved(false);
    // A child of the screen at first, but the push moves it into the bar. From then on, deleting
    // the screen does not delete it by the parent link alone.
    QPointer<QCheckBox> toggle = new QCheckBox(kept);
    kept->navigationItem().setRightItems({BarItem::widget(toggle)});
    stack.push(kept);
    EXPECT_EQ(toggle->parentWidget(), &stack.navigationBar());
    QSignalSpy topChanged(&stack, &NavigationController::topScreenChanged);
    // Made while the root is covered, so the one signal it counts is the root coming back.
    QSignalSpy rootShown(stack.rootScreen(), &Screen::didAppear);
    // Deleted directly, without a pop. The stack has to notice and do what a pop would: go back to
    // depth 1, show the root again, report the new top once and reset the bar.
    delete kept;
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(rootShown.count(), 1);
    EXPECT_EQ(topChanged.count(), 1);
    EXPECT_EQ(stack.navigationBar().titleLabel().text(), QStringLiteral("Root"));
    EXPECT_FALSE(stack.navigationBar().backButton().isVisible());
    flushDeletes();
    EXPECT_TRUE(toggle.isNull()) << "no widget of a deleted screen lives on in the bar";
}

TEST(NavigationController, ShowsTheTopScreensBarItemsAndLendsItsWidgetsBack) {
    NavigationController stack(titled(QStringLiteral("Playlist")));
    stack.resize(400, 300);
    stack.show();
    Screen* top = stack.topScreen();
    auto* edit = new QAction(QStringLiteral("Edit"), top);
    auto* share = new QAction(QStringLiteral("Share"), top);
    // With an icon the button shows only that, so its text has to live on as the accessible name.
    // The Edit action has no icon and shows its text.
    share->setIcon(QIcon(QPixmap(24, 24)));
    auto* trashSwitch = new QCheckBox(QStringLiteral("Trash"), top);
    top->navigationItem().setRightItem(edit);
    top->navigationItem().setToolbarItems(
        {BarItem::action(share), BarItem::flexibleSpace(), BarItem::widget(trashSwitch)});
    EXPECT_FALSE(stack.toolbar().isVisible()) << "the toolbar starts hidden";
    // This permits a toolbar but does not force one: it is visible only while the top screen also
    // has toolbar items, as the push further down shows.
    stack.setToolbarHidden(false);
    EXPECT_TRUE(stack.toolbar().isVisible());

    QToolButton* editButton = stack.navigationBar().buttonFor(edit);
    ASSERT_NE(editButton, nullptr);
    EXPECT_EQ(nameOf(editButton), QStringLiteral("Edit"));
    EXPECT_EQ(roleOf(editButton), QAccessible::Button);
    QToolButton* shareButton = stack.toolbar().buttonFor(share);
    ASSERT_NE(shareButton, nullptr);
    EXPECT_EQ(shareButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(nameOf(shareButton), QStringLiteral("Share"))
        << "an icon button is named by its text";
    EXPECT_EQ(trashSwitch->parentWidget(), &stack.toolbar());

    QSignalSpy triggered(edit, &QAction::triggered);
    QTest::mouseClick(editButton, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);

    edit->setEnabled(false);
    EXPECT_FALSE(editButton->isEnabled()) << "the button follows its command";
    top->navigationItem().setTitle(QStringLiteral("Gigs"));
    EXPECT_EQ(stack.navigationBar().titleLabel().text(), QStringLiteral("Gigs"));

    // The check box must be back under `top` before another screen takes the bars, or it would
    // stay in a toolbar that is not its screen's. The pop lends it out once more.
    stack.push(titled(QStringLiteral("Song")));
    EXPECT_EQ(trashSwitch->parentWidget(), top) << "the widget goes back to its screen";
    EXPECT_FALSE(stack.toolbar().isVisible()) << "a screen without toolbar items has none";
    stack.pop();
    EXPECT_EQ(trashSwitch->parentWidget(), &stack.toolbar());
}

TEST(NavigationController, BarsHaveTheirRolesAndNames) {
    NavigationController stack(titled(QStringLiteral("More")));
    stack.show();
    EXPECT_EQ(roleOf(&stack.navigationBar()), QAccessible::ToolBar);
    EXPECT_EQ(nameOf(&stack.navigationBar()), QStringLiteral("Navigation bar"));
    EXPECT_EQ(roleOf(&stack.toolbar()), QAccessible::ToolBar);
    EXPECT_EQ(roleOf(&stack.navigationBar().titleLabel()), QAccessible::StaticText);
    EXPECT_EQ(nameOf(&stack.navigationBar().titleLabel()), QStringLiteral("More"));
    // The back button is named after the screen it leads to, so it reads "More" and not
    // "Settings".
    stack.push(titled(QStringLiteral("Settings")));
    EXPECT_EQ(roleOf(&stack.navigationBar().backButton()), QAccessible::Button);
    EXPECT_EQ(nameOf(&stack.navigationBar().backButton()), QStringLiteral("More"));
}

TEST(NavigationController, AScreenPushedOnAnotherStackLeavesTheFirst) {
    NavigationController songs(titled(QStringLiteral("Songs")));
    NavigationController detail(titled(QStringLiteral("Detail")));
    Screen* moving = titled(QStringLiteral("Song"));
    songs.push(moving);
    // `moving` was never told to survive removal, yet this must hand it over and not delete it.
    // flushDeletes would carry out a deletion queued by the first stack, and the checks after it
    // would then fail.
    detail.push(moving);
    test::flushDeletes();
    EXPECT_EQ(songs.depth(), 1);
    EXPECT_EQ(detail.topScreen(), moving);
    EXPECT_EQ(moving->navigationController(), &detail);
    // A null screen is ignored as well: the depth stays 1 after both calls.
    songs.push(nullptr);
    songs.push(songs.topScreen());  // already on it: nothing
    EXPECT_EQ(songs.depth(), 1);
}

TEST(NavigationController, TheBackKeyPopsTheStackThatHasTheFocus) {
    QWidget window;
    // Both stacks share one window and both get a second screen, so either could go back. Only the
    // focus decides which of them the key reaches.
    auto* songs = new NavigationController(titled(QStringLiteral("Songs")), &window);
    auto* other = new NavigationController(titled(QStringLiteral("Other")), &window);
    other->move(400, 0);
    Screen* top = titled(QStringLiteral("Composer"));
    auto* field = new QLineEdit(top);
    songs->push(top);
    other->push(titled(QStringLiteral("Pushed")));
    window.resize(800, 400);
    window.show();
    // A widget gets the keyboard focus only in the active window, so this has to come before
    // setFocus.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(songs->depth(), 1);
    EXPECT_EQ(other->depth(), 2) << "only the focused stack goes back";
    QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(songs->depth(), 1);
}

TEST(NavigationController, LongTitlesNeverWidenTheStack) {
    // 200 wide letters would need far more than the 320 pixels checked below. Both the title and
    // the back button must cut what they draw, while their accessible names keep the full text.
    const QString longTitle(200, u'W');
    NavigationController stack(titled(longTitle));
    stack.push(titled(longTitle));
    stack.show();
    EXPECT_LT(stack.minimumSizeHint().width(), 320);
    EXPECT_EQ(nameOf(&stack.navigationBar().titleLabel()), longTitle) << "read out whole";
    EXPECT_EQ(nameOf(&stack.navigationBar().backButton()), longTitle);
    EXPECT_LT(stack.navigationBar().backButton().sizeHint().width(), 200);
}

// A title too long for the bar is cut; the buttons beside it keep their size. Before,
// the song screen's icons shrank with every longer song title and grew with a shorter.
TEST(NavigationController, ALongTitleIsCutBeforeTheButtonsBesideItShrink) {
    NavigationController stack(titled(QStringLiteral("Song")));
    stack.resize(560, 300);
    stack.show();
    Screen* top = stack.topScreen();
    QList<BarItem> items;
    QList<QAction*> actions;
    // A button with text and no icon, beside four with icons, so both kinds are held to keeping
    // their width.
    auto* fullScreen = new QAction(QStringLiteral("Full Screen"), top);
    actions << fullScreen;
    items << BarItem::action(fullScreen);
    for (const char* name : {"Help", "Settings", "Editor", "Share"}) {
        QPixmap icon(32, 32);
        icon.fill(Qt::white);
        auto* action = new QAction(QIcon(icon), QString::fromLatin1(name), top);
        actions << action;
        items << BarItem::action(action);
    }
    top->navigationItem().setRightItems(items);
    // Looks the buttons up anew on each call, so it still works if the bar has rebuilt them. A
    // missing button gives -1, which fails the check for at least 40 and is never dereferenced.
    const auto widths = [&] {
        QList<int> out;
        for (QAction* action : actions) {
            const QToolButton* button = stack.navigationBar().buttonFor(action);
            out << (button != nullptr ? button->width() : -1);
        }
        return out;
    };
    // Layout changes are queued as events, so they have to be processed before any width is read,
    // here and again after the new title.
    QCoreApplication::processEvents();
    const QList<int> shortTitle = widths();
    for (int w : shortTitle) {
        EXPECT_GE(w, 40);
    }
    top->navigationItem().setTitle(QStringLiteral("Afro Twelve-Eight Vamp in a Very Long Take"));
    QCoreApplication::processEvents();
    EXPECT_EQ(widths(), shortTitle);
    const QLabel& title = stack.navigationBar().titleLabel();
    // Shows that room really was short. If the long title had fitted, equal button widths would
    // prove nothing.
    EXPECT_LT(title.width(), title.sizeHint().width()) << "the title is the one cut";
}

TEST(NavigationController, WrapsAWidgetThatIsNoScreen) {
    auto label = std::make_unique<QLabel>(QStringLiteral("content"));
    // Kept for the comparisons below, since `label` is empty once it has been moved into the
    // screen.
    QLabel* raw = label.get();
    std::unique_ptr<Screen> screen = Screen::wrap(std::move(label), QStringLiteral("Forums"));
    EXPECT_EQ(screen->content(), raw);
    EXPECT_EQ(raw->parentWidget(), screen.get());
    // The stack deletes its screen when it goes, so ownership is released to it; a unique_ptr that
    // still held the screen would delete it again.
    NavigationController stack(screen.release());
    EXPECT_EQ(stack.topScreen()->title(), QStringLiteral("Forums"));
}

}  // namespace
}  // namespace ui::platform
