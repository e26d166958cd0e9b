/*
 * Drives a strip of chord scale cards from the outside: a bar list is announced, a bar is played
 * or held, and the cards, the detail layer and the calls noted by a fake host are read back. The
 * list has to be announced before a bar is played, because the bar number only indexes it. Strip,
 * host and test clock are shared within a test, so later steps see the list, stored choices and
 * flags that earlier ones left. Settings live in the shared defaults and are cleared around each
 * test. The closing layout test needs no strip and checks sizes and frames directly.
 */
#include "ui/chords/chord_scale_strip_layout.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/page_indicator.h"

#include "fake_strip_host.h"
#include "foundation/defaults.h"
#include "strip_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QScrollBar>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace ui::chords {
namespace {

using foundation::Defaults;

// First part of the keys in host.choices. The parts are joined by '|', and the last is the chord
// without its bass note. The value is a zero-based index into the scales offered for that chord,
// so 1 picks the second.
const QString kStore = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_CHORD_SCALES");

using testing::bar;
using testing::chord;
using testing::FakeHost;

// Settings the strip reads, removed again after each test.
class ChordScaleStripTest : public testing::StripFixture<ChordScaleViewController> {
protected:
    // The clearing has to come first: it also removes the warning flag that is set right after it.
    void SetUp() override {
        clearSettings();
        // The warning is tested on its own; elsewhere it has been shown.
        Defaults::standardDefaults().setBool(QStringLiteral("ZVB_DID_SHOW_CHORD_SCALES_WARNING"),
                                             true);
    }
    void TearDown() override { clearSettings(); }
    // A test that writes another setting must add its key here, or the value leaks into the tests
    // that run after it.
    static void clearSettings() {
        for (const char* key : {"ZVB_DID_SHOW_CHORD_SCALES_WARNING", "ZVB_CHORD_SCALES_CLEF",
                                "TRANSPOSITION_PREFERENCE"})
            Defaults::standardDefaults().removeObject(QString::fromUtf8(key));
    }
    // Posted without a payload. The strip answers by dropping its cards and setting its count of
    // completed chorus bars back to 0.
    void stopPlayback() { center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD")); }
    void chorusMark() { center.post(QStringLiteral("CHORUS_MARK_NOTIFICATION_FOR_CHORD")); }

    // The names are read from the cards, not from the announced bars, so they show the chord after
    // transposition and with its bass, as in "G-7/F".
    QStringList shownChords() const {
        QStringList names;
        for (const ChordScaleView* view : strip.chordViewsArray())
            names.append(view->chord().description());
        return names;
    }
};

// One strip runs through the cases without a reset, so each bar also has to replace the cards of
// the bar before it.
TEST_F(ChordScaleStripTest, ShowsOneCardPerChordChangeInAColumn) {
    // Tablet 768 x 1024 at the bottom: one card is 0.95 W; from two on, the cards
    // share about 43 % of the height; the last ends just above the bottom edge.
    struct Case {
        model::Measure bar;
        QStringList chords;
        QList<QRect> frames;
    };
    // Cards are three times as wide as high. For two cards the height is 1024 / 2.3 / 2 x 0.95 =
    // 211.5 and the width 634.4, cut to the even numbers 210 and 634. Rows lie 1.05 x 211.5 =
    // 222.05 apart, counted up from the bottom edge: 1024 - 222.05 gives 801 and 1024 - 444.1
    // gives 579. A single card is limited by the width instead: 0.95 x 768 = 729.6, cut to 728.
    const QList<Case> cases = {
        {bar({chord("C", "^7")}), {"C^7"}, {{19, 768, 728, 242}}},
        {bar({chord("D", "-7"), chord("G", "7")}),
         {"D-7", "G7"},
         {{66, 579, 634, 210}, {66, 801, 634, 210}}},
        {bar({chord("C"), chord("A", "-7"), chord("D", "-7"), chord("G", "7")}),
         {"C", "A-7", "D-7", "G7"},
         {{225, 579, 316, 104}, {225, 690, 316, 104}, {225, 801, 316, 104}, {225, 912, 316, 104}}},
    };
    for (const Case& c : cases) {
        announce({c.bar});
        playBar(0);
        EXPECT_EQ(shownChords(), c.chords);
        const QList<ChordScaleView*> views = strip.chordViewsArray();
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(views.size(), c.frames.size());
        for (int i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->chordPosition(), i);
            // The cards are direct children of the host's widget, so the frames are in its
            // coordinates.
            EXPECT_EQ(views[i]->parentWidget(), &host.widget);
            EXPECT_EQ(views[i]->geometry(), c.frames[i]) << c.chords.join(' ').toStdString();
        }
        // Each card gets the first scale offered for its chord.
        EXPECT_EQ(views.front()->diagramNumber(), 0);
        EXPECT_FALSE(views.front()->scaleName().isEmpty());
        EXPECT_FALSE(views.front()->chordStructure().isEmpty());
    }
}

TEST_F(ChordScaleStripTest, FollowsTheBarAboutToSoundAndEmptiesOnStop) {
    announce({bar({chord("C", "^7")}), bar({chord("D", "-7"), chord("G", "7")})});
    playBar(0);
    EXPECT_EQ(shownChords(), QStringList{"C^7"});
    playBar(1);
    EXPECT_EQ(shownChords(), (QStringList{"D-7", "G7"}));
    // Searches the widget as well as the strip's own list, because a card dropped from the list
    // could still be a child and be painted. No events are processed in between, so the old cards
    // have to be gone at once.
    EXPECT_EQ(host.widget.findChildren<ChordScaleView*>().size(), 2) << "old cards stay";
    EXPECT_EQ(strip.barNumber(), 1);
    EXPECT_TRUE(strip.playerIsActive());
    stopPlayback();
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
    EXPECT_TRUE(host.widget.findChildren<ChordScaleView*>().isEmpty());
}

// The comparison reaches back one chord only: C C G G C gives C, G, C, so a chord that returns
// later in the bar gets a new card.
TEST_F(ChordScaleStripTest, KeepsOneCardPerRootAndQuality) {
    // Bass notes are not compared: a slash chord repeating the chord before it adds none.
    struct Case {
        model::Measure bar;
        QStringList shown;
    };
    const QList<Case> cases = {
        {bar({chord("D", "-7"), chord("D", "-7", "C"), chord("G", "7")}), {"D-7", "G7"}},
        {bar({chord("C"), chord("C"), chord("G"), chord("G"), chord("C")}), {"C", "G", "C"}},
        {bar({}), {}},
    };
    for (const Case& c : cases) {
        announce({c.bar});
        playBar(0);
        EXPECT_EQ(shownChords(), c.shown);
    }
}

TEST_F(ChordScaleStripTest, NoChordShowsItsSymbolOnAnEmptyStaff) {
    // The no-chord mark comes in as the quality "n", and the card then carries it as its root in
    // place of the C.
    announce({bar({chord("C", "n"), chord("F", "*xyz*")})});
    playBar(0);
    const QList<ChordScaleView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->chord().root, "n");
    EXPECT_TRUE(views[0]->scaleName().isEmpty());
    EXPECT_TRUE(views[0]->chordStructure().isEmpty());
    // A quality without scales: the card keeps its chord and no scale.
    EXPECT_EQ(views[1]->chord().root, "F");
    EXPECT_TRUE(views[1]->scaleName().isEmpty());
    EXPECT_TRUE(views[1]->scaleStructure().isEmpty());
    ChordScaleView card;
    // The result tells a chord whose quality has no scales (false) from the no-chord mark (true),
    // though neither ends up with a scale.
    EXPECT_FALSE(strip.setChordScaleToView(card, chord("F", "*xyz*")));
    EXPECT_TRUE(strip.setChordScaleToView(card, chord("C", "n")));
}

