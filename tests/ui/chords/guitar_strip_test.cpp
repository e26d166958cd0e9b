#include "ui/chords/chord_scale_strip_layout.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/guitar_chords_view_controller.h"
#include "ui/chords/guitar_strip_layout.h"
#include "ui/chords/page_indicator.h"
#include "ui/chords/piano_strip_layout.h"

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_tables.h"
#include "fake_strip_host.h"
#include "foundation/defaults.h"
#include "strip_fixture.h"
#include "ui/platform/animator.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using foundation::Defaults;
using testing::bar;
using testing::chord;
using testing::FakeHost;

const QString kGuitar = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR");
const QString kUkulele = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE");

QStringList guitarTable(const char* quality, const char* key) {
    return ::chords::ChordDiagramTables::guitarChords().value(quality).value(key);
}

// The fingering (position "=" code) a table list shows by default.
QString defaultOf(const QStringList& choices) {
    const int index = ::chords::defaultFingeringIndex(choices);
    const ::chords::DiagramChoice choice = ::chords::DiagramChoice::parse(choices.at(index));
    return QString::number(choice.position.toInt()) + '=' + choice.code;
}

class GuitarStripTest : public testing::StripFixture<GuitarChordsViewController> {
protected:
    void SetUp() override {
        host.on = false;
        host.guitarOn = true;
    }
    void TearDown() override {
        Defaults::standardDefaults().removeObject(QStringLiteral("GUITAR_CHORDS_LEFT_HANDED"));
    }
    QStringList shown() const {
        QStringList out;
        for (const GuitarChordView* view : strip.chordViewsArray())
            out.append(view->chordName() + ' ' + view->position() + '=' + view->chordCode());
        return out;
    }
};

TEST(GuitarStripLayout, SizesAndFrames) {
    // Tablet 768 wide: s = 0.95 * 768 / 3 = 243.2, gap 12, centre 384.
    const QList<testing::LayoutCase> cases = {
        {"tablet, 1, bottom", {768, 1024, false, false, false, true}, 1, {{262, 750, 242, 242}}},
        {"tablet, 2, top",
         {768, 1024, false, false, false, false},
         2,
         {{134, 55, 242, 242}, {390, 55, 242, 242}}},
        {"tablet, 3, top, controls",
         {768, 1024, false, false, true, false},
         3,
         {{7, 45, 242, 242}, {262, 45, 242, 242}, {517, 45, 242, 242}}},
        {"phone portrait, 1, bottom",
         {375, 667, true, false, false, true},
         1,
         {{97, 484, 178, 178}}},
    };
    testing::expectFrames(cases, guitarDiagramSize, guitarDiagramFrame, "diagram");
    // On a tablet at the bottom with the controls shown, a diagram of 100 on a view 768
    // high stands at 558; eight diagrams all start at the centre.
    EXPECT_EQ(guitarDiagramFrame({1024, 768, false, true, true, true}, 100, 0, 1).y(), 558);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(guitarDiagramFrame({768, 1024, false, false, false, true}, 80, i, 8).x(), 384);
    EXPECT_DOUBLE_EQ(guitarDiagramSize({375, 667, true, false, false, true}, 2), 0.475 * 375);
    EXPECT_DOUBLE_EQ(guitarDiagramSize({667, 375, true, true, false, true}, 3), 0.38 * 375);
}

// A desktop view far wider than high (a window at its least height across a wide
// screen): sized by the width alone, each strip would stand taller than the chart's pane.
// Each keeps to half of what the controls leave (330 - 110 = 220); a phone keeps its own
// rules.
TEST(StripLayouts, ADesktopViewFarWiderThanHighKeepsEachStripToHalfItsRoom) {
    const StripScreen wide{1080, 330, false, true, true, true};
    EXPECT_DOUBLE_EQ(guitarDiagramSize(wide, 2), 110);
    EXPECT_DOUBLE_EQ(pianoDiagramSize(wide, 1), 110 * 4 / 1.05);  // one keyboard, 110 high
    EXPECT_DOUBLE_EQ(pianoDiagramSize(wide, 2), 110 * 4 / 2.1);   // two, one above the other
    EXPECT_DOUBLE_EQ(chordScaleCardSize(wide, 1), 110 * 3 / 1.05);
    for (int count = 1; count <= 4; ++count) {
        const double size = guitarDiagramSize(wide, count);
        const QRect frame = guitarDiagramFrame(wide, size, 0, count);
        EXPECT_GE(frame.top(), 330 - 110 - 110) << count << " diagrams";
    }
    // Without the controls the room is the view less 30.
    EXPECT_DOUBLE_EQ(guitarDiagramSize({1080, 330, false, true, false, true}, 3), 150);
    // A tablet's strip is as before.
    EXPECT_DOUBLE_EQ(guitarDiagramSize({1024, 768, false, true, true, true}, 3), 0.95 * 1024 / 3);
}

