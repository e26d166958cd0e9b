/*
 * Opens the four chord libraries over a started main window by three routes: the song screen's
 * help sheet, the player tray's chord page, and a direct call to the window's chord browsers. The
 * first two routes click real widgets and end in expectShown, which checks the library's title and
 * closes its sheet again, so each round begins with none open. Opening, animating and closing
 * finish on later turns of the event loop, so the tests spin until a state holds before they go
 * on. The last test also checks the sheet's parent, the piano hands signal and the replacing of
 * one library by another.
 */
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/chord_browsers.h"
#include "app/main_window.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "started_window.h"
#include "styles/style_catalog.h"
#include "ui/chords/chord_browser_screen.h"
#include "ui/chords/piano_chords_carousel_vc.h"
#include "ui/more/settings_routines.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/tray_chord_page.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

// The window started on a home of its own, as the program starts, then each chord
// library opened over it.
class ChordBrowsersWindow : public test::StartedWindow {
protected:
    void SetUp() override { startWindow(QSize(1100, 900)); }

    ui::song::SongViewController& screen() const { return *window.songScreen(); }
    // The shown library's screen once its sheet stands, with its first alternatives.
    ui::chords::ChordBrowserScreen* shownScreen() const {
        // Null while no sheet is open, which lets expectShown poll this until the library appears.
        ui::platform::FormSheet* sheet = window.chordBrowsers()->sheet();
        return sheet ? sheet->findChild<ui::chords::ChordBrowserScreen*>() : nullptr;
    }
    // Waits for the picker and at least one carousel item, checks the title, then closes the sheet
    // with Done. It returns only once the sheet is destroyed, so a caller can open the next
    // library straight away.
    void expectShown(const char* title) {
        ASSERT_TRUE(test::spinUntil([&] {
            return shownScreen() != nullptr && shownScreen()->chordPicker().isVisible() &&
                   shownScreen()->carousel().numberOfItems() > 0;
        }));
        EXPECT_EQ(shownScreen()->title(), QString(title));
        // A QPointer becomes null when the sheet is deleted, which is what the wait below looks
        // for; a plain pointer would be left dangling.
        QPointer<ui::platform::FormSheet> sheet = window.chordBrowsers()->sheet();
        sheet->doneAction().trigger();
        ASSERT_TRUE(test::spinUntil([&] { return sheet.isNull(); }));
    }
};

// The song screen's help button, its sheet and one of its four library items, as a user
// opens each library.
TEST_F(ChordBrowsersWindow, TheHelpSheetOpensEachLibrary) {
    QToolButton* help = nullptr;
    // The button is recognised by the action it carries, not by a name, and it must be visible
    // because the test clicks it with the mouse.
    for (QToolButton* button : window.findChildren<QToolButton*>()) {
        if (button->defaultAction() == screen().helpAction() && button->isVisible()) {
            help = button;
        }
    }
    ASSERT_NE(help, nullptr) << "the song screen's bar shows Help";
    const std::pair<const char*, const char*> items[] = {
        {"Guitar Chord Library", "Guitar chords"},
        {"Piano Chord Library", "Piano chords"},
        {"Ukulele Chord Library", "Ukulele chords"},
        {"Chord Scales Library", "Chord Scales"},
    };
    for (const auto& [item, title] : items) {
        SCOPED_TRACE(item);
        QTest::mouseClick(help, Qt::LeftButton);
        ui::song::SongMenus& menus = screen().menus();
        // The click only starts the opening: the sheet, its menu and the menu's visibility are
        // checked in that order, so no null pointer is followed while they are still to come.
        ASSERT_TRUE(test::spinUntil([&] {
            return menus.actionSheet() != nullptr && menus.actionSheet()->menu() != nullptr &&
                   menus.actionSheet()->menu()->isVisible();
        }));
        ui::platform::ActionSheet& sheet = *menus.actionSheet();
        // Stays -1 when no item has the title, and the assertion after the loop then stops the
        // test before the index is used.
        int index = -1;
        for (int i = 0; i < sheet.itemCount(); ++i) {
            if (sheet.itemTitle(i) == QString(item)) {
                index = i;
            }
        }
        ASSERT_GE(index, 0);
        QMenu* menu = sheet.menu();
        // The item is clicked at its centre, in the menu's own coordinates, so the choice goes
        // through the menu's mouse handling as a user's would.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(sheet.menuAction(index)).center());
        // Carries out deletions already posted with deleteLater now, before the wait for the
        // library begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        expectShown(title);
    }
}

