/*
 * Drives an ActionSheet through its two forms, a popup menu at a button and a centred sheet of
 * buttons, and checks what it reports. The index addItem returns is the key to everything after:
 * it finds the item's action or button, and it is the value itemChosen carries. Each test shows
 * the sheet, ends it by a choice, Escape or a call from code, then reads the recorded signals. A
 * QSignalSpy has to exist before the sheet is ended, because it records only what is emitted
 * during its life.
 */
#include "ui/platform/action_sheet.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/navigation_controller.h"

namespace ui::platform {
namespace {

using test::nameOf;
using test::roleOf;

// A window with a button near its right side and a sheet of four items, one of them a cancel item.
// Members are destroyed in reverse order, so the sheet goes before the window and the button that
// it was shown from.
struct SortSheet : ::testing::Test {
    SortSheet() : sheet(QStringLiteral("Sort by")) {
        window.resize(600, 400);
        // The window owns the button and deletes it. Being made before show(), the button becomes
        // visible along with its parent.
        button = new QToolButton(&window);
        button->setGeometry(500, 10, 40, 44);
        window.show();
        title = sheet.addItem(QStringLiteral("Title"));
        // The one item with a handler of its own, so a test can see that the handler and the
        // itemChosen signal both run for the same choice.
        composer = sheet.addItem(QStringLiteral("Composer"), ButtonStyle::Default, &window,
                                 [this] { ++composerHandled; });
        trash = sheet.addItem(QStringLiteral("Trash"), ButtonStyle::Destructive);
        cancel = sheet.addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    }
    QWidget window;
    QToolButton* button = nullptr;
    ActionSheet sheet;
    // Filled in by the constructor from addItem. The tests also pass -1 to dismissWithIndex, where
    // it stands for no item.
    int title = -1, composer = -1, trash = -1, cancel = -1;
    int composerHandled = 0;
};

TEST_F(SortSheet, AtAButtonItIsAMenuThereWithoutTheCancelItem) {
    QSignalSpy chosen(&sheet, &ActionSheet::itemChosen);
    sheet.showFrom(button);
    ASSERT_NE(sheet.menu(), nullptr);
    EXPECT_TRUE(sheet.isShown());
    EXPECT_EQ(roleOf(sheet.menu()), QAccessible::PopupMenu);
    EXPECT_EQ(nameOf(sheet.menu()), QStringLiteral("Sort by"));
    // QRect's bottom is its last row of pixels: for a button 44 high that is 43, so a menu opening
    // right under it at 44 differs by 1. The tolerance of 2 covers this.
    const QPoint below = button->mapToGlobal(button->rect().bottomLeft());
    EXPECT_LE(std::abs(sheet.menu()->y() - below.y()), 2);
    EXPECT_EQ(sheet.menuAction(cancel), nullptr);
    QStringList texts;
    for (QAction* action : sheet.menu()->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    // The sheet's title is itself the first action of the menu, followed by the items in the order
    // they were added.
    EXPECT_EQ(texts, (QStringList{"Sort by", "Title", "Composer", "Trash"}));

    // No events are processed between the trigger and the checks, so the signal, the handler and
    // the closing must all have happened by the time trigger() returns.
    sheet.menuAction(composer)->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), composer);
    EXPECT_EQ(composerHandled, 1);
    EXPECT_FALSE(sheet.isShown());
}

// A title of two lines (a song's title above what the menu does with it) is a heading of
// two lines above the items, not a greyed item that reads them as one.
TEST(ActionSheet, ATwoLineTitleIsAHeadingOfTwoLinesAboveTheItems) {
    QWidget window;
    window.resize(600, 400);
    auto* button = new QToolButton(&window);
    button->setGeometry(20, 10, 40, 44);
    window.show();
    ActionSheet sheet(QStringLiteral("Bossa Practice\nAdd to Playlist"));
    const int gig = sheet.addItem(QStringLiteral("Gig"));
    sheet.showFrom(button);
    ASSERT_NE(sheet.menu(), nullptr);
    // Lets pending show and layout events run before label visibility and geometry are read.
    QCoreApplication::processEvents();
    QLabel* heading = nullptr;
    for (QLabel* label : sheet.menu()->findChildren<QLabel*>()) {
        // The label must hold the whole title, line break included; a label with just one of the
        // lines would not match.
        if (label->isVisible() && label->text() == sheet.title()) {
            heading = label;
        }
    }
    ASSERT_NE(heading, nullptr) << "the title is drawn as a heading";
    const QFontMetrics metrics(heading->font());
    // The height is measured against the label's own font: with a line height of 16 the contents
    // must be at least 32 high.
    EXPECT_GE(heading->contentsRect().height(), 2 * metrics.height()) << "on two lines";
    // actionGeometry is in the menu's coordinates and geometry() in those of the label's parent,
    // so the comparison below holds only while the label sits directly in the menu.
    const QRect item = sheet.menu()->actionGeometry(sheet.menuAction(gig));
    EXPECT_GE(item.top(), heading->geometry().bottom()) << "above the items";
    EXPECT_FALSE(sheet.menu()->actions().first()->isEnabled()) << "not a choice";
    sheet.menuAction(gig)->trigger();
    EXPECT_FALSE(sheet.isShown());
}

// The cancel item has no action in the menu, yet closing the menu with Escape must still report
// its index. Events are processed before counting so that a report queued for the event loop, or a
// second one, would be seen too.
TEST_F(SortSheet, AMenuClosedWithoutAChoiceReportsTheCancelItem) {
    QSignalSpy chosen(&sheet, &ActionSheet::itemChosen);
    sheet.showFrom(button);
    QTest::keyClick(sheet.menu(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), cancel);
}

TEST_F(SortSheet, WithoutAnAnchorItIsASheetOfButtonsInTheMiddle) {
    QSignalSpy chosen(&sheet, &ActionSheet::itemChosen);
    sheet.showCentred(&window);
    ASSERT_NE(sheet.sheet(), nullptr);
    EXPECT_EQ(sheet.menu(), nullptr);
    ASSERT_NE(sheet.sheetButton(cancel), nullptr) << "the sheet shows its cancel item";
    for (int index : {title, composer, trash, cancel}) {
        EXPECT_EQ(roleOf(sheet.sheetButton(index)), QAccessible::Button);
        EXPECT_EQ(nameOf(sheet.sheetButton(index)), sheet.itemTitle(index));
    }
    const QPoint middle = sheet.sheet()->geometry().center();
    // manhattanLength adds the horizontal and vertical distances, so being off by 2 in both passes
    // and by 3 and 2 does not.
    EXPECT_LE((middle - window.geometry().center()).manhattanLength(), 4);
    QTest::mouseClick(sheet.sheetButton(trash), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), trash);
    EXPECT_FALSE(sheet.isShown());
}

