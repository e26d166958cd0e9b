/*
 * Checks the piano strip from its layout sums to the layer in which a voicing is picked. Most
 * tests announce a song to the strip, play or hold one of its bars and read back the diagrams; the
 * fake host supplies the settings and stored choices and counts pauses and chart redraws. The
 * flags must be set before the bar is played or held. Fades advance by a hand-driven clock, so a
 * test has to move it before reading an opacity.
 */
#include "ui/chords/page_indicator.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/chords/piano_chords_view_controller.h"
#include "ui/chords/piano_strip_layout.h"

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_tables.h"
#include "fake_strip_host.h"
#include "foundation/defaults.h"
#include "strip_fixture.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using foundation::Defaults;
using testing::bar;
using testing::chord;
using testing::FakeHost;

// One-hand and two-hands choices are stored under separate types, followed by the song and the
// chord, as in "|Blue Bossa|C-7".
const QString kOneHand = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND");
const QString kTwoHands = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS");

// Starts each test with the piano strip on and the chord-scale strip (host.on) off. The two-hands
// setting lives in the process-wide defaults, not in the fixture, so it is removed after each
// test; otherwise it would leak into the one-hand tests that follow.
class PianoStripTest : public testing::StripFixture<PianoChordsViewController> {
protected:
    void SetUp() override {
        host.on = false;
        host.pianoOn = true;
    }
    void TearDown() override {
        Defaults::standardDefaults().removeObject(QStringLiteral("PLAYER_PIANO_CHORDS_TWO_HANDS"));
    }
    QStringList shownNames() const {
        QStringList names;
        for (const PianoChordView* view : strip.chordViewsArray())
            names.append(view->chordName());
        return names;
    }
    // A stored choice is an index into the sorted voicings, not into the table's own order, so
    // expected values have to be sorted the same way.
    static QStringList sortedOneHand(const QString& key) {
        return ::chords::sortPianoChoices(
            ::chords::ChordDiagramTables::pianoOneHandChords().value(key));
    }
};

TEST(PianoStripLayout, SizesAndFrames) {
    const QList<testing::LayoutCase> cases = {
        {"tablet, 1, bottom", {768, 1024, false, false, false, true}, 1, {{19, 832, 728, 182}}},
        {"tablet, 1, top", {768, 1024, false, false, false, false}, 1, {{19, 50, 728, 182}}},
        {"tablet, 1, top, controls",
         {768, 1024, false, false, true, false},
         1,
         {{92, 30, 582, 144}}},
        {"phone portrait, 2, bottom",
         {375, 667, true, false, false, true},
         2,
         {{9, 479, 356, 88}, {9, 573, 356, 88}}},
    };
    testing::expectFrames(cases, pianoDiagramSize, pianoDiagramFrame, "diagram");
    // A keyboard is a quarter as high as it is wide, and the height allows a width of 0.95 * 4 * h
    // / (2.3 * count). On the 768 x 1024 tablet two keyboards could be 845.9 wide by that rule, so
    // 0.85 * 768 = 652.8 holds; three get 563.9 and the height decides.
    EXPECT_DOUBLE_EQ(pianoDiagramSize({375, 667, true, false, false, true}, 4),
                     0.95 * 4 * 667 / 9.2);
    EXPECT_DOUBLE_EQ(pianoDiagramSize({667, 375, true, true, false, true}, 2),
                     0.95 * 4 * 375 / 4.6);
    EXPECT_DOUBLE_EQ(pianoDiagramSize({768, 1024, false, false, false, true}, 2), 0.85 * 768);
    EXPECT_DOUBLE_EQ(pianoDiagramSize({768, 1024, false, false, false, true}, 3),
                     0.95 * 4 * 1024 / 6.9);
}

TEST_F(PianoStripTest, ShowsOneDiagramPerChordChange) {
    // Unlike the chord-scale strip, a new bass note is a change.
    struct Case {
        model::Measure bar;
        QStringList names;
    };
    // Only neighbouring equal chords merge, so the C that returns after G gets a diagram of its
    // own. In the second bar the bass alone makes the change, though both names read D-7.
    const QList<Case> cases = {
        {bar({chord("C"), chord("C"), chord("G"), chord("G"), chord("C")}), {"C", "G", "C"}},
        {bar({chord("D", "-7"), chord("D", "-7", "C")}), {"D-7", "D-7"}},
        {bar({chord("C", "^7"), chord("B", "h7"), chord("E", "*7alt*")}),
         {"C\u22067", "B\u00F87", "E7alt"}},
    };
    for (const Case& c : cases) {
        announce({c.bar});
        playBar(0);
        EXPECT_EQ(shownNames(), c.names);
        for (const PianoChordView* view : strip.chordViewsArray())
            EXPECT_EQ(view->parentWidget(), &host.widget);
    }
    center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"));
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
    // No events are processed in between, so the views must have left the host widget already; a
    // deferred delete alone would still leave them among its children.
    EXPECT_TRUE(host.widget.findChildren<PianoChordView*>().isEmpty());
}