// The D-7 over C finds the choice stored under "D-7", so the bass is left out of the key. The 99
// stored for G7 lies past the end of the offered scales and gives scale 0.
TEST_F(ChordScaleStripTest, StoredChoicePicksTheScaleAndAStaleOneFallsBack) {
    const QStringList offered = strip.tables().scaleNamesForChord(QStringLiteral("-7"));
    // Index 1 is read from this list further down, so at least two scales have to be offered.
    ASSERT_GE(offered.size(), 2);
    host.choices[kStore + "|Blue Bossa|D-7"] = 1;
    host.choices[kStore + "|Blue Bossa|G7"] = 99;
    announce({bar({chord("D", "-7", "C"), chord("G", "7")})});
    playBar(0);
    const QList<ChordScaleView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->diagramNumber(), 1);
    EXPECT_EQ(views[0]->scaleName(), offered[1]);
    EXPECT_EQ(views[0]->scaleStructure(), strip.tables().scaleStructure(offered[1]));
    EXPECT_EQ(views[1]->diagramNumber(), 0);
    // Falling back is for display only. The stored 99 stays as it was, and nothing is written
    // until a page is turned in the detail layer.
    EXPECT_EQ(host.stores, 0) << "a stale choice is not rewritten";
    EXPECT_EQ(strip.detailChoisesForChordView(*views[0]), offered);
}