// One sheet is shown three times: for a command on the left of the bar, one on the right and one
// that no bar holds. The actions belong to the top screen, which deletes them.
TEST(ActionSheet, OpenedByABarCommandItIsAtThatCommandsButton) {
    NavigationController stack(test::titled(QStringLiteral("Song")));
    auto* share = new QAction(QStringLiteral("Share"), stack.topScreen());
    auto* sort = new QAction(QStringLiteral("Sort"), stack.topScreen());
    stack.topScreen()->navigationItem().setRightItem(share);
    stack.topScreen()->navigationItem().setLeftItem(sort);
    stack.resize(600, 400);
    stack.show();
    ActionSheet sheet(QStringLiteral("Share"));
    sheet.addItem(QStringLiteral("PDF"));
    sheet.addItem(QStringLiteral("A choice wider than the button"));

    // With room to the right: below the button, from its left edge.
    sheet.showFromCommand(sort, &stack);
    ASSERT_NE(sheet.menu(), nullptr);
    QToolButton* button = stack.navigationBar().buttonFor(sort);
    ASSERT_NE(button, nullptr);
    EXPECT_LE(std::abs(sheet.menu()->x() - button->mapToGlobal(QPoint(0, 0)).x()), 2);
    // Closes the menu through code so that the next showing starts from a sheet that is not shown.
    sheet.dismissWithIndex(-1);

    // At the window's right edge: below the button, moved left to stay inside the window.
    sheet.showFromCommand(share, &stack);
    ASSERT_NE(sheet.menu(), nullptr);
    button = stack.navigationBar().buttonFor(share);
    ASSERT_NE(button, nullptr);
    // The button's position is mapped to the screen because a popup's geometry is in screen
    // coordinates as well.
    const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect menu = sheet.menu()->geometry();
    const QRect window(stack.mapToGlobal(QPoint(0, 0)), stack.size());
    EXPECT_TRUE(window.contains(menu)) << "the menu runs past the window";
    // The menu is wider than its button and may be shifted, so the left edges need not agree; it
    // is enough that the two spans overlap. A button at 550 to 590 and a menu at 400 to 595 do.
    EXPECT_TRUE(menu.left() <= at.right() && menu.right() >= at.left()) << "away from its button";
    EXPECT_LE(std::abs(menu.top() - at.bottom()), 2);
    sheet.dismissWithIndex(-1);

    auto* hidden = new QAction(QStringLiteral("Not in a bar"), stack.topScreen());
    sheet.showFromCommand(hidden, &stack);
    EXPECT_EQ(sheet.menu(), nullptr);
    EXPECT_NE(sheet.sheet(), nullptr) << "no button shows it: the centred sheet";
}

// Dismissing from code reports exactly the index given, even -1, and does not swap in the cancel
// item as Escape does.
TEST_F(SortSheet, DismissedFromCodeWithAnIndexOrByShowingAgain) {
    QSignalSpy chosen(&sheet, &ActionSheet::itemChosen);
    sheet.showCentred(&window);
    sheet.dismissWithIndex(-1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), -1);
    sheet.dismissWithIndex(title);  // not shown: nothing
    EXPECT_EQ(chosen.count(), 1);

    sheet.showFrom(button);
    sheet.showCentred(&window);  // replaces the menu without a report of its own
    EXPECT_EQ(sheet.menu(), nullptr);
    QTest::keyClick(sheet.sheet(), Qt::Key_Escape);
    // Two reports in all: the -1 from the first dismissal and the cancel index from this Escape. A
    // third would mean that the replaced menu had reported its own closing.
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), cancel);
}

}  // namespace
}  // namespace ui::platform
