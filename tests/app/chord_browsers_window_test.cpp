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
#include "styles/style_catalog.h"
#include "ui/chords/chord_browser_screen.h"
#include "ui/chords/piano_chords_carousel_vc.h"
#include "ui/more/settings_routines.h"
#include "ui/platform/form_sheet.h"

namespace app {
namespace {

// The window started on a home of its own, as the program starts, then each chord
// library opened over it.
class ChordBrowsersWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        window.setLaunchScreenHandler([](LaunchScreen) {});
        window.resize(1100, 900);
        window.show();
        load = std::make_unique<StartupLoad>(
            [this](const StartupLoad::Progress& report) {
                setupEverything(defaults, documents, settings, [&] {
                    library::SongBook::Options options;
                    options.loadProgress = report;
                    book = std::make_unique<library::SongBook>(defaults, documents,
                                                               std::move(options));
                });
            },
            StartupLoad::Handlers{[this](double fraction) { window.setStartupProgress(fraction); },
                                  [this] { window.showLibrary(*book, defaults, {}); }});
        load->start();
        ASSERT_TRUE(test::spinUntil([&] { return window.startupIsDone(); }));
        QCoreApplication::processEvents();
    }

    QTemporaryDir home;
    QString documents = home.filePath("Documents");
    foundation::Defaults defaults{home.filePath("Settings/defaults.plist")};
    ui::more::SettingsEnvironment settings{"color-0.5 0.5 0.5 1", &styles::builtinStyles(),
                                           model::stylesCatalogue(), [] {}};
    std::unique_ptr<library::SongBook> book;
    std::unique_ptr<StartupLoad> load;
    MainWindow window;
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
