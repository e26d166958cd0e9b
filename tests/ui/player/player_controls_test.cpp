/*
 * Drives the player's control bar with simulated mouse events, posted notifications and a clock
 * moved by hand, then checks what its labels, buttons, indicators and accessibility data report.
 * Playing time and chorus marks go in through the world's notification center. Presses come out as
 * signals, which the fake host records in plain vectors and counters. Pulses, blinking and delayed
 * deselection move on when a test calls world.advance(), so no test sleeps. The fixture connects
 * bar and host before a test body runs, so a press made in the body is recorded.
 */
#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "audio/audio_notifications.h"
#include "foundation/localization.h"
#include "player/player_notifications.h"
#include "player_world.h"
#include "ui/player/control_bar_button.h"
#include "ui/player/playback_progress_view.h"
#include "ui/player/player_controls.h"

namespace ui::player {
namespace {

using testing::PlayerWorld;

// The order of the members matters: the bar is built from the world's host and services, so the
// world has to come first, and it is destroyed after the bar. Swapping them would hand the bar
// objects that do not exist yet.
struct ControlBar : ::testing::Test {
    PlayerWorld world;
    PlayerControls bar{world.host, world.services()};

    ControlBar() { world.host.listen(bar); }

    // The cast is unchecked, so this must be called with a page whose button really is a
    // ControlBarButton. It gives tests the glow and the image opacity, which a plain button does
    // not offer.
    ControlBarButton& settingButton(TrayPage page) {
        return *static_cast<ControlBarButton*>(bar.button(page));
    }
    // Both times are in milliseconds and are sent as qulonglong. Tests read the labels straight
    // after the call, so they rely on the center delivering within post().
    void postTime(qulonglong elapsed, qulonglong total) {
        world.center.post(::player::kMidiPlayerNotification, nullptr,
                          {{::player::kElapsedKey, elapsed}, {::player::kTotalKey, total}});
    }
    void postChorus(const QString& text) {
        world.center.post(::player::kChorusMarkNotification, nullptr,
                          {{::player::kChorusTextKey, text}});
    }
};

TEST_F(ControlBar, TheEnginesPlayingTimeFillsTheLabelsAndTheProgressLine) {
    // Both texts are cut to whole seconds, each from its own milliseconds. With 61'999 of 124'000,
    // the elapsed time gives 61 s, "01:01", and the 62'001 left give 62 s, "-01:02"; subtracting
    // the shown 61 from 124 would give 63 s instead. Minutes do not roll over into hours, so
    // 3'600'000 shows as 60:00.
    struct Case {
        qulonglong elapsed, total;
        const char* shown;
        const char* remaining;
        // The share of the song played, except that a song at its very start is expected at 0.01
        // and not at 0. The middle case is 61'999 / 124'000 = 0.499992, which the 1e-4 tolerance
        // below accepts as 0.5.
        float progress;
    };
    for (const Case& c :
         {Case{0, 90'000, "00:00", "-01:30", 0.01f}, Case{61'999, 124'000, "01:01", "-01:02", 0.5f},
          Case{0, 3'600'000, "00:00", "-60:00", 0.01f}}) {
        SCOPED_TRACE(c.shown);
        postTime(c.elapsed, c.total);
        EXPECT_EQ(bar.elapsedTimeLabel()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(bar.remainingTimeLabel()->text(), QString::fromLatin1(c.remaining));
        // The whole text fits: the minus sign was cut off.
        for (const QLabel* label : {bar.elapsedTimeLabel(), bar.remainingTimeLabel()}) {
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
            EXPECT_TRUE(bar.rect().contains(label->geometry()));
        }
        EXPECT_NEAR(bar.progressView()->progress(), c.progress, 1e-4);
    }
    // Stopped differs from playing at time zero: the text goes empty instead of "00:00" and the
    // progress is exactly 0 instead of 0.01.
    bar.setStopped();
    EXPECT_TRUE(bar.elapsedTimeLabel()->text().isEmpty());
    EXPECT_EQ(bar.progressView()->progress(), 0.0f);
}

TEST_F(ControlBar, OnlyTheExactLoopSignDisablesRepeatsUntilTheStop) {
    bar.setChorusesButtonLabel(QStringLiteral("3"));
    // The third text contains the loop sign but is not equal to it, so a search for the sign
    // inside the text would wrongly disable the button here.
    for (const char* text : {"2/3", "Final", "+5 BPM \u21BA"}) {
        postChorus(QString::fromUtf8(text));
    }
    EXPECT_TRUE(settingButton(TrayPage::Repeats).isEnabled());
    // Posting the sign twice checks that a repeat does not lose the label to bring back: the
    // second one arrives when the button is already blank, yet the stop must still restore "3x".
    postChorus(QStringLiteral("\u21BA"));
    postChorus(QStringLiteral("\u21BA"));
    EXPECT_FALSE(settingButton(TrayPage::Repeats).isEnabled());
    EXPECT_TRUE(settingButton(TrayPage::Repeats).text().isEmpty());
    bar.setStopped();
    EXPECT_TRUE(settingButton(TrayPage::Repeats).isEnabled());
    EXPECT_EQ(settingButton(TrayPage::Repeats).text(), QStringLiteral("3x"));
}

TEST_F(ControlBar, LabelsAndTheirSpokenForms) {
    bar.setTempoButtonLabel(QStringLiteral("120"));
    EXPECT_EQ(settingButton(TrayPage::Tempo).text(), QStringLiteral("120"));
    EXPECT_TRUE(settingButton(TrayPage::Tempo).accessibleName().endsWith(QStringLiteral(". 120")));
    // The leading bullet is a marker and not part of the key: it switches the indicator on and is
    // dropped from the button's text. The spoken name must be the same with and without it, which
    // is why it is kept for comparison before the label is set again.
    bar.setTranspositionButtonLabel(QStringLiteral("\u2022Eb"));
    EXPECT_TRUE(bar.transpositionIndicator()->isVisibleTo(&bar));
    EXPECT_EQ(settingButton(TrayPage::Transposition).text(), QStringLiteral("Eb"));
    const QString spokenTransposed = settingButton(TrayPage::Transposition).accessibleName();
    bar.setTranspositionButtonLabel(QStringLiteral("Eb"));
    EXPECT_FALSE(bar.transpositionIndicator()->isVisibleTo(&bar));
    EXPECT_EQ(settingButton(TrayPage::Transposition).accessibleName(), spokenTransposed);

    // The expected strings are built from the same translations the bar uses, so the checks do not
    // depend on the language. A trailing "-" means minor and its absence major: "F#-" becomes "F.
    // ", the word for sharp, a blank, and the word for minor.
    const QString flat = foundation::tr(QStringLiteral("FLAT"));
    const QString sharp = foundation::tr(QStringLiteral("SHARP"));
    const QString major = foundation::tr(QStringLiteral("__MAJOR__"));
    const QString minor = foundation::tr(QStringLiteral("__MINOR__"));
    EXPECT_EQ(PlayerControls::voiceOverStringForKeySignature(QStringLiteral("123")),
              foundation::tr(QStringLiteral("__NUMBER_NOTATION__")));
    EXPECT_EQ(PlayerControls::voiceOverStringForKeySignature(QStringLiteral("C")),
              QStringLiteral("C. ") + major);
    EXPECT_EQ(PlayerControls::voiceOverStringForKeySignature(QStringLiteral("F#-")),
              QStringLiteral("F. %1 %2").arg(sharp, minor))
        << "one blank between the sign and the mode, as a screen reader spells it";
    EXPECT_EQ(PlayerControls::voiceOverStringForKeySignature(QStringLiteral("Bb")),
              QStringLiteral("B. %1 %2").arg(flat, major));
}

TEST_F(ControlBar, SettingButtonsOpenTheTrayThroughTheHost) {
    // Press and release are sent separately because the glow and the touch-down have to be seen
    // while the button is still held. A single mouseClick would skip that moment.
    QTest::mousePress(&settingButton(TrayPage::Tempo), Qt::LeftButton);
    ASSERT_EQ(world.host.touchDowns.size(), 1u);
    EXPECT_EQ(world.host.touchDowns[0], TrayPage::Tempo);
    EXPECT_TRUE(settingButton(TrayPage::Tempo).textGlow());
    QTest::mouseRelease(&settingButton(TrayPage::Tempo), Qt::LeftButton);
    ASSERT_EQ(world.host.touchUps.size(), 1u);
    EXPECT_EQ(world.host.touchUps[0], std::make_pair(TrayPage::Tempo, true))
        << "no tray in fast setting: a tap asks to hide";
    EXPECT_TRUE(settingButton(TrayPage::Tempo).isSelected());

    // The mixer reports a finished click through presses alone, so touchDowns keeps the one entry
    // from the tempo button. Selection moves from one setting button to the other.
    QTest::mouseClick(&settingButton(TrayPage::Mixer), Qt::LeftButton);
    EXPECT_EQ(world.host.touchDowns.size(), 1u) << "the mixer has no fast setting";
    ASSERT_EQ(world.host.presses.size(), 1u);
    EXPECT_EQ(world.host.presses[0], TrayPage::Mixer);
    EXPECT_FALSE(settingButton(TrayPage::Tempo).isSelected());
    EXPECT_TRUE(settingButton(TrayPage::Mixer).isSelected());

    // The release point lies above and to the left of the button. The count stays at the mixer's
    // one press, and the glow must still go off, or the button would stay lit after an abandoned
    // press.
    QTest::mousePress(&settingButton(TrayPage::Style), Qt::LeftButton);
    QTest::mouseRelease(&settingButton(TrayPage::Style), Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(world.host.presses.size(), 1u) << "a release outside is no press";
    EXPECT_FALSE(settingButton(TrayPage::Style).textGlow());
}

// A glowing title is still drawn, with its halo: the glow drew no title at all.
TEST_F(ControlBar, AGlowingTitleIsDrawnWithItsHalo) {
    bar.setTempoButtonLabel(QStringLiteral("120"));
    ControlBarButton& tempo = settingButton(TrayPage::Tempo);
    // Counts the pixels whose blue value is above 120. Converting to RGB32 first gives the image
    // one known format, whatever grab() returned.
    const auto lit = [&tempo] {
        const QImage image = tempo.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                pixels += qBlue(image.pixel(x, y)) > 120 ? 1 : 0;
            }
        }
        return pixels;
    };
    tempo.setTextGlow(false);
    const int plain = lit();
    // Without this floor, a title missing from the plain picture would give a count near zero, and
    // the comparison below could then pass on the halo alone.
    ASSERT_GT(plain, 30);
    tempo.setTextGlow(true);
    EXPECT_GT(lit(), plain) << "the title and its halo";
}

TEST_F(ControlBar, ABlankScreenIgnoresEveryButton) {
    // The title is cleared after the bar was built, so the bar has to ask the host at the time of
    // the press and cannot rely on an earlier answer. The loop takes a setting with a touch-down,
    // one without, and both transport buttons.
    world.host.title.clear();
    for (QAbstractButton* button : {bar.button(TrayPage::Tempo), bar.button(TrayPage::Mixer),
                                    bar.playButton(), bar.stopButton()}) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(world.host.touchDowns.empty());
    EXPECT_TRUE(world.host.presses.empty());
    EXPECT_TRUE(world.host.playRequests.empty());
    EXPECT_EQ(world.host.stops, 0);
}

// The bar only shows a stale sound; the player makes it again (a loop as the loop), which
// PlayerFixture.PlayMakesAStaleSoundAgainAndALoopStaysALoop holds.
TEST_F(ControlBar, AStaleSoundPulsesAndAPressIsAPlainPress) {
    // Asking twice must do no harm: one later stop still has to end the pulse completely.
    bar.setNeedsRegeneration(true);
    bar.setNeedsRegeneration(true);
    EXPECT_TRUE(bar.needsRegeneration());
    const auto& play = *static_cast<ControlBarButton*>(bar.playButton());
    world.advance(200);
    EXPECT_LT(play.imageOpacity(), 1.0) << "the play icon pulses";
    const QVariantMap loop{{QStringLiteral("LOOP_START"), 3}, {QStringLiteral("LOOP_END"), 6}};
    world.host.loop = loop;
    // The fake host answers the press by calling setStopped() on the bar from within the signal,
    // so the bar is already at rest when the checks below run.
    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    ASSERT_EQ(world.host.playRequests.size(), 1u);
    EXPECT_FALSE(world.host.playRequests[0].isValid()) << "the press is a plain press";
    EXPECT_FALSE(bar.needsRegeneration()) << "the player stopped: nothing pulses";
    EXPECT_DOUBLE_EQ(play.imageOpacity(), 1.0);
    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    ASSERT_EQ(world.host.playRequests.size(), 2u);
    EXPECT_FALSE(world.host.playRequests[1].isValid()) << "a plain press plays or pauses";
}

// The pulse shows on the image that is up: while the band plays that is the pause image.
TEST_F(ControlBar, TheRegenerationPulseShowsOnThePauseImageWhileTheBandPlays) {
    // The bar is never shown here, so it gets an explicit size of at least 400 by 100. The play
    // button needs an area that is not empty, or grab() would have nothing to compare.
    bar.resize(bar.sizeHint().expandedTo(QSize(400, 100)));
    bar.setPlaying();
    auto& play = *static_cast<ControlBarButton*>(bar.playButton());
    ASSERT_TRUE(play.isSelected());
    ASSERT_FALSE(play.size().isEmpty());
    const QImage steady = play.grab().toImage();
    bar.setNeedsRegeneration(true);
    world.advance(500);
    // Asserting the low opacity first makes the image comparison meaningful: near full opacity the
    // two pictures could match by chance of timing.
    ASSERT_LT(play.imageOpacity(), 0.7);
    EXPECT_NE(play.grab().toImage(), steady) << "the pause image pulses";
    // The clock does not move between this call and the last grab, so full opacity has to return
    // at once, not by a fade.
    bar.setNeedsRegeneration(false);
    EXPECT_EQ(play.grab().toImage(), steady);
}

TEST_F(ControlBar, TheRemoteToggleIsAPlayPress) {
    world.center.post(audio::kTogglePlayNotification);
    EXPECT_EQ(world.host.playRequests.size(), 1u);
}

TEST_F(ControlBar, StopClearsTheRegenerationAndStopsTheHost) {
    bar.setNeedsRegeneration(true);
    // The host's tray pointer is null in this test, which is the "no tray shown" case that the
    // hides counter checks.
    QTest::mouseClick(bar.stopButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.needsRegeneration());
    EXPECT_EQ(world.host.stops, 1);
    EXPECT_EQ(world.host.hides, 0) << "no tray shown: the controls stay";
}

TEST_F(ControlBar, PausingBlinksTheTimeLabelsEveryHalfSecond) {
    // The blink starts with the hidden half: the label vanishes at once on pausing, returns at 500
    // ms and vanishes again at 1000 ms. Playing again has to bring it back from that hidden state.
    bar.setPaused();
    EXPECT_FALSE(bar.elapsedTimeLabel()->isVisibleTo(&bar));
    world.advance(500);
    EXPECT_TRUE(bar.elapsedTimeLabel()->isVisibleTo(&bar));
    world.advance(500);
    EXPECT_FALSE(bar.elapsedTimeLabel()->isVisibleTo(&bar));
    bar.setPlaying();
    world.advance(1000);
    EXPECT_TRUE(bar.elapsedTimeLabel()->isVisibleTo(&bar));
    EXPECT_TRUE(static_cast<ControlBarButton*>(bar.playButton())->isSelected())
        << "playing shows the pause icon";
}

TEST_F(ControlBar, IndicatorsFollowPracticeAndTheChordPanels) {
    EXPECT_FALSE(bar.practiceIndicator()->isVisibleTo(&bar));
    EXPECT_FALSE(bar.chordDiagramIndicator()->isVisibleTo(&bar));
    // The stored name must not exist beforehand, or the "piano" found later could have come from
    // somewhere else.
    EXPECT_FALSE(world.defaults.hasStoredValue(QStringLiteral("LAST_USED_CHORD_DIAGRAM")));
    world.defaults.setString(QStringLiteral("PREFS_PLAYER_PRACTICE_KEYS"), QStringLiteral("3"));
    world.host.piano = true;
    // The preference and the host's flag were changed behind the bar's back; updatedUI() is the
    // call that makes it read them again.
    bar.updatedUI();
    EXPECT_TRUE(bar.practiceIndicator()->isVisibleTo(&bar));
    EXPECT_TRUE(bar.chordDiagramIndicator()->isVisibleTo(&bar));
    EXPECT_EQ(world.defaults.stringForKey(QStringLiteral("LAST_USED_CHORD_DIAGRAM")),
              QStringLiteral("piano"));
    // Closing the strip hides the indicator but leaves the stored name, so the last used diagram
    // is remembered.
    world.host.piano = false;
    bar.updatedUI();
    EXPECT_FALSE(bar.chordDiagramIndicator()->isVisibleTo(&bar));
    EXPECT_EQ(world.defaults.stringForKey(QStringLiteral("LAST_USED_CHORD_DIAGRAM")),
              QStringLiteral("piano"));
}

TEST_F(ControlBar, DeselectingLeavesPlayAndStopAlone) {
    bar.setPlaying();
    // Both pages become selected, but the glow comes with tempo and not with the mixer.
    bar.setButtonActiveForConfiguration(TrayPage::Mixer);
    EXPECT_TRUE(settingButton(TrayPage::Mixer).isSelected());
    EXPECT_FALSE(settingButton(TrayPage::Mixer).textGlow());
    bar.setButtonActiveForConfiguration(TrayPage::Tempo);
    EXPECT_TRUE(settingButton(TrayPage::Tempo).textGlow());
    // The delay is in seconds while advance() takes milliseconds, so 0.1 here matches the 100
    // below. The selection has to last until then. The play button's selected state means
    // "playing", so a general deselection must not touch it.
    bar.deselectAllButtonsAfterDelay(0.1);
    EXPECT_TRUE(settingButton(TrayPage::Tempo).isSelected());
    world.advance(100);
    EXPECT_FALSE(settingButton(TrayPage::Tempo).isSelected());
    EXPECT_FALSE(settingButton(TrayPage::Mixer).isSelected());
    EXPECT_TRUE(static_cast<ControlBarButton*>(bar.playButton())->isSelected());
}

TEST_F(ControlBar, EveryControlHasANameForAssistiveTools) {
    bar.setStylesButtonLabel(QStringLiteral("Jazz - Medium Swing"));
    bar.setTempoButtonLabel(QStringLiteral("120"));
    bar.setChorusesButtonLabel(QStringLiteral("3"));
    bar.setTranspositionButtonLabel(QStringLiteral("C"));
    // A null interface would crash the checks after it, hence the ASSERT inside the loop.
    for (const TrayPage page :
         {TrayPage::Style, TrayPage::Tempo, TrayPage::Repeats, TrayPage::Transposition,
          TrayPage::Mixer, TrayPage::Practice, TrayPage::ChordDiagrams}) {
        SCOPED_TRACE(static_cast<int>(page));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar.button(page));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&bar)->role(), QAccessible::ToolBar);
    EXPECT_FALSE(bar.playButton()->accessibleName().isEmpty());
    EXPECT_FALSE(bar.stopButton()->accessibleName().isEmpty());
}

// A screen reader learns the band's state from the play button, whose name stays "Play":
// checked and "Playing" while it plays, "Paused" while paused, neither once stopped (by
// the player or by Stop). A setting button's open page is its checked state too.
TEST_F(ControlBar, ThePlayButtonTellsPlayingFromPausedToAssistiveTools) {
    QAccessibleInterface* play = QAccessible::queryAccessibleInterface(bar.playButton());
    ASSERT_NE(play, nullptr);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool checked;
        const char* description;
    };
    // The steps share one bar and run in order, each starting from the state the last one left.
    // The second pause is there so that the Stop button is pressed from a paused state, not from
    // one already stopped.
    const Step steps[] = {
        {"at rest", [] {}, false, ""},
        {"playing", [this] { bar.setPlaying(); }, true, "Playing"},
        {"paused", [this] { bar.setPaused(); }, false, "Paused"},
        {"resumed", [this] { bar.setPlaying(); }, true, "Playing"},
        {"stopped", [this] { bar.setStopped(); }, false, ""},
        {"paused again", [this] { bar.setPaused(); }, false, "Paused"},
        {"the Stop button", [this] { QTest::mouseClick(bar.stopButton(), Qt::LeftButton); }, false,
         ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(play->role(), QAccessible::Button);
        EXPECT_EQ(play->text(QAccessible::Name).toStdString(), "Play");
        EXPECT_TRUE(play->state().checkable);
        EXPECT_EQ(play->state().checked, step.checked);
        EXPECT_EQ(play->text(QAccessible::Description).toStdString(), step.description);
    }
    EXPECT_TRUE(
        play->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QAccessibleInterface* mixer =
        QAccessible::queryAccessibleInterface(bar.button(TrayPage::Mixer));
    bar.setButtonActiveForConfiguration(TrayPage::Mixer);
    EXPECT_TRUE(mixer->state().checked);
    // Even with a zero delay the clock is moved one step before the check, so the test holds
    // whether the deselection is immediate or goes through the scheduler.
    bar.deselectAllButtonsAfterDelay(0);
    world.advance(10);
    EXPECT_FALSE(mixer->state().checked);
}

}  // namespace
}  // namespace ui::player