TEST_F(GuitarStripTest, ShowsOneDiagramPerChordChangeWithItsDefaultFingering) {
    announce({bar({chord("C"), chord("C"), chord("G"), chord("G"), chord("C")}),
              bar({chord("D", "-7"), chord("G", "7"), chord("C", "", "E"), chord("C", "", "F#")}),
              bar({chord("F", "*xyz*")})});
    playBar(0);
    const QString c = defaultOf(guitarTable("maj", "C"));
    const QString g = defaultOf(guitarTable("maj", "G"));
    EXPECT_EQ(shown(), QStringList({"C " + c, "G " + g, "C " + c}));
    EXPECT_EQ(c, QString("0=x32010"));
    for (const GuitarChordView* view : strip.chordViewsArray()) {
        EXPECT_EQ(view->parentWidget(), &host.widget);
        EXPECT_FALSE(view->isUkulele());
    }

    // A slash chord the table has keeps its bass; one it lacks draws the plain chord.
    playBar(1);
    EXPECT_EQ(shown(), QStringList({"D-7 " + defaultOf(guitarTable("-7", "D-7")),
                                    "G7 " + defaultOf(guitarTable("7", "G7")),
                                    "C/E " + defaultOf(guitarTable("maj", "C/E")), "C " + c}));
    // A quality without a table: the name and a blank diagram.
    playBar(2);
    EXPECT_EQ(shown(), QStringList({"Fxyz =xxxxxx"}));
}

TEST_F(GuitarStripTest, UkuleleAndStoredChoices) {
    const QStringList choices = guitarTable("maj", "C");
    ASSERT_GE(choices.size(), 3);
    host.choices[kGuitar + "|Blue Bossa|C"] = 2;
    host.choices[kGuitar + "|Blue Bossa|G"] = 40;  // stale: the default
    announce({bar({chord("C"), chord("G")}), bar({chord("C", "", "E")})});
    playBar(0);
    const ::chords::DiagramChoice chosen = ::chords::DiagramChoice::parse(choices[2]);
    EXPECT_EQ(strip.chordViewsArray()[0]->chordCode(), chosen.code);
    EXPECT_EQ(strip.chordViewsArray()[1]->chordCode(),
              ::chords::DiagramChoice::parse(defaultOf(guitarTable("maj", "G"))).code);

    // The ukulele strip: ukulele views, table and store type; C/E shares C's choice.
    host.guitarOn = false;
    host.ukuleleOn = true;
    const QStringList ukulele =
        ::chords::ChordDiagramTables::ukuleleChords().value("maj").value("C");
    ASSERT_GE(ukulele.size(), 2);
    host.choices[kUkulele + "|Blue Bossa|C"] = 1;
    playBar(1);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    const GuitarChordView& view = *strip.chordViewsArray()[0];
    EXPECT_TRUE(strip.ukulele());
    EXPECT_TRUE(view.isUkulele());
    EXPECT_EQ(view.chordCode(), ::chords::DiagramChoice::parse(ukulele[1]).code);
    EXPECT_EQ(view.chordName(), QString("C")) << "the ukulele table has no C/E";
}