// Root and bass move by the same interval. For Bb that is a whole tone up, so F-7/Eb becomes
// G-7/F; for Eb it is a major sixth up, so the same chord becomes D-7/C.
TEST_F(ChordScaleStripTest, ChordsFollowTheInstrumentTransposition) {
    struct Case {
        const char* setting;
        QStringList shown;
    };
    const QList<Case> cases = {
        {"Bb", {"D7", "G-7/F"}},
        {"Eb", {"A7", "D-7/C"}},
        {"C", {"C7", "F-7/Eb"}},
    };
    for (const Case& c : cases) {
        Defaults::standardDefaults().setString(QStringLiteral("TRANSPOSITION_PREFERENCE"),
                                               QString::fromUtf8(c.setting));
        announce({bar({chord("C", "7"), chord("F", "-7", "Eb")})});
        playBar(0);
        EXPECT_EQ(shownChords(), c.shown) << c.setting;
    }
    // The choice is looked up under the chord as the card names it.
    Defaults::standardDefaults().setString(QStringLiteral("TRANSPOSITION_PREFERENCE"), "Bb");
    // The announced chord is C7, but a Bb player sees D7, so the choice has to be found under
    // "D7".
    host.choices[kStore + "|Blue Bossa|D7"] = 2;
    announce({bar({chord("C", "7")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    EXPECT_EQ(strip.chordViewsArray()[0]->diagramNumber(), 2);
}

TEST_F(ChordScaleStripTest, ClefAndWarningSettings) {
    auto& defaults = Defaults::standardDefaults();
    // Takes back the flag that SetUp stored, so that the first bar shown in this test raises the
    // warning.
    defaults.removeObject(QStringLiteral("ZVB_DID_SHOW_CHORD_SCALES_WARNING"));
    announce({bar({chord("C")}), bar({chord("F")})});
    playBar(0);
    // An alert is recorded as title, text and button label, in that order.
    ASSERT_EQ(host.alerts.size(), 1);
    EXPECT_EQ(host.alerts[0][0], "Chord Scales");
    EXPECT_FALSE(host.alerts[0][1].isEmpty());
    EXPECT_NE(host.alerts[0][1], "CHORD_SCALES_WARNING") << "the key has an English text";
    EXPECT_EQ(host.alerts[0][2], "OK");
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("ZVB_DID_SHOW_CHORD_SCALES_WARNING")));
    EXPECT_EQ(shownChords(), QStringList{"C"}) << "the bar is shown all the same";
    ASSERT_FALSE(strip.chordViewsArray().front()->isBassClef());

    // Changed after the bar list was announced and with one bar already on show. The next bar has
    // to pick the new clef up without a fresh announcement.
    defaults.setBool(QStringLiteral("ZVB_CHORD_SCALES_CLEF"), true);
    playBar(1);
    EXPECT_EQ(host.alerts.size(), 1) << "shown once";
    EXPECT_TRUE(strip.isBassClef());
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    EXPECT_TRUE(strip.chordViewsArray().front()->isBassClef());
}

TEST_F(ChordScaleStripTest, ShowsNothingWhenTheScreenSaysNo) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and change
        // only the host passed to them.
        void (*apply)(FakeHost&);
        bool held;
    };
    const QList<Case> cases = {
        {"strip off", [](FakeHost& h) { h.on = false; }, false},
        {"exporting", [](FakeHost& h) { h.exporting = true; }, false},
        {"tray on a tablet", [](FakeHost& h) { h.tray = true; }, false},
        {"controls on a phone",
         [](FakeHost& h) { h.screenState = {375, 667, true, false, true, true}; }, false},
        {"held while playing", [](FakeHost& h) { h.playing = true; }, true},
    };
    for (const Case& c : cases) {
        FakeHost local;
        c.apply(local);
        // Each case gets its own host and strip. The strip is declared after the host and so is
        // destroyed before it. The fixture's strip is still there too, which is why the checks
        // below look only at the local pair.
        ChordScaleViewController other(local, events);
        local.listen(other);
        announce({bar({chord("C")})});
        // Only the last case holds a bar: its host says that it is playing, and a held bar is
        // ignored then.
        c.held ? holdBar(0) : playBar(0);
        EXPECT_TRUE(other.chordViewsArray().isEmpty()) << c.name;
        EXPECT_TRUE(local.widget.findChildren<ChordScaleView*>().isEmpty()) << c.name;
    }
    // A playback bar is shown while playing; a held bar when nothing plays.
    host.playing = true;
    announce({bar({chord("C")})});
    playBar(0);
    EXPECT_EQ(shownChords(), QStringList{"C"});
    host.playing = false;
    holdBar(0);
    EXPECT_EQ(shownChords(), QStringList{"C"});
    // Playing bar 0 had made the player active; a held bar, though it shows the same card, leaves
    // it inactive.
    EXPECT_FALSE(strip.playerIsActive());
}

