// The windows that stand in the middle of their window when nothing anchors them: an
// alert, a form sheet, an action sheet without its button, a share dialog without its.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform_test_support.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/share_dialog.h"

namespace ui::platform {
namespace {

// One kind of window and the way to open it. `present` must return a window that is already shown,
// since the loop waits for its exposure right away.
struct Presenter {
    const char* name;
    // Shows the window for `view` (a widget inside the window) and returns it.
    std::function<QWidget*(QWidget* view)> present;
};

TEST(CentredWindows, StandInTheMiddleOfTheirWindowAndStayOnItsScreen) {
    // The share presenter captures this by reference and hands it to each dialog, so it has to
    // outlive the whole loop.
    const std::unique_ptr<ShareEnvironment> desktop = makeDesktopShareEnvironment();
    // Shared by both places, unlike the other windows, which are built anew on each call. It
    // therefore also shows that one action sheet can be shown centred again after it was closed.
    ActionSheet actions(QStringLiteral("Sort by"));
    actions.addItem(QStringLiteral("Title"));
    actions.addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    const Presenter presenters[] = {
        {"alert",
         [](QWidget* view) -> QWidget* {
             auto* alert = new Alert(QStringLiteral("Empty Trash"), QStringLiteral("Sure?"), view);
             alert->addButton(QStringLiteral("OK"), ButtonStyle::Cancel);
             alert->present();
             return alert;
         }},
        {"form sheet",
         [](QWidget* view) -> QWidget* {
             return FormSheet::present(test::titled(QStringLiteral("Chords")), view);
         }},
        {"action sheet",
         [&actions](QWidget* view) -> QWidget* {
             actions.showCentred(view);
             return actions.sheet();
         }},
        {"share dialog",
         [&desktop](QWidget* view) -> QWidget* {
             auto* dialog = new ShareDialog(QStringLiteral("/nowhere/Song.mid"),
                                            QStringLiteral("Song"), *desktop, view);
             // The null anchor is what asks for the middle of the window.
             dialog->presentFrom(nullptr);
             return dialog;
         }},
    };
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    struct Place {
        const char* name;
        QRect window;  // its inside, on the desktop
        bool onScreen;
    };
    // The second window starts 120 to the left of the free area's right edge and is 560 wide, so
    // its middle lies 280 - 120 = 160 past that edge. Down the screen it is 210 - 90 = 120 past
    // the bottom. Plain centring would put the new window's middle off the screen, so there the
    // test asks only that the frame stays inside.
    const Place places[] = {
        {"on the screen", QRect(free.left() + 60, free.top() + 40, 560, 420), true},
        {"mostly past the screen's corner", QRect(free.right() - 120, free.bottom() - 90, 560, 420),
         false},
    };
    for (const Place& place : places) {
        for (const Presenter& presenter : presenters) {
            SCOPED_TRACE(std::string(presenter.name) + ", " + place.name);
            QWidget window;
            window.setGeometry(place.window);
            // The view that asks is deep inside, away from the window's corner.
            auto* panel = new QWidget(&window);
            // Together with the offsets below, the view's middle is at 300 + 40 + 50 = 390 across
            // and 200 + 50 + 50 = 300 down, while the window's is near 280 and 210. Centring on
            // the view, or using its position without mapping it, would miss by far more than the
            // one pixel allowed.
            panel->setGeometry(300, 200, 200, 200);
            auto* view = new QWidget(panel);
            view->setGeometry(40, 50, 100, 100);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

            QWidget* shown = presenter.present(view);
            ASSERT_NE(shown, nullptr);
            // The frame's place and size can be settled by the desktop only as the window appears,
            // so they are read after the exposure.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
            const QRect frame = shown->frameGeometry();
            if (place.onScreen) {
                // One pixel of slack is for whole-number rounding: an even and an odd size cannot
                // share an exact centre.
                EXPECT_LE((frame.center() - window.frameGeometry().center()).manhattanLength(), 1)
                    << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                    << frame.height();
            } else {
                EXPECT_TRUE(free.contains(frame))
                    << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                    << frame.height() << ", the screen's free area ends at " << free.right() << ","
                    << free.bottom();
            }
            // Closed and flushed within the pass, so the next presenter does not start with this
            // window still open.
            shown->close();
            test::flushDeletes();
        }
    }
}

}  // namespace
}  // namespace ui::platform