TEST_F(GuitarStripTest, WhenABarIsShown) {
    announce({bar({chord("C")})});
    struct Case {
        const char* name;
        bool guitar, ukulele, piano, scales, exporting, playing, held;
        int font;
        bool shows;
    };
    const QList<Case> cases = {
        {"playing bar", true, false, false, false, false, true, false, 0, true},
        {"held bar, nothing plays", true, false, false, false, false, false, true, 0, true},
        {"held bar while playing", true, false, false, false, false, true, true, 0, false},
        {"strips off", false, false, false, false, false, false, false, 0, false},
        {"ukulele on", false, true, false, false, false, false, false, 0, true},
        {"exporting", true, false, false, false, true, false, false, 0, false},
        {"chart draws guitar diagrams, held", false, false, false, false, false, false, true, 2,
         true},
        {"chart draws guitar diagrams, played", false, false, false, false, false, true, false, 2,
         false},
        {"chart draws guitar diagrams, piano on", false, false, true, false, false, false, true, 2,
         false},
        {"chart draws guitar diagrams, scales on", false, false, false, true, false, false, true, 2,
         false},
    };
    for (const Case& c : cases) {
        host.guitarOn = c.guitar;
        host.ukuleleOn = c.ukulele;
        host.pianoOn = c.piano;
        host.on = c.scales;
        host.exporting = c.exporting;
        host.playing = c.playing;
        host.font = c.font;
        if (c.held)
            holdBar(0);
        else
            playBar(0);
        EXPECT_EQ(strip.chordViewsArray().size(), c.shows ? 1 : 0) << c.name;
        EXPECT_EQ(strip.playerIsActive(), !c.held) << c.name;
    }
    // The tray hides the strip on a tablet; a stop empties it.
    host.guitarOn = true;
    host.ukuleleOn = host.pianoOn = host.on = host.exporting = host.playing = false;
    host.font = 0;
    host.tray = true;
    playBar(0);
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
    host.tray = false;
    playBar(0);
    EXPECT_EQ(strip.chordViewsArray().size(), 1);
    center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"));
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
    playBar(5);  // out of range
    EXPECT_TRUE(strip.chordViewsArray().isEmpty());
}

TEST_F(GuitarStripTest, DetailLayerPagesThroughTheFingeringsAndTheChartTakesThem) {
    const QStringList c = guitarTable("maj", "C");
    const QStringList g = guitarTable("maj", "G");
    announce({bar({chord("C"), chord("G"), chord("F", "*xyz*")})});
    host.playing = true;
    playBar(0);
    QList<GuitarChordView*> views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 3);
    strip.chordSelectedFromChordView(*views[1]);
    EXPECT_EQ(host.toggles, 1) << "a playing bar pauses";
    EXPECT_TRUE(strip.isShowingDetails());
    EXPECT_EQ(strip.indexOfSelectedView(), 1);
    ASSERT_NE(strip.mainScrollView(), nullptr);
    EXPECT_EQ(strip.mainScrollView()->parentWidget(), &host.widget);
    clock.advance(250);
    EXPECT_EQ(views[0]->opacity(), 0.0) << "the strip fades out";
    EXPECT_EQ(platform::Animator::opacity(*strip.mainScrollView()), 1.0) << "the layer in";

    // Every diagram gets a row, one page per fingering; no fingering: one blank page.
    ASSERT_EQ(strip.detailChordsArray().size(), 3);
    EXPECT_EQ(strip.detailChordsArray()[0], c);
    EXPECT_EQ(strip.detailChordsArray()[2], QStringList{QString()});
    const QList<PageIndicator*> controls = strip.detailPageControlsArray();
    ASSERT_EQ(controls.size(), 3);
    // Only the indicators, not every widget of the layer.
    EXPECT_EQ(strip.mainScrollView()->findChildren<PageIndicator*>().size(), 3);
    EXPECT_EQ(controls[0]->numberOfPages(), c.size());
    EXPECT_EQ(controls[0]->currentPage(), ::chords::defaultFingeringIndex(c));
    EXPECT_EQ(controls[2]->numberOfPages(), 1);
    const QList<ChordViewBase*> pages = strip.detailPages(1);
    ASSERT_EQ(pages.size(), g.size());
    for (int q = 0; q < g.size(); ++q) {
        const auto* page = qobject_cast<GuitarChordView*>(pages[q]);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->position() + '=' + page->chordCode(), g[q]);
        EXPECT_EQ(page->chordName(), QString("G"));
        EXPECT_TRUE(page->isSelected());
    }
    // On a tablet the pages lie over their diagram: 1.1 K wide from 0.05 K to its left.
    const QRect diagram = views[1]->geometry();
    const QScrollArea* row = strip.detailScrollViewsArray()[1];
    EXPECT_EQ(row->geometry(), QRect(int(diagram.x() - 0.05 * diagram.width()), diagram.y(),
                                     evenFloor(1.1 * diagram.width()), diagram.width()));

    // Turning row 1 to its page 4 changes the strip diagram and stores 4 for "G".
    QScrollArea* paging = strip.detailScrollViewsArray()[1];
    paging->horizontalScrollBar()->setValue(4 * paging->width());
    EXPECT_EQ(controls[1]->currentPage(), 4);
    EXPECT_EQ(views[1]->position() + '=' + views[1]->chordCode(), g[4]);
    EXPECT_EQ(host.choices.value(kGuitar + "|Blue Bossa|G", -1), 4);
    EXPECT_EQ(host.chartRefreshes, 0) << "the chart follows when the layer closes";

    // A tap on the layer closes it, has the chart redraw, shows the bar again with the
    // stored choice and resumes.
    strip.removeChordDetailsAndTogglePlayback();
    EXPECT_EQ(host.toggles, 2);
    EXPECT_EQ(host.chartRefreshes, 1);
    EXPECT_EQ(strip.mainScrollView(), nullptr);
    EXPECT_FALSE(strip.isShowingDetails());
    views = strip.chordViewsArray();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[1]->position() + '=' + views[1]->chordCode(), g[4]);
    EXPECT_EQ(views[1]->opacity(), 1.0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.widget.findChildren<QScrollArea*>().isEmpty());
}

