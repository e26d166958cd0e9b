#include <QAccessible>
#include <QToolButton>

#include "song_screen_fixture.h"
#include "ui/platform/navigation_bar.h"
#include "ui/player/player_controls.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

QToolButton* barButton(ui::platform::NavigationController& stack, const QString& name) {
    for (QToolButton* button : stack.navigationBar().findChildren<QToolButton*>()) {
        if (button->accessibleName() == name && button->isVisible()) {
            return button;
        }
    }
    return nullptr;
}

// The navigation bar's buttons, as a screen reader names them, each reaching its handler.
TEST_F(SongScreenFixture, TheBarButtonsCarryTheirNamesAndOpenTheirScreens) {
    open(0);
    QCoreApplication::processEvents();  // the bar shows its new buttons
    QSignalSpy settings(screen, &ui::song::SongViewController::chartSettingsRequested);
    QSignalSpy edit(screen, &ui::song::SongViewController::editMenuRequested);
    QSignalSpy share(screen, &ui::song::SongViewController::shareMenuRequested);
    for (const QString name : {"Share", "Editor", "Chord Chart Settings", "Help", "Full Screen"}) {
        QToolButton* button = barButton(*stack, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), name);
    }
    barButton(*stack, "Chord Chart Settings")->click();
    barButton(*stack, "Editor")->click();
    barButton(*stack, "Share")->click();
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(edit.size(), 1);
    EXPECT_EQ(share.size(), 1);
}

}  // namespace
}  // namespace song_screen_test