TEST_F(PianoStripTest, VoicingIsTheStoredChoiceElseTheMiddleOne) {
    const QStringList voicings = sortedOneHand(QStringLiteral("C-7"));
    // With a single voicing the middle index would be 0 as well, and a stored 0 could not be told
    // from the fallback.
    ASSERT_GE(voicings.size(), 2);
    struct Case {
        std::optional<int> stored;
        qsizetype shown;
    };
    // Both ends of the range are tried: the size itself is one past the last index and -1 is
    // before the first, and each falls back to size / 2. With 5 voicings that is index 2.
    for (const Case& c :
         {Case{std::nullopt, voicings.size() / 2}, Case{0, 0},
          Case{int(voicings.size()), voicings.size() / 2}, Case{-1, voicings.size() / 2}}) {
        host.choices.clear();
        if (c.stored)
            host.choices[kOneHand + "|Blue Bossa|C-7"] = *c.stored;
        announce({bar({chord("C", "-7", "Bb")})});
        playBar(0);
        ASSERT_EQ(strip.chordViewsArray().size(), 1);
        // The failure message prints -99 when nothing was stored, since -1 is a case of its own.
        EXPECT_EQ(strip.chordViewsArray()[0]->chordCode(), voicings[c.shown])
            << (c.stored ? *c.stored : -99);
        EXPECT_EQ(strip.chordViewsArray()[0]->chordName(), "C-7") << "one hand: no bass";
    }
    // A chord missing from the table: a bare keyboard.
    announce({bar({chord("C", "*xyz*")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    EXPECT_TRUE(strip.chordViewsArray()[0]->chordCode().isEmpty());
}

TEST_F(PianoStripTest, TwoHandsSlashChordKeepsItsBassWhenTheTableHasIt) {
    const ::chords::PianoChordTable& table = ::chords::ChordDiagramTables::pianoTwoHandsChords();
    // The test needs one slash chord the table has and one it lacks; these checks stop it if the
    // table data ever changes.
    ASSERT_TRUE(table.contains(QStringLiteral("C/E")));
    ASSERT_FALSE(table.contains(QStringLiteral("C/F#")));
    // The strip already exists here, so it has to pick the setting up later than at its
    // construction.
    Defaults::standardDefaults().setBool(QStringLiteral("PLAYER_PIANO_CHORDS_TWO_HANDS"), true);
    // With two hands C/E has a store entry of its own. The C drawn for C/F# does not see this 0
    // and shows its middle voicing.
    host.choices[kTwoHands + "|Blue Bossa|C/E"] = 0;
    announce({bar({chord("C", "", "E"), chord("C", "", "F#")})});
    playBar(0);
    const QList<PianoChordView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 2);
    EXPECT_TRUE(strip.twoHandsChords());
    EXPECT_EQ(views[0]->chordName(), "C/E");
    EXPECT_EQ(views[0]->chordCode(), ::chords::sortPianoChoices(table.value("C/E")).value(0));
    EXPECT_EQ(views[1]->chordName(), "C");
    const QStringList plain = ::chords::sortPianoChoices(table.value("C"));
    EXPECT_EQ(views[1]->chordCode(), plain.value(plain.size() / 2));
}

TEST_F(PianoStripTest, WhenABarIsShown) {
    struct Case {
        const char* name;
        bool pianoOn, guitarOn, scalesOn;
        int font;
        bool held, playing, exporting;
        bool shown;
    };
    // With the strip on, a bar shows when played, or when held while nothing plays, but not during
    // an export. Font 3 puts the chart in piano mode: with the strips off a held bar then shows
    // even during playback, a played one does not, and another strip being on prevents it.
    const QList<Case> cases = {
        {"playback", true, false, false, 0, false, true, false, true},
        {"held, nothing plays", true, false, false, 0, true, false, false, true},
        {"held while playing", true, false, false, 0, true, true, false, false},
        {"exporting", true, false, false, 0, false, true, true, false},
        {"strip off", false, false, false, 0, false, true, false, false},
        {"chart in piano mode, held", false, false, false, 3, true, false, false, true},
        {"chart in piano mode, held while playing", false, false, false, 3, true, true, false,
         true},
        {"chart in piano mode, playback", false, false, false, 3, false, true, false, false},
        {"chart in piano mode, guitar strip on", false, true, false, 3, true, false, false, false},
        {"chart in piano mode, scales strip on", false, false, true, 3, true, false, false, false},
    };
    for (const Case& c : cases) {
        host.pianoOn = c.pianoOn;
        host.guitarOn = c.guitarOn;
        host.on = c.scalesOn;
        host.font = c.font;
        host.playing = c.playing;
        host.exporting = c.exporting;
        announce({bar({chord("F", "7")})});
        c.held ? holdBar(0) : playBar(0);
        // The same strip serves all the cases, so a bar that is not to show must also leave
        // nothing behind from the case before.
        EXPECT_EQ(strip.chordViewsArray().size(), c.shown ? 1 : 0) << c.name;
    }
}

TEST_F(PianoStripTest, RelayoutAndHeldOutroBar) {
    QList<model::Measure> whole = {bar({chord("C")}), bar({chord("D")}), bar({chord("G", "7")})};
    // From outroStart on, a held bar counts from the end of the whole song: bar - chorusBars +
    // song length, less 1 as long as no stop bar is set.
    host.outroStart = 1;
    host.chorusBars = 2;
    announce(whole);
    holdBar(1);  // 1 - 2 + 3 - 1 = 1
    EXPECT_EQ(shownNames(), QStringList{"D"});
    host.stop = 5;
    holdBar(1);  // 1 - 2 + 3 = 2
    EXPECT_EQ(shownNames(), QStringList{"G7"});
    // Moving the strip lays out the diagrams already shown, with no new bar; 50 is the top
    // position of the single tablet keyboard in the layout test.
    strip.setDrawAtBottom(false);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    EXPECT_EQ(strip.chordViewsArray()[0]->y(), 50);
    strip.hideChords();
    clock.advance(100);
    const double halfway = strip.chordViewsArray()[0]->opacity();
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 1.0);
    clock.advance(150);
    EXPECT_EQ(strip.chordViewsArray()[0]->opacity(), 0.0);
    EXPECT_TRUE(strip.chordsAreHidden());
    strip.showChords();
    clock.advance(250);
    EXPECT_EQ(strip.chordViewsArray()[0]->opacity(), 1.0);
    strip.clearAllData();
    // The announced song is gone after the clearing, so a bar that was valid before finds nothing
    // to show.
    holdBar(0);
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
}

TEST_F(PianoStripTest, DetailLayerPagesThroughTheVoicingsAndStoresTheChoice) {
    const QStringList minor = sortedOneHand(QStringLiteral("D-7"));
    const QStringList dominant = sortedOneHand(QStringLiteral("G7"));
    // Page 2 is read below, and the middle page must not be 0: a scroll bar sends no change signal
    // when set to the value it already has, so turning to page 0 would go unnoticed.
    ASSERT_GE(dominant.size(), 3);
    host.choices[kOneHand + "|Blue Bossa|D-7"] = 0;
    announce({bar({chord("D", "-7"), chord("G", "7"), chord("C", "*xyz*")})});
    host.playing = true;
    playBar(0);
    QList<PianoChordView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 3);
    // The tapped chord has no voicings, yet the layer opens and its row is the selected one.
    strip.chordSelectedFromChordView(*views[2]);
    EXPECT_EQ(host.toggles, 1);
    ASSERT_NE(strip.mainScrollView(), nullptr);
    EXPECT_EQ(strip.indexOfSelectedView(), 2);

    // A row per diagram, its voicings sorted; the current page the one the strip shows.
    ASSERT_EQ(strip.detailChordsArray().size(), 3);
    EXPECT_EQ(strip.detailChordsArray()[0], minor);
    EXPECT_EQ(strip.detailChordsArray()[1], dominant);
    EXPECT_EQ(strip.detailChordsArray()[2], QStringList{QString()}) << "one empty page";
    const QList<PageIndicator*> controls = strip.detailPageControlsArray();
    ASSERT_EQ(controls.size(), 3);
    EXPECT_EQ(controls[0]->currentPage(), 0);
    EXPECT_EQ(controls[1]->currentPage(), dominant.size() / 2);
    EXPECT_EQ(strip.mainScrollView()->findChildren<PageIndicator*>().size(), 3);

    // Tablet 768 x 1024: pages e = 0.78 * 768 wide, e / 4 high, rows 1.3 e / 4 apart.
    const double e = 0.78 * 768;
    const double pitch = 1.3 * e / 4;
    const double top = (1024 - 3 * pitch) / 2;
    const QList<QScrollArea*> rows = strip.detailScrollViewsArray();
    EXPECT_EQ(rows[1]->geometry(), QRect(0, int(top + pitch), 768, evenFloor(1.35 * e / 4)));
    const QList<ChordViewBase*> pages = strip.detailPages(1);
    ASSERT_EQ(pages.size(), dominant.size());
    const auto* page = qobject_cast<PianoChordView*>(pages[2]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->geometry(),
              QRect(int((768 - e) / 2 + 768 * 2), 3, evenFloor(e), evenFloor(e / 4)));
    EXPECT_EQ(page->chordCode(), dominant[2]);
    EXPECT_EQ(page->chordName(), QString("G7"));

    // Turning row 1 to page 0 changes the strip diagram and stores 0 under "G7".
    rows[1]->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(controls[1]->currentPage(), 0);
    EXPECT_EQ(views[1]->chordCode(), dominant[0]);
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(host.choices.value(kOneHand + "|Blue Bossa|G7", -1), 0);

    // Closing keeps the strip as paged, has the chart redraw and resumes.
    strip.removeChordDetailsAndTogglePlayback();
    EXPECT_EQ(host.toggles, 2);
    EXPECT_EQ(host.chartRefreshes, 1);
    EXPECT_EQ(strip.mainScrollView(), nullptr);
    EXPECT_TRUE(strip.detailChordsArray().isEmpty());
    // This compares pointers: closing the layer keeps the very same views, so views[1] may still
    // be used below.
    EXPECT_EQ(strip.chordViewsArray(), views);
    EXPECT_EQ(views[1]->chordCode(), dominant[0]);
    // The next bar takes the stored choice.
    playBar(0);
    EXPECT_EQ(strip.chordViewsArray()[1]->chordCode(), dominant[0]);
}

// Four chords on a view 856 high: the rows fill the view, and the last row's page dots
// fell on the song screen's controls (106 at the bottom). The rows go up to the top, the
// layer scrolls the rest, and the tapped last row is brought into sight with its dots.
TEST_F(PianoStripTest, TheLastRowsPageDotsScrollClearOfTheControls) {
    host.widget.resize(768, 856);
    // The widget and the screen state must agree on the height, as the layout goes by one and the
    // dots are measured in the other. Four rows of 194.69 take 778.8, more than the 856 - 106 =
    // 750 above the controls, hence the scrolling.
    host.screenState = {768, 856, false, false, true, true, 106};
    announce({bar({chord("D", "-7"), chord("G", "7"), chord("C", "^7"), chord("A", "7")})});
    holdBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 4);
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[3]);
    QScrollArea* layer = strip.mainScrollView();
    ASSERT_NE(layer, nullptr);
    const QList<PageIndicator*> dots = strip.detailPageControlsArray();
    const QList<QScrollArea*> rows = strip.detailScrollViewsArray();
    ASSERT_EQ(dots.size(), 4);
    EXPECT_EQ(rows[0]->geometry().top(), 0) << "the rows start at the top";
    const QScrollBar* scroll = layer->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0) << "the layer scrolls";
    // Maps through the layer at the moment of the call, so the result follows the scroll position.
    const auto dotBottom = [&](int j) {
        return dots[j]->mapTo(&host.widget, QPointF(dots[j]->rect().center())).y() +
               PageIndicator::kDotDiameter / 2;
    };
    // Opening the layer on the last row need only bring its dots above the controls; at the end of
    // the scroll range 4 points more are asked for.
    EXPECT_LE(dotBottom(3), 856 - 106) << "scrolled to " << scroll->value();
    // Scrolled to its end, the layer shows every row's dots above the controls.
    layer->verticalScrollBar()->setValue(scroll->maximum());
    for (int j = 0; j < 4; ++j)
        EXPECT_LE(dotBottom(j), 856 - 106 - 4) << "row " << j;
}

// Renders the strip and its detail layer at 1x and 2x, to be looked at:
// tests/ui/chords/piano_strip@1x.png ... in the build folder.
TEST_F(PianoStripTest, Screenshots) {
    host.widget.setStyleSheet(QStringLiteral("background-color: #1b2730"));
    announce({bar({chord("C", "^7"), chord("A", "-7"), chord("D", "-7"), chord("G", "7")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 4);
    host.widget.show();
    // A fatal failure inside a helper ends only the helper, so the macro is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(testing::saveShots(host.widget, QStringLiteral("piano_strip")));
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[1]);
    // Lets the fade run to its end, so that the picture shows the layer at full opacity.
    clock.advance(250);
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(testing::saveShots(host.widget, QStringLiteral("piano_detail")));
}

}  // namespace
}  // namespace ui::chords