// Regression: a tap on a page diagram built the layer anew with the wrong indices.
// Now it closes the layer like a tap beside it, and every row keeps its own page.
TEST_F(GuitarStripTest, TapOnAPageClosesTheLayerKeepingEachRowsChoice) {
    const QStringList c = guitarTable("maj", "C");
    announce({bar({chord("C"), chord("G")})});
    holdBar(0);
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[0]);
    QScrollArea* paging = strip.detailScrollViewsArray()[0];
    paging->horizontalScrollBar()->setValue(1 * paging->width());
    EXPECT_EQ(host.choices.value(kGuitar + "|Blue Bossa|C", -1), 1);
    auto* page = strip.detailPages(0).at(1);
    host.widget.show();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
    QCoreApplication::processEvents();
    EXPECT_EQ(strip.mainScrollView(), nullptr);
    EXPECT_EQ(host.toggles, 0) << "a held bar plays nothing";
    EXPECT_EQ(host.stores, 1);
    ASSERT_EQ(strip.chordViewsArray().size(), 2);
    EXPECT_EQ(
        strip.chordViewsArray()[0]->position() + '=' + strip.chordViewsArray()[0]->chordCode(),
        c[1]);
    EXPECT_EQ(strip.chordViewsArray()[1]->chordName(), QString("G"));
}

// The song screen's controls cover the bottom 106 points of its view while shown; the
// layout leaves 110 under the strip, so the page dots (1.05 K down) fell on the controls.
// The rows are lifted just clear of them; with the controls hidden they stay put.
TEST_F(GuitarStripTest, PageDotsStandClearOfTheVisibleControls) {
    for (const bool controls : {true, false}) {
        SCOPED_TRACE(controls ? "controls shown" : "controls hidden");
        host.screenState = {768, 1024, false, false, controls, true, controls ? 106.0 : 0.0};
        announce({bar({chord("C"), chord("G")})});
        holdBar(0);
        const QList<GuitarChordView*> views = strip.chordViewsArray();
        ASSERT_EQ(views.size(), 2);
        strip.chordSelectedFromChordView(*views[0]);
        const QList<PageIndicator*> dots = strip.detailPageControlsArray();
        ASSERT_EQ(dots.size(), 2);
        for (int j = 0; j < 2; ++j) {
            const QRect row = strip.detailScrollViewsArray()[j]->geometry();
            const double dotBottom =
                dots[j]->mapTo(&host.widget, QPointF(dots[j]->rect().center())).y() +
                PageIndicator::kDotDiameter / 2;
            if (controls) {
                EXPECT_LE(dotBottom, 1024 - 106 - 4) << "row " << j;
                EXPECT_GT(dotBottom, 1024 - 106 - 12) << "lifted no more than needed";
                EXPECT_LT(row.y(), views[j]->y());
            } else {
                EXPECT_EQ(row.y(), views[j]->y()) << "the pages lie on their diagram";
            }
            EXPECT_GT(dotBottom, row.bottom()) << "the dots stay under their pages";
        }
        strip.removeChordDetailsAndTogglePlayback();
    }
}

