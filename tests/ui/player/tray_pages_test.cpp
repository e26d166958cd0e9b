/*
 * Drives the tray's pages through clicks, held buttons and slider signals, then checks what
 * reaches the fake host, the settings store and the notification center. Each test runs in its own
 * fixture, sets the song's or player's state first, opens a page and moves time on with
 * world.advance, so repeats, fades and delayed commits end at known moments. The tray keeps one
 * slider and one plus and minus pair for several pages, so the same control changes a different
 * value depending on the page last configured. Values set by code must stay silent, while those
 * chosen by the user must be announced or stored, and many checks turn on that difference.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "audio/audio_notifications.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "tray_fixture.h"
#include "ui/events/interface_notifications.h"
#include "ui/platform/animator.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/radial_menu.h"
#include "ui/player/transposition_staff_view.h"
#include "ui/player/tray_chord_page.h"
#include "ui/player/tray_count_in_page.h"
#include "ui/player/tray_key_page.h"
#include "ui/player/tray_mixer_page.h"
#include "ui/player/tray_practice_page.h"

namespace ui::player {
namespace {

using testing::TrayFixture;
namespace settings = foundation::settings;

// Counts the posts of one notification while it lives.
struct Posts {
    // The observer captures this, so a Posts has to stay where it was built: a copy or a move
    // would leave the callback filling the old object.
    Posts(foundation::NotificationCenter& center, const QString& name)
        : token(center.addObserver(
              name, [this](const foundation::Notification& n) { infos.push_back(n.userInfo); })) {}
    // One entry for each post, in order of arrival, so size() counts the posts and back() is the
    // latest.
    std::vector<QVariantMap> infos;
    // Declared after infos, so it is built after the list it feeds and destroyed before it.
    foundation::ObserverToken token;
};

struct TrayPages : TrayFixture {
    // The first step comes from the press itself, so a hold of 0 ms is one plain click, and longer
    // holds add the timed repeats.
    void hold(QAbstractButton* button, qint64 ms) {
        QTest::mousePress(button, Qt::LeftButton);
        world.advance(ms);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
};

// A shown value is clamped and announces nothing (the player showed it: storing
// it again would be a change nobody made); the user's choice goes to the host.
TEST_F(TrayPages, TempoAndRepeatsClampAndOnlyTheUsersChoiceGoesToTheHost) {
    struct Case {
        int asked, tempo;
    };
    // 0 is raised to 40 and 500 lowered to 360. The last case leaves 123 in place, from which the
    // plus further down makes 124.
    for (const Case& c : {Case{0, 40}, Case{500, 360}, Case{123, 123}}) {
        tray->setTempo(c.asked);
        EXPECT_EQ(tray->tempo(), c.tempo);
    }
    tray->setChoruses(0);
    EXPECT_EQ(tray->choruses(), 1);
    // Leaves the count at its upper limit of 30, so the single minus below must give 29.
    tray->setChoruses(31);
    EXPECT_EQ(tray->choruses(), 30);
    open(TrayPage::Tempo);
    EXPECT_TRUE(world.host.tempos.empty()) << "neither showing nor opening the page is a choice";
    EXPECT_TRUE(world.host.choruses.empty());
    hold(tray->plusButton(), 0);
    EXPECT_EQ(world.host.tempos, (std::vector<int>{124}));
    // The tray is already up, so this is a switch of page; the 400 ms in open() let the old page
    // fade out and the new one be built before the button is pressed.
    open(TrayPage::Repeats);
    hold(tray->minusButton(), 0);
    EXPECT_EQ(world.host.choruses, (std::vector<int>{29}));

    open(TrayPage::Repeats);
    // The tempo and the repeats share the big label, so a tempo set from outside must not write
    // over the count while the repeats page shows.
    tray->setTempo(150);
    EXPECT_EQ(tray->mainBigTextLabel()->text(), QStringLiteral("29x"))
        << "the repeats page keeps its own value";
}

// The press steps by one, and each repeat then goes to the next multiple of ten in its direction:
// 123, 124, 130, 140, 150 going up and 127, 126, 120, 110 going down. Up repeats every 300 ms and
// down every 400 ms.
TEST_F(TrayPages, HoldingPlusOrMinusRepeatsInLargerStepsUpFasterThanDown) {
    open(TrayPage::Tempo);
    tray->setTempo(123);
    QTest::mousePress(tray->plusButton(), Qt::LeftButton);
    EXPECT_EQ(tray->tempo(), 124);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        world.advance(300);
        seen.push_back(tray->tempo());
    }
    QTest::mouseRelease(tray->plusButton(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<int>{130, 140, 150}));
    // Long enough for three more upward repeats, so a timer that outlived the release would show.
    world.advance(900);
    EXPECT_EQ(tray->tempo(), 150) << "released: no more steps";

    tray->setTempo(127);
    QTest::mousePress(tray->minusButton(), Qt::LeftButton);
    EXPECT_EQ(tray->tempo(), 126);
    world.advance(300);
    EXPECT_EQ(tray->tempo(), 126) << "down repeats every 0.4 s";
    // Completes the 400 ms since the press, when the first downward repeat is due.
    world.advance(100);
    EXPECT_EQ(tray->tempo(), 120);
    world.advance(400);
    EXPECT_EQ(tray->tempo(), 110);
    QTest::mouseRelease(tray->minusButton(), Qt::LeftButton);

    tray->setTempo(360);
    // The steps above have filled the list; it is emptied so that only the hold at 360 can add to
    // it.
    world.host.tempos.clear();
    // 700 ms covers the press and the repeats due at 300 and 600 ms, none of which may report 360
    // again.
    hold(tray->plusButton(), 700);
    EXPECT_TRUE(world.host.tempos.empty()) << "at the limit nothing happens";
}

// No release is ever sent here, so only the hiding can end the repeat. The press makes 101, and
// the 1000 ms after it would hold three more steps. The tray slides out with animation, so the
// stop may not wait for a release that the hidden button would not get.
TEST_F(TrayPages, ClosingTheTrayEndsAHeldPlus) {
    open(TrayPage::Tempo);
    tray->setTempo(100);
    QTest::mousePress(tray->plusButton(), Qt::LeftButton);
    tray->setVisibleFromView(false, bar, true);
    world.advance(1000);
    EXPECT_EQ(tray->tempo(), 101) << "no steps once the tray goes";
}

// The press moves by one and the repeats go to the next even count: 2, 3, 4, 6, 8 going up. Going
// down, 9 gives 8, 6, 4, 2 and then 1, since the count has a floor of 1, where further repeats
// leave it.
TEST_F(TrayPages, RepeatsStepThroughEvenCounts) {
    open(TrayPage::Repeats);
    tray->setChoruses(2);
    QTest::mousePress(tray->plusButton(), Qt::LeftButton);
    std::vector<int> up{tray->choruses()};
    for (int i = 0; i < 3; ++i) {
        world.advance(300);
        up.push_back(tray->choruses());
    }
    QTest::mouseRelease(tray->plusButton(), Qt::LeftButton);
    EXPECT_EQ(up, (std::vector<int>{3, 4, 6, 8}));
    tray->setChoruses(9);
    QTest::mousePress(tray->minusButton(), Qt::LeftButton);
    std::vector<int> down{tray->choruses()};
    for (int i = 0; i < 5; ++i) {
        world.advance(400);
        down.push_back(tray->choruses());
    }
    QTest::mouseRelease(tray->minusButton(), Qt::LeftButton);
    EXPECT_EQ(down, (std::vector<int>{8, 6, 4, 2, 1, 1}));
}

// From the fourth tap on, the new tempo is a weighted mean, one part the current tempo and two
// parts the tapped one, cut to a whole number. Taps 500 ms apart are 120 BPM, so 90 becomes (90 +
// 2 * 120) / 3 = 110, and the next tap gives (110 + 240) / 3 = 116.
TEST_F(TrayPages, TapTempoMeasuresFromTheFourthTapAndForgetsAfterAPause) {
    screen.show();
    open(TrayPage::Tempo);
    tray->setTempo(90);
    const QPoint free(60, 120);
    for (int tap = 0; tap < 3; ++tap) {
        QTest::mouseClick(tray, Qt::LeftButton, {}, free);
        EXPECT_EQ(tray->tempo(), 90) << "tap " << tap << " only flashes the hint";
        world.advance(500);
    }
    QTest::mouseClick(tray, Qt::LeftButton, {}, free);
    EXPECT_EQ(tray->tempo(), 110);
    world.advance(500);
    QTest::mouseClick(tray, Qt::LeftButton, {}, free);
    EXPECT_EQ(tray->tempo(), 116);
    // Four taps would be enough to measure, but each comes 2 s after the one before and so starts
    // the count afresh.
    for (int tap = 0; tap < 4; ++tap) {
        world.advance(2000);
        QTest::mouseClick(tray, Qt::LeftButton, {}, free);
    }
    EXPECT_EQ(tray->tempo(), 116) << "taps 2 s apart never measure";
    // With the 100 ms below, the first quick tap comes 2.1 s after the last slow one, so it opens
    // a new series and only the fourth quick tap measures.
    world.advance(2000);
    for (int tap = 0; tap < 4; ++tap) {
        world.advance(100);
        QTest::mouseClick(tray, Qt::LeftButton, {}, free);
    }
    // The tapped tempo is capped before it is averaged: (116 + 720) / 3 gives 278, where an
    // uncapped 600 would give 438.
    EXPECT_EQ(tray->tempo(), (116 + 2 * 360) / 3) << "600 BPM counts as 360";
}

// Keys are numbered in semitones from C = 0, so Eb is 3, A is 9 and Bb is 10. The slider has
// twelve places that start at Bb and end at A, which puts Eb at place 5 of 0 to 11 and explains
// the value 5 / 11.
TEST_F(TrayPages, TheKeyPageMovesTheKeyAndRedrawsOnlyOnAChange) {
    world.host.key = QStringLiteral("Eb");
    tray->setDefaultKeySignature(QStringLiteral("Eb"));
    open(TrayPage::Transposition);
    EXPECT_EQ(tray->glassSlider()->text(), foundation::tr(QStringLiteral("DEFAULT_KEY_SIGNATURE")));
    EXPECT_NEAR(tray->glassSlider()->value(), 5.0 / 11.0, 1e-6);
    tray->sliderValueChanged(0);
    EXPECT_EQ(tray->transposedKeySignatureValue(), 10);
    EXPECT_EQ(world.host.redraws, (std::vector<int>{10}));
    // 0.02 of the way is 0.22 of a place, which still falls on the first one, Bb, so the host is
    // not asked to draw the same chart again.
    tray->sliderValueChanged(0.02f);
    EXPECT_EQ(world.host.redraws.size(), 1u) << "the same key: no redraw";
    EXPECT_EQ(tray->keyPage().transpositionStaff()->currentKey(), QStringLiteral("Bb"));
    EXPECT_TRUE(tray->mainBigTextLabel()->text().contains(QStringLiteral("\u266D")));
    QTest::mouseRelease(tray->glassSlider(), Qt::LeftButton);
    tray->sliderValueChanged(1);
    EXPECT_EQ(tray->transposedKeySignatureValue(), 9);

    // Starts at the last key of the table, so one step up must wrap round to 0 and one step down
    // must come back to 11.
    tray->setTransposedKeySignature(11);
    tray->transposeUp();
    EXPECT_EQ(tray->transposedKeySignatureValue(), 0);
    tray->transposeDown();
    EXPECT_EQ(tray->transposedKeySignatureValue(), 11);
    QTest::mouseClick(tray->keyPage().transpositionStaff(), Qt::LeftButton);
    // An empty value means that no transposition is chosen, which differs from choosing the song's
    // own key by number; the host still gets a real key, here 3 for Eb.
    EXPECT_FALSE(tray->transposedKeySignatureValue().has_value());
    EXPECT_EQ(world.host.redraws.back(), 3) << "a tap on the staff: the song's own key";
}

// The checks fall 400 and 550 ms after the release, on either side of the half second. Unlike a
// move of the slider, which redraws only for a new key, the commit redraws even if the key stayed
// the same.
TEST_F(TrayPages, TheKeySliderCommitsHalfASecondAfterRelease) {
    tray->setDefaultKeySignature(QStringLiteral("C"));
    open(TrayPage::Transposition);
    tray->glassSlider()->resize(324, 50);
    world.host.redraws.clear();
    QTest::mousePress(tray->glassSlider(), Qt::LeftButton, {}, QPoint(200, 25));
    QTest::mouseRelease(tray->glassSlider(), Qt::LeftButton, {}, QPoint(200, 25));
    // Press and release may already have redrawn for the key under the pointer, so the commit is
    // counted from here and not from zero.
    const std::size_t afterDrag = world.host.redraws.size();
    world.advance(400);
    EXPECT_EQ(world.host.redraws.size(), afterDrag);
    world.advance(150);
    ASSERT_EQ(world.host.redraws.size(), afterDrag + 1) << "one commit, changed or not";
}

// Both pages use the same slider, so a release on the tempo page could still be waiting when the
// key page takes over. The switch comes at once after the release and the 600 ms run past the
// commit's delay: a leftover commit would read the tempo's position as a key.
TEST_F(TrayPages, ATempoSliderReleasedJustBeforeTheKeyPageOpensLeavesTheKey) {
    tray->setDefaultKeySignature(QStringLiteral("C"));
    open(TrayPage::Tempo);
    tray->glassSlider()->resize(324, 50);
    world.host.redraws.clear();
    QTest::mousePress(tray->glassSlider(), Qt::LeftButton, {}, QPoint(200, 25));
    QTest::mouseRelease(tray->glassSlider(), Qt::LeftButton, {}, QPoint(200, 25));
    tray->configureAs(TrayPage::Transposition, false);
    world.advance(600);
    EXPECT_TRUE(world.host.redraws.empty()) << "the tempo's release is no key";
    EXPECT_FALSE(tray->transposedKeySignatureValue().has_value());
}

TEST_F(TrayPages, AMinorSongMovesInItsModeAndNumberNotationStaysInTheTable) {
    tray->setDefaultKeySignature(QStringLiteral("C-"));
    open(TrayPage::Transposition);
    // Two steps take C- to D-: the mode's minus sign stays with the key while its root moves.
    tray->transposeUp();
    tray->transposeUp();
    EXPECT_EQ(tray->keyPage().transpositionStaff()->currentKey(), QStringLiteral("D-"));

    tray->setDefaultKeySignature(QStringLiteral("123"));
    // 12 is one past the last key index, so the step that follows has to bring the value back into
    // 0 to 11 before it is used to look up a key.
    tray->setTransposedKeySignatureValue(12);
    tray->configureAs(TrayPage::Transposition, false);
    tray->transposeUp();
    ASSERT_TRUE(tray->transposedKeySignatureValue().has_value());
    EXPECT_GE(*tray->transposedKeySignatureValue(), 0);
    EXPECT_LE(*tray->transposedKeySignatureValue(), 11);
}

TEST_F(TrayPages, TheInstrumentMenuStoresTheTranspositionPreference) {
    world.host.key = QStringLiteral("F");
    tray->setDefaultKeySignature(QStringLiteral("F"));
    open(TrayPage::Transposition);
    QTest::mouseClick(tray->keyPage().globalTransButton(), Qt::LeftButton);
    // Sent with no time between the presses, so it meets the menu still flying out; if it counted,
    // the menu would be closed again by the check below.
    QTest::mouseClick(tray->keyPage().globalTransButton(), Qt::LeftButton);
    world.advance(1000);
    ASSERT_NE(tray->keyPage().globalTransMenu(), nullptr);
    EXPECT_TRUE(tray->keyPage().globalTransMenu()->isOpen())
        << "a press while animating is ignored";
    world.host.redraws.clear();
    QTest::mouseClick(tray->keyPage().globalTransMenu()->item(3), Qt::LeftButton);
    EXPECT_EQ(world.defaults.stringForKey(settings::kTranspositionPreference.name()),
              QStringLiteral("Eb"));
    // The host is handed 5, the song's own F, and not the instrument's key: the preference is
    // stored apart, and choosing it leaves the song's key number alone.
    EXPECT_EQ(world.host.redraws, (std::vector<int>{5}));
    world.advance(1000);
    tray->configureAs(TrayPage::Tempo, false);
    world.advance(400);
    EXPECT_EQ(tray->keyPage().globalTransMenu(), nullptr) << "leaving the page drops the menu";
}

// An instrument chosen in the key page's menu leaves the keyboard on the page (its Escape,
// its arrows): the item clicked, flying back and hiding, does not pass it on to the next
// control of the window. Chosen with a click and with the keys (Tab to the item, Space).
TEST_F(TrayPages, AnInstrumentChosenLeavesTheKeyboardOnThePage) {
    // Created after the tray, so it follows it in the window's focus order. Qt passes the focus on
    // to the next widget when a focused one is hidden, and this button is there to catch it.
    auto* next = new QPushButton(QStringLiteral("Songs"), &screen);  // after the tray
    next->setGeometry(0, 0, 80, 30);
    screen.show();
    screen.activateWindow();
    // Without an active window QApplication::focusWidget() would be null, and the focus checks
    // could say nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    open(TrayPage::Transposition);
    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "Space on the item" : "a click on the item");
        QTest::mouseClick(tray->keyPage().globalTransButton(), Qt::LeftButton);
        world.advance(1000);
        // The widget that holds the keyboard with the menu open is the one that must hold it again
        // after the choice, whichever way the item was chosen.
        QWidget* had = QApplication::focusWidget();
        ASSERT_NE(had, nullptr);
        ASSERT_TRUE(had == tray || tray->isAncestorOf(had))
            << "the page has the keyboard as the menu opens";
        RadialMenu* menu = tray->keyPage().globalTransMenu();
        ASSERT_NE(menu, nullptr);
        if (byKeys) {
            // This moves the focus onto the item itself, so here it must be handed back; the click
            // in the other round tests the same end from the mouse's side.
            menu->item(2)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(menu->item(2), Qt::Key_Space);
        } else {
            QTest::mouseClick(menu->item(2), Qt::LeftButton);
        }
        world.advance(1000);
        EXPECT_EQ(world.defaults.stringForKey(settings::kTranspositionPreference.name()),
                  QStringLiteral("Bb"));
        EXPECT_EQ(QApplication::focusWidget(), had);
        EXPECT_FALSE(next->hasFocus());
        // The page's arrows step its key again once the items are back in.
        const auto key = tray->transposedKeySignatureValue();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        EXPECT_NE(tray->transposedKeySignatureValue(), key) << "Right steps the key";
        // Puts another value in the store, so the second round's check for Bb cannot pass on what
        // the first round left there.
        world.defaults.setString(settings::kTranspositionPreference.name(), QStringLiteral("C"));
    }
}

// Every move is posted at once for the sound, but the setting is written late: nothing is stored
// 400 ms after the first of ten moves, and 500 ms further on the last value is.
TEST_F(TrayPages, TheMixerPostsEachMoveAndSavesOnceAfterTheLast) {
    Posts volumes(world.center, audio::kPlayerVolumeChangeNotification);
    Posts reverbs(world.center, audio::kPlayerFxChangeNotification);
    tray->setStyle(QStringLiteral("Jazz-Medium Swing"));
    open(TrayPage::Mixer);
    EXPECT_FLOAT_EQ(tray->mixerPage().mixerSlider(1)->value(), 1.0f)
        << "missing: the registered default";
    EXPECT_NEAR(tray->mixerPage().mixerSlider(3)->value(), 1.0 / 3.0, 1e-6);
    for (int move = 0; move < 10; ++move) {
        tray->mixerPage().mixerSlider(1)->setValue(0.25f);
        // setValue places the handle without announcing it, so the user's signal is sent by hand.
        // Ten moves must give exactly ten posts, which also shows that setValue adds none.
        Q_EMIT tray->mixerPage().mixerSlider(1)->valueChangedByUser(0.25f);
        world.advance(40);
    }
    ASSERT_EQ(volumes.infos.size(), 10u);
    const QVariantMap vol = volumes.infos.back().value(audio::kVolumeKey).toMap();
    EXPECT_EQ(vol.value(audio::kVolumeTagKey).toInt(), 1);
    EXPECT_FLOAT_EQ(vol.value(audio::kVolumeValueKey).toFloat(), 0.25f);
    EXPECT_EQ(tray->mixerPage().mixerSlider(1)->accessibilityValue(), QStringLiteral("25 %"));
    EXPECT_FALSE(world.defaults.hasStoredValue(settings::kPlayerBassVolume.name()));
    world.advance(500);
    EXPECT_DOUBLE_EQ(world.defaults.doubleForKey(settings::kPlayerBassVolume.name()), 0.25);
    // The fourth slider posts under the effects notification and not the volume one, and its value
    // is converted on the way: the left end, 0, goes out as -3000.
    Q_EMIT tray->mixerPage().mixerSlider(3)->valueChangedByUser(0);
    ASSERT_EQ(reverbs.infos.size(), 1u);
    EXPECT_FLOAT_EQ(reverbs.infos[0].value(audio::kFxKey).toFloat(), -3000.0f);
}

TEST_F(TrayPages, InstrumentButtonsCycleTheStylesPartsAndDefaultsResetThem) {
    tray->setStyle(QStringLiteral("Jazz-Medium Swing"));
    open(TrayPage::Mixer);
    const QString before = tray->mixerPage().mixerSlider(1)->text();
    // Goes to the style's next choice for this part, which shows in the slider's text; button 3
    // then puts the part back to its default.
    QTest::mouseClick(tray->mixerPage().mixerButton(1), Qt::LeftButton);
    EXPECT_NE(tray->mixerPage().mixerSlider(1)->text(), before);
    EXPECT_FALSE(bar->needsRegeneration()) << "stopped: nothing to regenerate";
    QTest::mouseClick(tray->mixerPage().mixerButton(3), Qt::LeftButton);
    EXPECT_EQ(tray->mixerPage().mixerSlider(1)->text(), before);
    QTest::mouseClick(tray->mixerPage().embellishHarmoniesSwitch(), Qt::LeftButton);
    const bool on = tray->mixerPage().embellishHarmoniesSwitch()->isChecked();
    // Leaving for another page and coming back makes the mixer set itself up again, so the switch
    // must find its state outside the page.
    tray->configureAs(TrayPage::Tempo, false);
    world.advance(400);
    tray->configureAs(TrayPage::Mixer, false);
    world.advance(400);
    EXPECT_EQ(tray->mixerPage().embellishHarmoniesSwitch()->isChecked(), on)
        << "the style's part stored it";
}

// The stored values are strings and are read into the labels as they are. Only a user's signal may
// write, so both are checked again after opening, before the first signal is sent.
TEST_F(TrayPages, OpeningThePracticePageRewritesNothing) {
    world.defaults.setString(settings::kPrefsPlayerPracticeSpeed.name(), QStringLiteral("7"));
    world.defaults.setString(settings::kPrefsPlayerPracticeKeys.name(), QStringLiteral("3"));
    open(TrayPage::Practice);
    EXPECT_EQ(world.defaults.stringForKey(settings::kPrefsPlayerPracticeSpeed.name()),
              QStringLiteral("7"));
    EXPECT_EQ(world.defaults.stringForKey(settings::kPrefsPlayerPracticeKeys.name()),
              QStringLiteral("3"));
    EXPECT_EQ(tray->practicePage().tempoPracticeValueLabel()->text(), QStringLiteral("+ 7 BPM"));
    EXPECT_EQ(tray->practicePage().keyPracticeValueLabel()->text(),
              QStringLiteral("+3  (\u2191m3)"));
    EXPECT_FALSE(world.host.practiceMode) << "no change, no call";

    Q_EMIT tray->practicePage().tempoPracticeSlider()->valueChangedByUser(0.52f);
    EXPECT_EQ(world.defaults.stringForKey(settings::kPrefsPlayerPracticeSpeed.name()),
              QStringLiteral("10"));
    // The left end means no change of tempo, and it removes the stored setting where one might
    // expect a stored 0.
    Q_EMIT tray->practicePage().tempoPracticeSlider()->valueChangedByUser(0);
    EXPECT_FALSE(world.defaults.hasStoredValue(settings::kPrefsPlayerPracticeSpeed.name()));
    // The far right end is a half step down, not the largest step up, as the label shows.
    Q_EMIT tray->practicePage().keyPracticeSlider()->valueChangedByUser(1);
    EXPECT_EQ(tray->practicePage().keyPracticeValueLabel()->text(),
              QStringLiteral("\u20131  (\u2193\u00BD)"));
    EXPECT_TRUE(world.host.practiceMode);
    Q_EMIT tray->practicePage().keyPracticeSlider()->valueChangedByUser(0.6f);
    EXPECT_EQ(world.defaults.stringForKey(settings::kPrefsPlayerPracticeKeys.name()),
              QStringLiteral("6"));
}

// The stored number of bars is not the segment's index: 0 belongs to segment 1, 3 to segment 0 and
// 2 to segment 3. Changing the order of the segments must therefore keep this mapping, or existing
// settings would open on the wrong one.
TEST_F(TrayPages, TheCountInPageStoresItsChoicesAndFallsBackToDefaults) {
    world.defaults.setInteger(settings::kCountInBars.name(), 0);
    world.defaults.setInteger(settings::kMixerClick2Persistence.name(), 12345);
    open(TrayPage::Mixer);
    QTest::mouseClick(tray->clickSettingsButton(), Qt::LeftButton);
    world.advance(400);
    EXPECT_EQ(tray->currentConfiguration(), TrayPage::CountInAndClick);
    EXPECT_EQ(tray->countInPage().countInMeasuresSelector()->selectedSegmentIndex(), 1);
    EXPECT_EQ(world.defaults.integerForKey(settings::kMixerClick1Persistence.name()), 900);
    EXPECT_EQ(world.defaults.integerForKey(settings::kMixerClick2Persistence.name()), 901)
        << "an unknown id takes the default";
    QTest::mouseClick(tray->countInPage().countInMeasuresSelector()->segment(0), Qt::LeftButton);
    EXPECT_EQ(world.defaults.integerForKey(settings::kCountInBars.name()), 3);
    QTest::mouseClick(tray->countInPage().countInMeasuresSelector()->segment(3), Qt::LeftButton);
    EXPECT_EQ(world.defaults.integerForKey(settings::kCountInBars.name()), 2);
    // The click sounds go round in a ring, so eight presses come back to 900, the sound it started
    // with.
    for (int press = 0; press < 8; ++press) {
        QTest::mouseClick(tray->countInPage().clickButton(1), Qt::LeftButton);
    }
    EXPECT_EQ(world.defaults.integerForKey(settings::kMixerClick1Persistence.name()), 900);
    // The same entry point that picks a key on the key page sets the count-in volume here, because
    // the current page decides what the slider means.
    tray->sliderValueChanged(0.4f);
    EXPECT_NEAR(world.defaults.doubleForKey(settings::kCountInVolume.name()), 0.4, 1e-6);
    // The button works both ways: it led from the mixer to this page and now leads back.
    QTest::mouseClick(tray->clickSettingsButton(), Qt::LeftButton);
    world.advance(400);
    EXPECT_EQ(tray->currentConfiguration(), TrayPage::Mixer);
    EXPECT_TRUE(static_cast<QAbstractButton*>(bar->button(TrayPage::Mixer))
                    ->property("trayPage")
                    .isValid());
}

TEST_F(TrayPages, AnUnknownCountInValueOpensOnTheDefault) {
    world.defaults.setInteger(settings::kCountInBars.name(), 9);
    open(TrayPage::CountInAndClick);
    // Segment 3 is the one that stores 2, so an unknown 9 is shown as 2.
    EXPECT_EQ(tray->countInPage().countInMeasuresSelector()->selectedSegmentIndex(), 3);
}

TEST_F(TrayPages, TheChordPageSwitchesPanelsAndStoresTheirOptions) {
    world.host.piano = true;
    open(TrayPage::ChordDiagrams);
    EXPECT_EQ(tray->chordPage().chordDiagramSelector()->selectedSegmentIndex(), 1);
    EXPECT_TRUE(world.defaults.boolForKey(settings::kPlayerPianoChords.name()));
    EXPECT_TRUE(shows(tray->chordPage().squareButton()));
    QTest::mouseClick(tray->chordPage().chordDiagramSecondarySelector()->segment(1),
                      Qt::LeftButton);
    EXPECT_TRUE(world.defaults.boolForKey(settings::kPlayerPianoChordsTwoHands.name()));

    // The strips exclude each other, so choosing the ukulele has to turn the piano off in the host
    // as well.
    QTest::mouseClick(tray->chordPage().chordDiagramSelector()->segment(2), Qt::LeftButton);
    EXPECT_TRUE(world.host.ukulele);
    EXPECT_FALSE(world.host.piano);
    // Listens only from here on, so that whatever the change of strip posted is not counted
    // against the option below.
    Posts redraws(world.center, events::kVisualSettingsDidChangeNotification);
    QTest::mouseClick(tray->chordPage().chordDiagramSecondarySelector()->segment(0),
                      Qt::LeftButton);
    // The ukulele's left-handed choice is kept under the guitar's key, so the two share it.
    EXPECT_TRUE(world.defaults.boolForKey(settings::kGuitarChordsLeftHanded.name()));
    EXPECT_TRUE(redraws.infos.empty()) << "the chart shows no guitar diagrams";

    QSignalSpy library(tray, &PlayerGlassTray::chordLibraryRequested);
    QTest::mouseClick(tray->chordPage().chordDiagramSelector()->segment(3), Qt::LeftButton);
    // Lets the chart display button finish fading; the chord scales are the strip that hides it
    // when chosen on the open page.
    world.advance(300);
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->chordPage().squareButton()), 0.0);
    QTest::mouseClick(tray->chordPage().chordLibraryButton(), Qt::LeftButton);
    ASSERT_EQ(library.count(), 1);
    EXPECT_EQ(library.at(0).at(0).value<ChordLibrary>(), ChordLibrary::ChordScales);
    EXPECT_EQ(world.host.hides, 1);

    QTest::mouseClick(tray->chordPage().chordDiagramSelector()->segment(4), Qt::LeftButton);
    // The last segment switches everything off, so none of the four settings may stay on.
    for (const auto* key : {&settings::kPlayerGuitarChords, &settings::kPlayerPianoChords,
                            &settings::kPlayerUkuleleChords, &settings::kPlayerChordScales}) {
        EXPECT_FALSE(world.defaults.boolForKey(key->name()));
    }
}

// A style is named by its genre and its own name with a hyphen between. The listener is in place
// before setStyle, so the single post counted at the end proves that neither showing a style nor
// opening a genre posts anything.
TEST_F(TrayPages, TheStylePageOpensTheCurrentGenreAndChoosesAStyle) {
    Posts redraws(world.center, events::kVisualSettingsDidChangeNotification);
    tray->setStyle(QStringLiteral("Jazz-Latin/Swing"));
    screen.show();
    open(TrayPage::Style);
    QApplication::processEvents();
    QTreeWidget* table = tray->tableView();
    EXPECT_TRUE(table->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(table->topLevelItem(1)->isExpanded());
    QTreeWidgetItem* pop = table->topLevelItem(2);
    // The click goes to a point of the viewport, and visualItemRect is measured in that viewport,
    // so the row must be scrolled into view before its place is read.
    table->scrollToItem(pop);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(pop).center());
    EXPECT_TRUE(pop->isExpanded());
    EXPECT_FALSE(table->topLevelItem(0)->isExpanded()) << "one genre open at a time";
    // Looked up by its text, so the test does not depend on the order of the styles within the
    // genre.
    QTreeWidgetItem* funk = nullptr;
    for (int i = 0; i < pop->childCount(); ++i) {
        if (pop->child(i)->text(0) == QLatin1String("Funk")) {
            funk = pop->child(i);
        }
    }
    ASSERT_NE(funk, nullptr);
    // Opening one genre and closing the other has moved the rows, so the place has to be found
    // again.
    table->scrollToItem(funk);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(funk).center());
    EXPECT_EQ(tray->style(), QStringLiteral("Pop-Funk"));
    EXPECT_EQ(world.host.styles.back(), QStringLiteral("Pop-Funk"));
    EXPECT_EQ(redraws.infos.size(), 1u);
    world.advance(300);
    EXPECT_FALSE(funk->icon(1).isNull()) << "the check mark moved to Funk";
}

}  // namespace
}  // namespace ui::player
