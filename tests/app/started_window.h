#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "styles/style_catalog.h"
#include "ui/more/settings_routines.h"

namespace app::test {

// The window started on a home of its own, as the program starts it: the start-up
// load on its thread, then the tabs and the song screen. The window tests of each
// screen build on it.
class StartedWindow : public ::testing::Test {
protected:
    // Shows the window at `size` and returns once start-up is done.
    void startWindow(QSize size) {
        ASSERT_TRUE(home.isValid());
        window.setLaunchScreenHandler([](LaunchScreen) {});
        window.resize(size);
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
                                  [this] { window.showLibrary(*book, defaults, audio); }});
        load->start();
        ASSERT_TRUE(spinUntil([&] { return window.startupIsDone(); }));
        QCoreApplication::processEvents();
    }

    QTemporaryDir home;
    QString documents = home.filePath("Documents");
    foundation::Defaults defaults{home.filePath("Settings/defaults.plist")};
    // The program's own first-launch settings (its page colour), without its pedal switch.
    ui::more::SettingsEnvironment settings{ui::more::standardSettingsEnvironment().defaultColors,
                                           &styles::builtinStyles(), model::stylesCatalogue(),
                                           [] {}};
    // The audio layer the song screen's player plays through; unset: none.
    MainWindow::AudioSource audio;
    std::unique_ptr<library::SongBook> book;
    std::unique_ptr<StartupLoad> load;
    MainWindow window;
};

}  // namespace app::test