// A screen reader reads a strip diagram as a button named after its chord, and pressing
// it opens the detail layer as a tap does.
TEST_F(GuitarStripTest, DiagramsAreNamedButtons) {
    announce({bar({chord("D", "-7"), chord("G", "7")})});
    holdBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 2);
    QAccessibleInterface* diagram =
        QAccessible::queryAccessibleInterface(strip.chordViewsArray()[1]);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->role(), QAccessible::Button);
    EXPECT_EQ(diagram->text(QAccessible::Name), QString("G7"));
    ASSERT_NE(diagram->actionInterface(), nullptr);
    diagram->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(strip.isShowingDetails());
    EXPECT_EQ(strip.indexOfSelectedView(), 1);
}

TEST_F(GuitarStripTest, FadesEndInTheRightState) {
    announce({bar({chord("C"), chord("G")})});
    playBar(0);
    const QList<GuitarChordView*> views = strip.chordViewsArray();
    strip.hideChords();
    EXPECT_TRUE(strip.chordsAreHidden());
    clock.advance(100);
    EXPECT_GT(views[0]->opacity(), 0.0);
    EXPECT_LT(views[0]->opacity(), 1.0);
    clock.advance(150);
    EXPECT_EQ(views[0]->opacity(), 0.0);
    EXPECT_EQ(views[1]->opacity(), 0.0);
    EXPECT_TRUE(views[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Nothing of a faded diagram is drawn.
    {
        QImage shot(views[0]->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        views[0]->render(&shot, {}, {}, QWidget::DrawChildren);
        bool blank = true;
        for (int y = 0; y < shot.height() && blank; y += 4)
            for (int x = 0; x < shot.width() && blank; x += 4)
                blank = qAlpha(shot.pixel(x, y)) == 0;
        EXPECT_TRUE(blank);
    }
    strip.showChords();
    EXPECT_FALSE(strip.chordsAreHidden());
    clock.advance(250);
    EXPECT_EQ(views[0]->opacity(), 1.0);
    EXPECT_FALSE(views[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A new bar's diagrams come in visible.
    playBar(0);
    EXPECT_EQ(strip.chordViewsArray()[0]->opacity(), 1.0);
}

TEST_F(GuitarStripTest, HeldOutroBarMapsToTheEndOfTheWholeSong) {
    // One chorus of 3 bars (the last is the outro), played twice and closed: 7 bars.
    host.outroStart = 2;
    host.chorusBars = 3;
    announce({bar({chord("C")}), bar({chord("F")}), bar({chord("G")}), bar({chord("C")}),
              bar({chord("F")}), bar({chord("A", "-7")}), bar({chord("D", "-7")})});
    holdBar(2);
    ASSERT_EQ(strip.chordViewsArray().size(), 1);
    // 2 - 3 + 7 - 1 (no stop bar) = 5.
    EXPECT_EQ(strip.chordViewsArray()[0]->chordName(), QString("A-7"));
    host.stop = 4;
    holdBar(2);
    EXPECT_EQ(strip.chordViewsArray()[0]->chordName(), QString("D-7"));
    EXPECT_EQ(strip.adjustBarNumberToOutroDuringStaticSelection(1), 1);
}

// Renders the strip and its detail layer over a dark stand-in for the chart at 1x and
// 2x, to be looked at: tests/ui/chords/guitar_strip*.png in the build folder.
TEST_F(GuitarStripTest, Screenshots) {
    host.widget.setStyleSheet(QStringLiteral("background-color: #1b2730"));
    announce({bar({chord("C", "^7"), chord("A", "-7"), chord("D", "-7", "C"), chord("G", "7")})});
    playBar(0);
    ASSERT_EQ(strip.chordViewsArray().size(), 4);
    host.widget.show();
    ASSERT_NO_FATAL_FAILURE(testing::saveShots(host.widget, QStringLiteral("guitar_strip")));
    strip.chordSelectedFromChordView(*strip.chordViewsArray()[1]);
    clock.advance(250);
    QScrollArea* paging = strip.detailScrollViewsArray()[1];
    paging->horizontalScrollBar()->setValue(paging->width());
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(testing::saveShots(host.widget, QStringLiteral("guitar_detail")));
}

}  // namespace
}  // namespace ui::chords