// Bar 2 is one past the end of a list of two. The text and the empty value matter because QVariant
// turns a failed number conversion into 0, which is a valid bar here, so the strip must not take
// them for bar 0.
TEST_F(ChordScaleStripTest, BadBarNumbersShowNothing) {
    announce({bar({chord("C")}), bar({chord("F")})});
    for (const QVariant& number :
         {QVariant(2), QVariant(-1), QVariant(QStringLiteral("one")), QVariant()}) {
        playBar(number);
        EXPECT_TRUE(strip.chordViewsArray().isEmpty()) << number.toString().toStdString();
    }
    strip.clearAllData();
    playBar(0);
    EXPECT_TRUE(strip.chordViewsArray().isEmpty()) << "no bar list";
}

TEST_F(ChordScaleStripTest, HeldOutroBarMapsToTheEndOfTheWholeSong) {
    // One chorus of 4 bars with its outro from bar 3; the whole song: 2 choruses (8),
    // then the outro bar and a closing bar.
    QList<model::Measure> whole;
    for (int i = 0; i < 8; ++i)
        whole.append(bar({chord("C")}));
    whole.append(bar({chord("G", "7")}));
    whole.append(bar({chord("C", "^7")}));
    host.outroStart = 3;
    host.chorusBars = 4;
    announce(whole);
    struct Case {
        int stop;
        qint64 held;
        qint64 shown;
    };
    // The whole song has bars 0 to 9, and its outro starts at 8. Held bar 3 is the first outro
    // bar, so it maps to 8, or to 9 when the stop is 1. Bar 2 lies before the outro and keeps its
    // number.
    for (const Case& c : {Case{0, 3, 8}, Case{1, 3, 9}, Case{0, 2, 2}}) {
        host.stop = c.stop;
        EXPECT_EQ(strip.adjustBarNumberToOutroDuringStaticSelection(c.held), c.shown);
    }
    host.stop = 0;
    holdBar(3);
    EXPECT_EQ(shownChords(), QStringList{"G7"});
    // The strip remembers the mapped number, not the 3 that was held.
    EXPECT_EQ(strip.barNumber(), 8);
    host.outroStart = 1;
    host.chorusBars = 0;
    // With the outro now starting at bar 1, held bar 3 counts as an outro bar and maps beyond
    // index 9. The range therefore has to be checked after the mapping, not only before it.
    holdBar(3);
    EXPECT_TRUE(strip.chordViewsArray().isEmpty()) << "mapped past the end";
}