// The tray's chord page: the library button opens the library of the chosen strip.
TEST_F(ChordBrowsersWindow, TheTraysChordPageOpensTheChosenLibrary) {
    ui::player::PlayerControls& bar = *screen().playerControls();
    QTest::mouseClick(bar.button(ui::player::TrayPage::ChordDiagrams), Qt::LeftButton);
    ui::player::PlayerGlassTray* tray = nullptr;
    // The tray is fetched anew on each pass, and the wait lasts until it is visible, on the chord
    // page and no longer animating, so later clicks meet settled widgets.
    ASSERT_TRUE(test::spinUntil([&] {
        tray = screen().playback().playerGlassTray();
        return tray->trayIsVisible() &&
               tray->currentConfiguration() == ui::player::TrayPage::ChordDiagrams &&
               !tray->isAnimatingConfiguration();
    }));
    // Pairs each selector segment with the title of the library it must open, for example segment
    // 2 with "Ukulele chords".
    const std::pair<int, const char*> choices[] = {
        {0, "Guitar chords"}, {1, "Piano chords"}, {2, "Ukulele chords"}, {3, "Chord Scales"}};
    for (const auto& [segment, title] : choices) {
        SCOPED_TRACE(title);
        tray->chordPage().chordDiagramSelector()->segment(segment)->click();
        // The library button is waited for after each change of segment, since a click needs it on
        // screen.
        ASSERT_TRUE(
            test::spinUntil([&] { return tray->chordPage().chordLibraryButton()->isVisible(); }));
        QTest::mouseClick(tray->chordPage().chordLibraryButton(), Qt::LeftButton);
        expectShown(title);
    }
}

TEST_F(ChordBrowsersWindow, EachLibraryOpensInASheetOverTheWindow) {
    ASSERT_NE(window.chordBrowsers(), nullptr);
    struct Case {
        ui::player::ChordLibrary library;
        const char* title;
    };
    for (const Case& c : {Case{ui::player::ChordLibrary::Guitar, "Guitar chords"},
                          Case{ui::player::ChordLibrary::Piano, "Piano chords"},
                          Case{ui::player::ChordLibrary::Ukulele, "Ukulele chords"},
                          Case{ui::player::ChordLibrary::ChordScales, "Chord Scales"}}) {
        SCOPED_TRACE(c.title);
        const ui::chords::PresentedChordLibrary shown = window.chordBrowsers()->present(c.library);
        ASSERT_NE(shown.sheet, nullptr);
        // The sheet handed back must be the one the browsers report as open, as expectShown relies
        // on that accessor.
        EXPECT_EQ(window.chordBrowsers()->sheet(), shown.sheet);
        EXPECT_EQ(shown.sheet->parentWidget(), &window);
        ASSERT_TRUE(test::spinUntil([&] { return shown.screen->chordPicker().isVisible(); }));
        EXPECT_EQ(shown.screen->title(), QString(c.title));
        ASSERT_TRUE(test::spinUntil([&] { return shown.screen->carousel().numberOfItems() > 0; }));
        // Done closes it.
        QPointer<ui::platform::FormSheet> sheet = shown.sheet;
        sheet->doneAction().trigger();
        ASSERT_TRUE(test::spinUntil([&] { return sheet.isNull(); }));
    }
    // The piano library's hands switch is told on.
    QSignalSpy hands(window.chordBrowsers(), &ChordBrowsers::pianoHandsChanged);
    const ui::chords::PresentedChordLibrary piano =
        window.chordBrowsers()->present(ui::player::ChordLibrary::Piano);
    // The cast gives null if the piano library were shown by another class, and the next assertion
    // then ends the test before its hands switch is used.
    auto* screen = qobject_cast<ui::chords::PianoChordsCarouselVC*>(piano.screen);
    ASSERT_NE(screen, nullptr);
    screen->segmentedControl().segment(1)->click();
    // The spy was in place before the library opened, so a count of one also shows that opening it
    // sent no signal.
    EXPECT_EQ(hands.count(), 1);
    // Opening another closes the first.
    QPointer<ui::platform::FormSheet> first = piano.sheet;
    window.chordBrowsers()->present(ui::player::ChordLibrary::Guitar);
    // The first sheet gets no Done here: presenting the guitar library alone must destroy it.
    ASSERT_TRUE(test::spinUntil([&] { return first.isNull(); }));
}

}  // namespace
}  // namespace app
