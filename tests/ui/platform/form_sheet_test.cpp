/*
 * Opens form sheets and popovers over a real window and checks how they close, what they report
 * and where they stand. A form sheet wraps a root screen in a navigation controller, whose bar
 * shows buttons for the sheet's own done and cancel actions. Clicking a button, triggering an
 * action, pressing Escape or calling finishCancelled ends it. Popover placement is checked as
 * plain arithmetic on rectangles, apart from any window.
 */
#include "ui/platform/form_sheet.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/popover.h"
#include "ui/platform/screen.h"

namespace ui::platform {
namespace {

using test::nameOf;
using test::roleOf;
using test::titled;

// The window is large enough for a sheet to get its full kWidthPx by kHeightPx; the test of small
// windows shrinks it first.
struct Sheet : ::testing::Test {
    Sheet() {
        window.resize(1024, 768);
        window.show();
    }
    QWidget window;
};

TEST_F(Sheet, DoneAndCancelCloseItAndSayWhich) {
    struct Case {
        const char* name;
        bool done;
    };
    // Each pass has a new sheet and new spies, so every count starts from 0. Whichever button is
    // clicked, `dismissed` comes once, next to exactly one of `done` and `cancelled`.
    for (const Case c : {Case{"done", true}, Case{"cancel", false}}) {
        SCOPED_TRACE(c.name);
        Screen* root = titled(QStringLiteral("Chart Settings"));
        FormSheet sheet(root, &window, FormSheet::Buttons::DoneAndCancel);
        QSignalSpy done(&sheet, &FormSheet::done);
        QSignalSpy cancelled(&sheet, &FormSheet::cancelled);
        QSignalSpy dismissed(&sheet, &FormSheet::dismissed);
        sheet.presentSheet();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
        EXPECT_EQ(sheet.size(), QSize(FormSheet::kWidthPx, FormSheet::kHeightPx));
        EXPECT_EQ(FormSheet::of(root), &sheet);
        NavigationBar& bar = sheet.navigationController().navigationBar();
        // The bar makes the button for an action, so the test looks it up by the action and not by
        // its place in the bar.
        QToolButton* button = bar.buttonFor(c.done ? &sheet.doneAction() : &sheet.cancelAction());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(nameOf(button), c.done ? QStringLiteral("Done") : QStringLiteral("Cancel"));
        EXPECT_EQ(roleOf(button), QAccessible::Button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(done.count(), c.done ? 1 : 0);
        EXPECT_EQ(cancelled.count(), c.done ? 0 : 1);
        EXPECT_EQ(dismissed.count(), 1);
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), c.done ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(Sheet, EscapeCancelsAndAPushedScreenCanOfferDoneForTheWholeSheet) {
    FormSheet sheet(titled(QStringLiteral("More")), &window, FormSheet::Buttons::None);
    sheet.presentSheet();
    // Buttons::None only keeps the actions out of the root screen's bar. doneAction still exists
    // and works, which lets a screen pushed later show it and finish the whole sheet from there.
    EXPECT_TRUE(sheet.navigationController().rootScreen()->navigationItem().rightItems().isEmpty());
    Screen* settings = titled(QStringLiteral("Display"));
    settings->navigationItem().setRightItem(&sheet.doneAction());
    sheet.navigationController().push(settings);
    EXPECT_EQ(sheet.navigationController().backTitle(), QStringLiteral("More"));
    QSignalSpy done(&sheet, &FormSheet::done);
    sheet.doneAction().trigger();
    EXPECT_EQ(done.count(), 1);

    FormSheet other(titled(QStringLiteral("Editor")), &window, FormSheet::Buttons::Done);
    QSignalSpy cancelled(&other, &FormSheet::cancelled);
    other.presentSheet();
    EXPECT_TRUE(other.navigationController().rootScreen()->navigationItem().leftItems().isEmpty());
    // This sheet offers Done alone, yet Escape must count as cancelling and not as done.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(Sheet, FitsASmallWindowAndGoesWhenPresentedForOnce) {
    window.resize(500, 400);
    QPointer<FormSheet> sheet = FormSheet::present(titled(QStringLiteral("Info")), &window);
    // The limits are the window's 500 by 400 less 40 each way, which leaves a margin around the
    // sheet.
    EXPECT_LE(sheet->width(), 460);
    EXPECT_LE(sheet->height(), 360);
    sheet->finishCancelled();
    test::flushDeletes();
    EXPECT_TRUE(sheet.isNull());
}

TEST(Popover, OpensBelowItsAnchorOrAboveWhenThereIsNoRoomAndStaysInside) {
    const QRect bounds(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QRect anchor;
        QRect expected;
    };
    // QRect's centre rounds down: 450 to 549 has its middle at 499, and 499 less half of 200 gives
    // 399. The low anchor ends at 740, and 740 + 300 = 1040 is past 800, so the popover goes above
    // it at 700 - 300 = 400. The right one would start at 979 - 100 = 879 and end past 1000, so it
    // is moved back to 1000 - 200 = 800.
    const Case cases[] = {
        {"below, centred", QRect(450, 10, 100, 40), QRect(399, 50, 200, 300)},
        {"above when low", QRect(450, 700, 100, 40), QRect(399, 400, 200, 300)},
        {"kept inside at the right", QRect(960, 10, 40, 40), QRect(800, 50, 200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popover::placement(c.anchor, QSize(200, 300), bounds), c.expected);
    }
}

TEST(Popover, ShowsItsContentAndSaysWhenItCloses) {
    QWidget window;
    window.resize(600, 400);
    auto* anchor = new QToolButton(&window);
    anchor->setGeometry(10, 10, 40, 44);
    window.show();
    auto* content = new QLabel(QStringLiteral("Lists"));
    content->setAccessibleName(QStringLiteral("Lists"));
    Popover popover(content, &window);
    QSignalSpy dismissed(&popover, &Popover::dismissed);
    popover.presentFrom(anchor);
    EXPECT_TRUE(popover.isPresented());
    EXPECT_EQ(popover.content(), content);
    // The popover is a window of its own with desktop coordinates, so the anchor's lower edge is
    // mapped to the desktop before the two are compared.
    EXPECT_GE(popover.y(), anchor->mapToGlobal(QPoint(0, anchor->height())).y());
    EXPECT_EQ(roleOf(&popover), QAccessible::Dialog);
    // The popover was given no name itself; it takes the accessible name of its content.
    EXPECT_EQ(nameOf(&popover), QStringLiteral("Lists"));
    popover.dismiss();
    EXPECT_FALSE(popover.isPresented());
    EXPECT_EQ(dismissed.count(), 1);
}

}  // namespace
}  // namespace ui::platform