TEST_F(ChordScaleStripTest, ChorusCounterKeepsTheBarListDuringPlayback) {
    const QList<model::Measure> first = {bar({chord("C")}), bar({chord("D")}), bar({chord("E")})};
    announce(first);
    host.introEnd = 1;
    playBar(2);
    chorusMark();
    EXPECT_EQ(strip.completedNumberOfChorusBars(), 2);  // bar 2 + 1, less one intro bar
    // With the count at 2 the strip holds on to its three bars and ignores this shorter list.
    // Stopping sets the count to 0, and the same announcement is then accepted.
    announce({bar({chord("F")})});
    EXPECT_EQ(strip.wholeSongBarsArray().size(), 3) << "kept once a chorus is done";
    stopPlayback();
    EXPECT_EQ(strip.completedNumberOfChorusBars(), 0);
    announce({bar({chord("F")})});
    EXPECT_EQ(strip.wholeSongBarsArray().size(), 1);
    EXPECT_EQ(strip.barNumber(), 0);
    chorusMark();
    EXPECT_EQ(strip.completedNumberOfChorusBars(), 0) << "bar 0 counts nothing";
    playBar(0);
    strip.clearAllData();
    EXPECT_TRUE(strip.wholeSongBarsArray().isEmpty());
}

// The list is posted on the worker thread, while the widgets belong to the main thread, so the
// strip may take it over only when the main thread handles its events.
TEST_F(ChordScaleStripTest, BarListFromAnotherThreadArrivesOnTheMainThread) {
    QList<model::Measure> bars = {bar({chord("B", "h7")}), bar({chord("E", "7b9")})};
    QThread* worker = QThread::create([&] { announce(bars); });
    worker->start();
    // Waiting first means that the post has finished. The empty list checked below then shows that
    // the bars were queued, not that the worker was slow, and the bars captured by reference
    // outlive the thread.
    worker->wait();
    delete worker;
    EXPECT_TRUE(strip.wholeSongBarsArray().isEmpty()) << "not yet: queued";
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.wholeSongBarsArray().size(), 2);
    playBar(1);
    EXPECT_EQ(shownChords(), QStringList{"E7b9"});
}

TEST_F(ChordScaleStripTest, RelayoutFollowsTheSideAndTheSize) {
    announce({bar({chord("D", "-7"), chord("G", "7")})});
    playBar(0);
    // Switching sides moves the cards already on show; no new bar is needed.
    strip.setDrawAtBottom(false);
    QList<ChordScaleView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->y(), 50);  // 20, plus 30 on a tablet
    host.screenState.width = 1024;
    host.screenState.height = 768;
    strip.refreshChordViews();
    // The expected frame is worked out with the layout functions, so this checks that the strip
    // passes on the new size and the top side. The numbers themselves are checked in the layout
    // test at the end.
    const double size = chordScaleCardSize(host.screenState, 2);
    EXPECT_EQ(views[1]->geometry(),
              chordScaleCardFrame({1024, 768, false, false, false, false}, size, 1, 2));
    strip.hideChords();
    EXPECT_TRUE(strip.chordsAreHidden());
    strip.showChords();
    EXPECT_FALSE(strip.chordsAreHidden());
    strip.close();
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
}

