#include <QAccessible>
#include <QToolButton>

#include <QTest>
#include "song_screen_fixture.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/player_controls.h"

#include "ui/song/count_in_view.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_paging.h"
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

namespace song_screen_test {
namespace {

// The panel's dots for each beat of a two-bar and a one-bar count-in in 4/4.
TEST(CountInDots, TwoBarsFillTheFirstRowThenTheSecondAndOneBarOneRow) {
    struct Case {
        QString label;
        int beats;
        QList<bool> lit;  // row by row
    };
    const QList<Case> cases = {
        {"1-1", 8, {true, false, false, false, false, false, false, false}},
        {"1-4", 8, {true, true, true, true, false, false, false, false}},
        {"2-1", 8, {true, true, true, true, true, false, false, false}},
        {"*2-4", 8, {true, true, true, true, true, true, true, true}},
        {"1", 4, {true, false, false, false}},
        {"3", 4, {true, true, true, false}},
        {"*4", 4, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        const QList<ui::song::CountInDot> dots = ui::song::countInDots(240, 140, c.label, c.beats);
        QList<bool> lit;
        for (const ui::song::CountInDot& dot : dots) {
            lit.append(dot.on);
            EXPECT_EQ(dot.frame.size(), QSizeF(36, 36));
        }
        EXPECT_EQ(lit, c.lit);
    }
    // A row is centred; the second row stands 54 points below the first.
    const QList<ui::song::CountInDot> two = ui::song::countInDots(240, 140, "1-1", 8);
    EXPECT_DOUBLE_EQ(two[0].frame.left() + two[3].frame.right(), 240);
    EXPECT_DOUBLE_EQ(two[4].frame.top() - two[0].frame.top(), 54);
    EXPECT_TRUE(ui::song::countInDots(240, 140, "", 8).isEmpty());
}

// displaySong's rules: the song already shown stays, an edited one shows, none blanks,
// and nothing changes while the band is being generated.
TEST_F(SongScreenFixture, DisplaySongShowsChangesBlanksAndRefusesWhileGenerating) {
    open(0);
    ASSERT_EQ(screen->song().title, "Alpha");
    QSignalSpy shown(screen, &ui::song::SongViewController::songShown);
    EXPECT_TRUE(screen->displaySong(song(0)));
    EXPECT_EQ(shown.size(), 0) << "the same song is not shown again";

    model::Song edited = song(0);
    edited.chordProgression = "[T44C^7 |F^7 |G7 |C^7 Z";
    EXPECT_TRUE(screen->displaySong(edited));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(screen->songView()->song().chordProgression, edited.chordProgression);

    EXPECT_TRUE(screen->displaySong(std::nullopt));
    EXPECT_TRUE(screen->song().title.isEmpty());
    EXPECT_FALSE(screen->shownSong().has_value());

    open(1);
    screen->playback().playButtonPressed();
    ASSERT_TRUE(player().isGenerating());
    EXPECT_FALSE(screen->displaySong(song(2)));
    EXPECT_FALSE(screen->displaySong(std::nullopt));
    EXPECT_FALSE(screen->showSongFromList(song(2), &list, {}));
    EXPECT_EQ(screen->song().title, "Bravo");
    startSounding();
    EXPECT_TRUE(player().isPlaying());
    EXPECT_TRUE(screen->displaySong(song(2)));
    EXPECT_EQ(screen->song().title, "Charlie");
    EXPECT_FALSE(player().isPlaying()) << "a new song stops the band";
}

// A blanked screen (after Erase, or the shown playlist deleted) kept the last song's
// style, tempo and repeats on the control bar, and a press of Play there said nothing.
TEST_F(SongScreenFixture, ABlankScreenShowsNoOldSettingsAndAnswersPlay) {
    open(0);
    ui::player::PlayerControls& controls = *screen->playerControls();
    using ui::player::TrayPage;
    ASSERT_FALSE(controls.button(TrayPage::Style)->text().isEmpty());
    ASSERT_TRUE(screen->displaySong(std::nullopt));
    for (const TrayPage page : {TrayPage::Style, TrayPage::Tempo, TrayPage::Repeats}) {
        EXPECT_EQ(controls.button(page)->text(), QString()) << int(page);
    }
    QTest::mouseClick(controls.playButton(), Qt::LeftButton);
    const ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.status(), "No song is shown. Choose one in the lists to play it.");
    open(1);
    EXPECT_FALSE(controls.button(TrayPage::Style)->text().isEmpty());
}

}  // namespace
}  // namespace song_screen_test

namespace song_screen_test {
namespace {

// With pedal input on and the first launch's pedal commands, pedal 3 (Left) turns to the next song
// with a short slide; while the band plays it does nothing, and pedal 2 (PgDown) stops the band.
TEST_F(SongScreenFixture, PedalKeysTurnThePageOnlyWhileNothingPlays) {
    defaults.setBool("AirTurnEnabled", true);
    defaults.setString("AIRTURN_PEDAL_2", "__STOP__");
    defaults.setString("AIRTURN_PEDAL_3", "NEXT");
    open(0);
    QTest::keyClick(screen->songView(), Qt::Key_Left);
    EXPECT_TRUE(screen->paging().isSliding());
    clock.advance(ui::song::SongPaging::kSlideMs + 50);
    EXPECT_FALSE(screen->paging().isSliding());
    EXPECT_EQ(screen->song().title, "Bravo");
    EXPECT_EQ(screen->songView()->song().title, "Bravo");

    screen->playback().playButtonPressed();
    startSounding();
    ASSERT_TRUE(player().isPlaying());
    QTest::keyClick(screen->songView(), Qt::Key_Left);
    EXPECT_FALSE(screen->paging().isSliding());
    EXPECT_EQ(screen->song().title, "Bravo");
    QTest::keyClick(screen->songView(), Qt::Key_PageDown);
    EXPECT_FALSE(player().isPlaying());
}

}  // namespace
}  // namespace song_screen_test
