#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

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
#include "ui/platform/form_sheet.h"

namespace app {
namespace {

// The window started on a home of its own, as the program starts, then each chord
// library opened over it.
class ChordBrowsersWindow : public test::StartedWindow {
protected:
    void SetUp() override { startWindow(QSize(1100, 900)); }
};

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
    auto* screen = qobject_cast<ui::chords::PianoChordsCarouselVC*>(piano.screen);
    ASSERT_NE(screen, nullptr);
    screen->segmentedControl().segment(1)->click();
    EXPECT_EQ(hands.count(), 1);
    // Opening another closes the first.
    QPointer<ui::platform::FormSheet> first = piano.sheet;
    window.chordBrowsers()->present(ui::player::ChordLibrary::Guitar);
    ASSERT_TRUE(test::spinUntil([&] { return first.isNull(); }));
}

}  // namespace
}  // namespace app