TEST_F(ChordScaleStripTest, DetailLayerPagesThroughTheScalesAndStoresTheChoice) {
    const QStringList dominant = strip.tables().scaleNamesForChord(QStringLiteral("7"));
    const QStringList minor = strip.tables().scaleNamesForChord(QStringLiteral("-7"));
    ASSERT_GE(dominant.size(), 3);
    host.choices[kStore + "|Blue Bossa|D-7"] = 1;
    // Three kinds of row: D-7 has a stored choice, G7 has none and starts at its first scale, and
    // the last quality has no scales at all.
    announce({bar({chord("D", "-7"), chord("G", "7"), chord("C", "*xyz*")})});
    playBar(0);
    QList<ChordScaleView*> cards = strip.chordViewsArray();
    ASSERT_EQ(cards.size(), 3);
    strip.chordSelectedFromChordView(*cards[1]);
    EXPECT_EQ(host.toggles, 1) << "a playing bar pauses";
    EXPECT_TRUE(strip.isShowingDetails());
    EXPECT_EQ(strip.indexOfSelectedView(), 1);
    ASSERT_NE(strip.scrollView(), nullptr);
    EXPECT_EQ(strip.scrollView()->parentWidget(), &host.widget);
    // The fade runs on the test clock, so 250 takes it to its end without real waiting.
    clock.advance(250);
    EXPECT_EQ(cards[0]->opacity(), 0.0) << "the strip's cards fade out";

    // One row per card, one page per offered scale; a chord without scales one page.
    const QList<PageIndicator*> controls = strip.detailPageControlsArray();
    const QList<QScrollArea*> rows = strip.detailScrollViewsArray();
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(controls.size(), 3);
    EXPECT_EQ(controls[0]->numberOfPages(), minor.size());
    EXPECT_EQ(controls[0]->currentPage(), 1) << "the stored choice";
    EXPECT_EQ(controls[1]->numberOfPages(), dominant.size());
    EXPECT_EQ(controls[2]->numberOfPages(), 1);
    // isVisibleTo tells whether the control would show if the host widget did, so it also works
    // while the window itself is not shown.
    EXPECT_FALSE(controls[2]->isVisibleTo(&host.widget));
    EXPECT_EQ(strip.detailChordsArray().size(), minor.size() + dominant.size() + 1);
    // A page is as wide as the host, so page 1 starts at 768 x 1.
    EXPECT_EQ(rows[0]->horizontalScrollBar()->value(), 768 * 1);

    // Tablet 768 x 1024: D = 0.78 W = 599.04, c = 199.68, rows 1.2 c apart, centred.
    const double c = 0.78 * 768 / 3;
    // The three rows take 3 x 239.6 = 718.8 of the 1024, which leaves 152.6 above them. Row 1 then
    // starts at 392. Its height of 1.3 c = 259.6 is cut to 258, a little more than the distance to
    // the next row.
    const double top = (1024 - 3 * 1.2 * c) / 2;
    EXPECT_EQ(rows[1]->geometry(), QRect(0, int(top + 1.2 * c), 768, evenFloor(1.3 * c)));
    // Direct children only, so the list holds the row's pages and not widgets nested deeper.
    const QList<ChordScaleView*> pages =
        rows[1]->widget()->findChildren<ChordScaleView*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pages.size(), dominant.size());
    // Pages lie side by side in the row's content, each card centred in its page: (768 - 599.04) /
    // 2 = 84.48, plus two pages of 768, gives x 1620. The card size of 599.04 x 199.68 is cut to
    // even numbers.
    EXPECT_EQ(pages[2]->geometry(), QRect(int((768 - 3 * c) / 2 + 768 * 2), 3, 598, 198));
    EXPECT_EQ(pages[2]->scaleName(), dominant[2]);
    EXPECT_EQ(pages[2]->chordPosition(), 1);
    EXPECT_EQ(pages[2]->diagramNumber(), 2);
    EXPECT_TRUE(pages[2]->isSelected());

    // Turning row 1 to page 2 changes the strip card and stores 2 under "G7".
    rows[1]->horizontalScrollBar()->setValue(768 * 2);
    // Setting the scroll bar emits its change signal at once, so the page control, the strip card
    // and the stored choice can be checked without processing events.
    EXPECT_EQ(controls[1]->currentPage(), 2);
    EXPECT_EQ(cards[1]->scaleName(), dominant[2]);
    EXPECT_EQ(cards[1]->diagramNumber(), 2);
    EXPECT_EQ(host.choices.value(kStore + "|Blue Bossa|G7", -1), 2);
    // Half a page is not yet a turn.
    rows[1]->horizontalScrollBar()->setValue(768 * 2 + 300);
    // The position is now 2.39 pages, which still counts as page 2.
    EXPECT_EQ(controls[1]->currentPage(), 2);
    strip.scrollViewDidScroll(7);  // no such row: ignored

    // Closing keeps the cards, which show the chosen scale, and resumes playback.
    strip.removeChordDetailsAndTogglePlayback();
    EXPECT_EQ(host.toggles, 2);
    EXPECT_EQ(strip.scrollView(), nullptr);
    EXPECT_FALSE(strip.isShowingDetails());
    EXPECT_TRUE(strip.detailChordsArray().isEmpty());
    // Compares pointers: these are the same card widgets as before the layer opened, not new ones.
    EXPECT_EQ(strip.chordViewsArray(), cards);
    clock.advance(250);
    EXPECT_EQ(cards[1]->opacity(), 1.0) << "and back in";
    EXPECT_EQ(cards[1]->scaleName(), dominant[2]);
    // The strip forgets its scroll view at once, but the widgets are counted only after the
    // pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.widget.findChildren<QScrollArea*>().isEmpty());
}

