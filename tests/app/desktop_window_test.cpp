// The window as a desktop window: full screen (the song screen's button and "Default to
// Full Screen" give the chart the whole window, the lists and the controls gone and the
// window full screen; Escape or the button gives the window back as it was), and the
// band in the background as "Background Audio" says.
#include <QTest>
#include <QToolButton>

#include "audio/audio_kit.h"
#include "audio/audio_test_support.h"
#include "foundation/clock.h"
#include "library/save_scheduler.h"
#include "player/player.h"
#include "started_window.h"
#include "ui/platform/split_view_controller.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/player/player_controls.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/player_glass_tray.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view.h"

namespace app {
namespace {

// The window's player and delays run on these until the window has gone, after the
// fixture's own members.
foundation::ManualClock& windowClock() {
    static foundation::ManualClock clock;
    return clock;
}

audio::AudioKit& windowKit() {
    static audio::AudioKit kit{audio_test::headlessKit()};
    return kit;
}

class DesktopWindow : public test::StartedWindow {
protected:
    void SetUp() override {
        window.setClock(clock);
        audio = [] { return &windowKit(); };
        startWindow(QSize(1100, 800));
    }

    ui::song::SongViewController& screen() const { return *window.songScreen(); }

    QToolButton* barButton(const QString& name) const {
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            if (button->accessibleName() == name && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }

    void press(const QString& name) {
        QToolButton* button = barButton(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The chart has the whole window: no lists beside it, no controls under it.
    void expectWholeWindow(bool whole) {
        SCOPED_TRACE(whole ? "full screen" : "not full screen");
        const auto songBox = [&] {
            return QRect(screen().mapTo(&window, QPoint(0, 0)), screen().size());
        };
        // The splitter lays its sides out on the next turns of the event loop.
        const bool laidOut = test::spinUntil([&] {
            const QRect song = songBox();
            return (song.left() == 0 && song.width() == window.width()) == whole;
        });
        EXPECT_EQ(window.splitView()->lists()->isVisible(), !whole);
        EXPECT_EQ(bool(window.windowState() & Qt::WindowFullScreen), whole);
        EXPECT_EQ(screen().playerControls()->isVisible(), !whole);
        EXPECT_EQ(screen().isFullScreen(), whole);
        const QRect song = songBox();
        EXPECT_TRUE(laidOut) << song.x() << "," << song.y() << " " << song.width() << "x"
                             << song.height() << " in " << window.width();
        EXPECT_NE(barButton(whole ? "Exit Full Screen" : "Full Screen"), nullptr);
    }

    foundation::ManualClock& clock = windowClock();
};

TEST_F(DesktopWindow, TheButtonGivesTheChartTheWholeWindowAndEscapeOrTheButtonLeaves) {
    ASSERT_NO_FATAL_FAILURE(expectWholeWindow(false));
    ASSERT_NO_FATAL_FAILURE(press("Full Screen"));
    ASSERT_NO_FATAL_FAILURE(expectWholeWindow(true));
    // Escape on the chart, which does not use it itself.
    QTest::keyClick(screen().songView(), Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(expectWholeWindow(false));

    ASSERT_NO_FATAL_FAILURE(press("Full Screen"));
    ASSERT_NO_FATAL_FAILURE(press("Exit Full Screen"));
    ASSERT_NO_FATAL_FAILURE(expectWholeWindow(false));

    // Lists the user had hidden stay hidden after full screen; Escape without full
    // screen changes nothing.
    window.splitView()->setListsHidden(true);
    ASSERT_NO_FATAL_FAILURE(press("Full Screen"));
    QTest::keyClick(screen().songView(), Qt::Key_Escape);
    EXPECT_TRUE(window.splitView()->listsHidden());
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(screen().songView(), Qt::Key_Escape);
    EXPECT_TRUE(window.splitView()->listsHidden());
    EXPECT_TRUE(screen().playerControls()->isVisible());
}

// With "Default to Full Screen" on, the play press that starts the band gives the chart
// the whole window; a click on the chart shows the controls again without leaving it.
TEST_F(DesktopWindow, DefaultToFullScreenTakesTheWholeWindowWhenPlaybackStarts) {
    defaults.setBool(QStringLiteral("DEFAULT_IPAD_TO_FULL_SCREEN"), true);
    QTest::mouseClick(screen().playerControls()->playButton(), Qt::LeftButton);
    clock.advance(100);  // the generation
    ASSERT_TRUE(screen().playback().player()->isPlaying());
    ASSERT_NO_FATAL_FAILURE(expectWholeWindow(true));
    screen().showControls();
    EXPECT_TRUE(screen().playerControls()->isVisible());
    EXPECT_TRUE(screen().isFullScreen());
    EXPECT_FALSE(window.splitView()->lists()->isVisible());
    screen().stopPlayback();
    clock.advance(200);
    QTest::keyClick(screen().songView(), Qt::Key_Escape);
    EXPECT_TRUE(window.splitView()->lists()->isVisible());
}

// A recording keeps the control bar, so that its Stop can end the take: "Default to
// Full Screen" took it away as the take started, and so did a click on the chart or a
// Full Screen the user was in.
class DesktopWindowRecording : public DesktopWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(DesktopWindowRecording, KeepsTheControlBarInReach) {
    defaults.setBool(QStringLiteral("DEFAULT_IPAD_TO_FULL_SCREEN"), true);
    if (GetParam()) {
        ASSERT_NO_FATAL_FAILURE(press("Full Screen"));
        ASSERT_FALSE(screen().playerControls()->isVisible());
    }
    screen().playback().instantiatePlayer();
    ::player::Player* player = screen().playback().player();
    ASSERT_NE(player, nullptr);
    player->playback().setIsRecording(true);  // as the recording dialog's Start does
    screen().playback().playButtonPressed();
    clock.advance(100);  // the generation
    EXPECT_TRUE(screen().playerControls()->isVisible());
    EXPECT_TRUE(screen().playerControls()->stopButton()->isVisible());
    const QPoint middle = screen().songView()->rect().center();
    QTest::mouseClick(screen().songView(), Qt::LeftButton, {}, middle);
    clock.advance(1000);
    EXPECT_TRUE(screen().playerControls()->isVisible());
    screen().stopPlayback();  // ends the take
    clock.advance(200);
    EXPECT_FALSE(player->playback().isRecording());
}

INSTANTIATE_TEST_SUITE_P(Start, DesktopWindowRecording, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InFullScreen" : "WithDefaultToFullScreen";
                         });

// Showing songs, and the tempo page with each song's values, stores no per-song setting
// (each would be a change of the library and a save): only the user's choice does.
TEST_F(DesktopWindow, ShowingSongsStoresNoSettingUntilTheUserChoosesOne) {
    const QString tempoKey = QStringLiteral("ZVB_PLAYER_PERSISTENCE_TEMPO");
    const QStringList main = book->mainLibrary();
    ASSERT_GE(main.size(), 2);
    const auto stored = [&](const QString& title) {
        return book->playerSetting(tempoKey, title, QString());
    };
    const QString first = screen().song().title;
    EXPECT_EQ(stored(first), std::nullopt);
    QAbstractButton* tempo = screen().playerControls()->button(ui::player::TrayPage::Tempo);
    ASSERT_NE(tempo, nullptr);
    QTest::mouseClick(tempo, Qt::LeftButton);  // the tray opens on the tempo page
    clock.advance(1000);
    ui::player::PlayerGlassTray* tray = screen().playback().trayIfMade();
    ASSERT_NE(tray, nullptr);
    ASSERT_TRUE(tray->trayIsVisible());
    const QString second = main.at(main.at(0) == first ? 1 : 0);
    screen().showSongFromList(book->song(second).value(), nullptr, {});
    clock.advance(1000);
    EXPECT_EQ(stored(first), std::nullopt);
    EXPECT_EQ(stored(second), std::nullopt);

    const int shown = tray->tempo();
    QTest::mouseClick(screen().playerControls()->button(ui::player::TrayPage::Tempo),
                      Qt::LeftButton);
    clock.advance(1000);
    ASSERT_TRUE(tray->trayIsVisible());
    QTest::mouseClick(tray->plusButton(), Qt::LeftButton);
    EXPECT_EQ(stored(second), QString::number(std::min(shown + 1, 360)));
    EXPECT_EQ(stored(first), std::nullopt);
}

// A quit in full screen keeps the window and the split as they were before it, so the
// next start shows the lists.
TEST_F(DesktopWindow, AQuitInFullScreenKeepsThePlacementFromBefore) {
    ASSERT_NO_FATAL_FAILURE(press("Full Screen"));
    window.savePlacement(defaults);
    MainWindow again;
    again.restorePlacement(defaults);
    again.showLibrary(*book, defaults, {});
    EXPECT_FALSE(again.splitView()->listsHidden());
    EXPECT_FALSE(again.windowState() & Qt::WindowFullScreen);
}

// The next start shows the song and the tab of the last quit; a song that went to the
// trash meanwhile gives way to the first song.
TEST_F(DesktopWindow, TheNextStartShowsTheSongAndTheTabOfTheLastQuit) {
    const QStringList main = book->mainLibrary();
    ASSERT_GE(main.size(), 3);
    screen().showSongFromList(book->song(main.at(2)).value(), nullptr, {});
    window.tabBarController()->select(ui::platform::MainTab::Playlists);
    window.savePlacement(defaults);
    {
        MainWindow again;
        again.restorePlacement(defaults);
        again.showLibrary(*book, defaults, {});
        EXPECT_EQ(again.songScreen()->song().title, main.at(2));
        EXPECT_EQ(again.tabBarController()->selectedIndex(),
                  static_cast<int>(ui::platform::MainTab::Playlists));
    }
    ASSERT_TRUE(book->trashSong(main.at(2)));
    MainWindow afterTrash;
    afterTrash.restorePlacement(defaults);
    afterTrash.showLibrary(*book, defaults, {});
    EXPECT_EQ(afterTrash.songScreen()->song().title, book->mainLibrary().first());
}

// "Background Audio" on (the first launch's value): the band plays on while another
// program has the focus or the window is minimised. Off: it stops there, and plays on
// while the window has the focus.
TEST_F(DesktopWindow, WithBackgroundAudioOffTheBandStopsWhenTheWindowGoesToTheBackground) {
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("PREFS_BACKGROUND_AUDIO")));
    struct Case {
        bool backgroundAudio;
        Qt::ApplicationState state;
        bool playsOn;
    };
    const Case cases[] = {
        {true, Qt::ApplicationInactive, true}, {true, Qt::ApplicationHidden, true},
        {false, Qt::ApplicationActive, true},  {false, Qt::ApplicationInactive, false},
        {false, Qt::ApplicationHidden, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.backgroundAudio << " " << int(c.state));
        defaults.setBool(QStringLiteral("PREFS_BACKGROUND_AUDIO"), c.backgroundAudio);
        ::player::Player& player = *screen().playback().player();
        if (!player.isPlaying()) {
            QTest::mouseClick(screen().playerControls()->playButton(), Qt::LeftButton);
            clock.advance(100);  // the generation
            ASSERT_TRUE(player.isPlaying());
        }
        // The band sounds: its generation is done.
        ASSERT_TRUE(test::spinUntil([&] {
            clock.advance(10);
            return !player.isGenerating();
        }));
        ASSERT_TRUE(player.isPlaying());
        screen().applicationStateChanged(c.state);
        clock.advance(200);
        QCoreApplication::processEvents();
        EXPECT_EQ(player.isPlaying(), c.playsOn);
    }
}

}  // namespace
}  // namespace app