TEST_F(ChordScaleStripTest, DetailLayerOfAHeldBarAndTheNextBar) {
    announce({bar({chord("C", "^7")}), bar({chord("F", "^7")})});
    holdBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[0]);
    EXPECT_EQ(host.toggles, 0) << "nothing plays";
    ASSERT_NE(strip.scrollView(), nullptr);
    // A new bar removes the layer without touching the player.
    holdBar(1);
    EXPECT_EQ(strip.scrollView(), nullptr);
    EXPECT_FALSE(strip.isShowingDetails());
    EXPECT_EQ(shownChords(), QStringList{"F^7"});
    // With no layer open this must not reach the player, or closing twice would start or stop
    // playback by mistake.
    strip.removeChordDetailsAndTogglePlayback();
    EXPECT_EQ(host.toggles, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.widget.findChildren<QScrollArea*>().isEmpty());
}

TEST_F(ChordScaleStripTest, DetailLayerScrollsWhenTheRowsDoNotFit) {
    // Phone 375 x 400: D = 0.9 W' (W' 374), rows 1.2 c = 134.64 apart; 4 rows need 538.
    host.screenState = {375, 400, true, false, false, true};
    announce({bar({chord("C"), chord("A", "-7"), chord("D", "-7"), chord("G", "7")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 4);
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[3]);
    ASSERT_NE(strip.scrollView(), nullptr);
    // 1.2 x 0.9 x 374 / 3 = 134.64, so four rows need 538.56, cut to 538.
    const double pitch = 1.2 * 0.9 * 374 / 3;
    EXPECT_EQ(strip.scrollView()->widget()->height(), int(4 * pitch));
    // The last card was selected, so the layer opens scrolled to its end: 538 - 400 = 138.
    EXPECT_EQ(strip.scrollView()->verticalScrollBar()->value(), int(4 * pitch) - 400);
    // Centring rows that are taller than the screen would give a negative start, so they begin at
    // 0 instead.
    EXPECT_EQ(strip.detailScrollViewsArray()[0]->y(), 0);
}

// Renders the strip over a dark stand-in for the chart, to be looked at: a bar of four
// chords in bass clef, tests/ui/chords/chord_scale_strip.png in the build folder.
TEST_F(ChordScaleStripTest, Screenshot) {
    Defaults::standardDefaults().setBool(QStringLiteral("ZVB_CHORD_SCALES_CLEF"), true);
    host.widget.setStyleSheet(QStringLiteral("background-color: #1b2730"));
    announce({bar({chord("C", "^7"), chord("A", "7b9"), chord("D", "-7"), chord("G", "n")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 4);
    QImage shot(host.widget.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::black);
    host.widget.render(&shot);
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/chords");
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/chord_scale_strip.png")));
    // The cards draw something over the background.
    const QRect card = strip.chordViewsArray().front()->geometry();
    // The four cards sit in the lower part of the widget, so the pixel at (10, 10) is plain
    // background.
    EXPECT_NE(shot.pixel(card.center()), shot.pixel(10, 10));

    // The detail layer over it, row 1 turned to its second scale: chord_scale_detail.png.
    host.widget.show();
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[1]);
    strip.detailScrollViewsArray()[1]->horizontalScrollBar()->setValue(768);
    // Ends the fade, so the picture shows the finished detail layer and not a state halfway
    // through.
    clock.advance(250);
    QCoreApplication::processEvents();
    // The image is used a second time, so the strip drawn into it earlier is wiped first.
    shot.fill(Qt::black);
    host.widget.render(&shot);
    ASSERT_TRUE(shot.save(dir + QStringLiteral("/chord_scale_detail.png")));
    // And at 2x, as a high-density screen draws it.
    QImage sharp(host.widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    // The image has twice the pixels in each direction. The ratio keeps the painter in widget
    // coordinates; without it the drawing would fill only the top left quarter.
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::black);
    host.widget.render(&sharp);
    ASSERT_TRUE(sharp.save(dir + QStringLiteral("/chord_scale_detail@2x.png")));
}

TEST(ChordScaleStripLayout, SizesAndFrames) {
    // Phone 667 x 375 in landscape at the bottom: three cards in two columns from half
    // the height (two left, one right).
    const QList<testing::LayoutCase> cases = {
        {"phone landscape, 3",
         {667, 375, true, true, false, true},
         3,
         {{66, 187, 266, 88}, {333, 187, 266, 88}, {66, 280, 266, 88}}},
        {"phone landscape, 3, top",
         {667, 375, true, true, false, false},
         3,
         {{66, 0, 266, 88}, {333, 0, 266, 88}, {66, 93, 266, 88}}},
        {"phone portrait, 1, controls",
         {375, 667, true, false, true, false},
         1,
         {{45, 50, 284, 94}}},
        {"tablet, 1, bottom, controls",
         {768, 1024, false, false, true, true},
         1,
         {{92, 709, 582, 194}}},
    };
    // The screen values in the table are width, height, phone, landscape, controls shown and strip
    // at the bottom. Controls make a single card smaller: 0.95 x 375 x 0.8 = 285, cut to 284.
    testing::expectFrames(cases, chordScaleCardSize, chordScaleCardFrame, "card");
    EXPECT_DOUBLE_EQ(chordScaleCardSize({667, 375, true, true, false, true}, 1),
                     375 / 2.3 * 3 * 0.95);
    // The size is a width before rounding, the smaller of 0.95 W and the share of the height. Two
    // cards on this phone could be 413 wide by height, so the width limits them to 356.25; with
    // three the height allows only 275.5.
    EXPECT_DOUBLE_EQ(chordScaleCardSize({375, 667, true, false, false, true}, 2), 0.95 * 375);
    EXPECT_DOUBLE_EQ(chordScaleCardSize({375, 667, true, false, false, true}, 3),
                     667 / 2.3 / 3 * 3 * 0.95);
}

}  // namespace
}  // namespace ui::chords
