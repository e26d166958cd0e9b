// The chart while the band plays: the playing row and the row after it stay in sight of
// a pane that cannot show the whole chart, a chart that fits after a moderate squeeze is
// fitted, and the strips' bands are kept clear.
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include "chart_highlight.h"
#include "model/chart_geometry.h"
#include "song_screen_fixture.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

// Eight rows of four bars: taller than the pane at any squeeze the chart allows.
QString rows(int count) {
    QString chart = QStringLiteral("[T44");
    for (int row = 0; row < count; ++row) {
        chart += QStringLiteral("C^7   |A-7   |D-7   |G7   ");
        chart += row + 1 == count ? QStringLiteral("Z") : QStringLiteral("|");
    }
    return chart;
}

class SongScreenFollow : public SongScreenFixture {
protected:
    ui::song::SongPageViewController& page() {
        return *screen->findChild<ui::song::SongPageViewController*>();
    }
    QScrollBar& bar() { return *page().scrollArea()->verticalScrollBar(); }
    int coveredSights = 0;  // looks at the chart while a strip showed
    int lastRowBar = 28;    // the first bar of the chart's last row
    int playingBar() { return highlightedBar(screen->songView()->song().chordProgression); }
    // Plays until bar `n` (from 0) is highlighted; the milliseconds that took.
    int playUntilBar(int n, int limitMs) {
        int done = 0;
        while (playingBar() != n && done < limitMs) {
            playFor(10);
            done += 10;
        }
        return done;
    }

    void openChart(const QString& title, const QString& chart) {
        ASSERT_TRUE(book->addUserSong(title, "Me", "Medium Swing", "4/4", "C", chart));
        list.songs.append(*book->song(title));
        open(static_cast<int>(list.songs.size()) - 1);
        QCoreApplication::processEvents();
    }

    struct Sight {
        int bar = -1;
        int scroll = 0;
        QString problem;  // empty when the playing row and the next are in sight
    };

    // Plays until the band stops, looking at the chart at every change of the playing
    // bar: where the marker was drawn against what the pane shows (less the bands given).
    QList<Sight> playAndLook(int limitMs) {
        QList<Sight> seen;
        int last = -1;
        for (int done = 0; done < limitMs; done += 10) {
            playFor(10);
            ui::song::SongView& view = *screen->songView();
            const int shownBar = highlightedBar(view.song().chordProgression);
            if (shownBar != last && shownBar >= 0) {
                view.repaint();
                QCoreApplication::processEvents();
                Sight sight{shownBar, bar().value(), {}};
                // What the strips cover of the pane.
                const QRect pane(page().mapTo(screen, QPoint(0, 0)), page().size());
                const QRect covered = screen->strips().coveredRect() & pane;
                const bool low = covered.center().y() >= pane.center().y();
                const int coverTop =
                    covered.isEmpty() || low ? 0 : covered.bottom() - pane.top() + 1;
                const int coverBottom =
                    covered.isEmpty() || !low ? 0 : pane.bottom() - covered.top() + 1;
                if (!covered.isEmpty()) {
                    ++coveredSights;
                }
                const std::optional<QRectF> marker = view.markerBox();
                const double v = view.canvas().unitY();
                const int top = bar().value() + coverTop;
                const int bottom =
                    bar().value() + page().scrollArea()->viewport()->height() - coverBottom;
                const bool lastRow = shownBar >= lastRowBar;
                const double needed =
                    marker
                        ? marker->bottom() + (lastRow ? 0 : model::ChartLayoutGrid::kRowPitch * v)
                        : 0;
                if (!marker) {
                    sight.problem = "no marker drawn";
                } else if (marker->top() < top || needed > bottom) {
                    sight.problem = QStringLiteral("rows %1..%2 shown %3..%4")
                                        .arg(marker->top())
                                        .arg(needed)
                                        .arg(top)
                                        .arg(bottom);
                }
                seen.append(sight);
            }
            last = shownBar;
            if (done > 200 && !player().isPlaying() && !player().isGenerating()) {
                break;
            }
        }
        return seen;
    }
};

// Two choruses of a 32-bar chart in a pane that shows about half of it: every bar is
// played with its row and the next one in sight, the page turns a few times (not at
// every bar) and the second chorus starts from the top again.
TEST_F(SongScreenFollow, ThePlayingRowAndTheNextStayInSightThroughEveryChorus) {
    openChart("Long", rows(8));
    ASSERT_GT(screen->songView()->height(), page().scrollArea()->viewport()->height())
        << "the chart must be taller than its pane for this test";
    EXPECT_TRUE(bar().isVisible()) << "a chart that scrolls shows its scroll bar";
    screen->playback().setPlayerTempo(300);
    screen->playback().setPlayerChoruses(2);
    screen->playback().playButtonPressed();
    const QList<Sight> seen = playAndLook(120'000);
    ASSERT_EQ(seen.size(), 64);
    QSet<int> scrolls;
    for (qsizetype i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].problem.isEmpty())
            << "bar " << seen[i].bar << " of chorus " << i / 32 + 1 << ": "
            << seen[i].problem.toStdString();
        EXPECT_EQ(seen[i].bar, i % 32);
        scrolls.insert(seen[i].scroll);
    }
    EXPECT_EQ(seen[32].scroll, 0) << "the second chorus starts from the chart's top";
    EXPECT_GE(scrolls.size(), 2) << "the chart never turned";
    EXPECT_LE(scrolls.size(), 5) << "the chart turns a page at a time, not at every bar";
}

// Full Screen with the piano strip, whose keyboards cover a large band of the pane: the
// rows are kept in what the strip leaves, the last rows included (the chart scrolls
// them clear of a strip at the bottom).
TEST_F(SongScreenFollow, TheStripsNeverHideThePlayingRow) {
    for (const int count : {3, 8}) {
        SCOPED_TRACE(testing::Message() << count << " rows");
        openChart(QStringLiteral("Strips %1").arg(count), rows(count));
        screen->setFullScreen(true);
        screen->strips().setChordStrip(ui::player::ChordStrip::Piano);
        screen->playback().setPlayerTempo(300);
        screen->playback().setPlayerChoruses(1);
        coveredSights = 0;
        lastRowBar = 4 * (count - 1);
        screen->playback().playButtonPressed();
        const QList<Sight> seen = playAndLook(60'000);
        ASSERT_EQ(seen.size(), 4 * count);
        EXPECT_GT(coveredSights, 2 * count) << "the strip hardly showed";
        for (const Sight& sight : seen) {
            EXPECT_TRUE(sight.problem.isEmpty())
                << "bar " << sight.bar << ": " << sight.problem.toStdString();
        }
        screen->setFullScreen(false);
    }
}

// Stopped, the chart shows from its top again (in Full Screen beside a strip, where the
// band had turned it): by Stop while it plays, by Stop while it is paused, and at the
// end of the song. A bar held while the band plays stops it too, and keeps the chart
// where the user holds it.
TEST_F(SongScreenFollow, AStopShowsTheChartFromItsTopAndAHeldBarStays) {
    openChart("Stopped", rows(8));
    screen->setFullScreen(true);
    screen->strips().setChordStrip(ui::player::ChordStrip::Piano);
    screen->playback().setPlayerTempo(300);
    screen->playback().setPlayerChoruses(1);
    enum class How { Stop, StopWhilePaused, End, Hold };
    for (const How how : {How::Stop, How::StopWhilePaused, How::End, How::Hold}) {
        SCOPED_TRACE(static_cast<int>(how));
        screen->songView()->dismissSelectionButtons();
        screen->playback().playButtonPressed();
        playUntilBar(24, 30'000);  // the seventh row: the chart has turned
        ASSERT_EQ(playingBar(), 24);
        ASSERT_GT(bar().value(), 0);
        switch (how) {
            case How::Stop:
                screen->stopPlayback();
                break;
            case How::StopWhilePaused:
                screen->playback().playButtonPressed();
                ASSERT_TRUE(player().isPaused());
                screen->stopPlayback();
                break;
            case How::End:
                playFor(10'000);
                ASSERT_FALSE(player().isPlaying());
                break;
            case How::Hold: {
                ui::song::SongView& view = *screen->songView();
                const QPoint at = view.mapFromGlobal(page().scrollArea()->viewport()->mapToGlobal(
                    page().scrollArea()->viewport()->rect().center()));
                QTest::mousePress(&view, Qt::LeftButton, {}, at);
                playFor(600);
                ASSERT_FALSE(player().isPlaying());
                ASSERT_TRUE(view.selectionMode());
                QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
                break;
            }
        }
        playFor(100);
        if (how == How::Hold) {
            EXPECT_GT(bar().value(), 0) << "the held bar's chart went back to its top";
        } else {
            EXPECT_EQ(bar().value(), 0) << "the stopped chart stays turned";
        }
    }
    screen->setFullScreen(false);
}

// A scroll by the user while the band plays is not undone at the next bar of the same
// row; once the band has moved on to another row and a few seconds have passed, the
// chart follows again.
TEST_F(SongScreenFollow, AScrollByTheUserHoldsUntilTheBandMovesOnAndTimePasses) {
    openChart("Held", rows(8));
    screen->playback().setPlayerTempo(120);  // two seconds a bar
    screen->playback().setPlayerChoruses(1);
    screen->playback().playButtonPressed();
    playUntilBar(0, 10'000);
    ASSERT_EQ(playingBar(), 0);
    bar().triggerAction(QAbstractSlider::SliderToMaximum);
    const int scrolled = bar().value();
    ASSERT_GT(scrolled, 0);
    playUntilBar(1, 3'000);  // the next bar, same row, within the hold
    EXPECT_EQ(playingBar(), 1);
    EXPECT_EQ(bar().value(), scrolled) << "the user's scroll was undone within the row";
    playUntilBar(4, 7'000);  // the second row, more than three seconds later
    EXPECT_EQ(playingBar(), 4);
    EXPECT_LT(bar().value(), scrolled) << "the chart no longer follows the band";
}

// A chart a few points taller than its pane turns at its last row by those few points:
// the next chorus shows the chart from its top again, title and chorus label with it
// (the page stayed turned, as the first rows were still in sight of it).
TEST_F(SongScreenFollow, AChartAFewPointsTallerThanItsPaneShowsItsTopAtTheNextChorus) {
    openChart("Nearly", rows(8));
    int excess = 0;
    for (int height = 1600; height > 300; --height) {
        stack->resize(900, height);
        QCoreApplication::processEvents();
        excess = screen->songView()->height() - page().scrollArea()->viewport()->height();
        if (excess > 0 && excess <= 12) {
            break;
        }
    }
    ASSERT_GT(excess, 0);
    ASSERT_LE(excess, 12) << "no pane a few points shorter than the chart";
    screen->playback().setPlayerTempo(300);
    screen->playback().setPlayerChoruses(2);
    screen->playback().playButtonPressed();
    const QList<Sight> seen = playAndLook(120'000);
    ASSERT_EQ(seen.size(), 64);
    EXPECT_GT(seen[31].scroll, 0) << "the last row turned the chart";
    for (qsizetype i = 32; i < 36; ++i) {
        EXPECT_EQ(seen[i].scroll, 0) << "bar " << seen[i].bar << " of the second chorus";
    }
    for (const Sight& sight : seen) {
        EXPECT_TRUE(sight.problem.isEmpty())
            << "bar " << sight.bar << ": " << sight.problem.toStdString();
    }
}

// A chart a little taller than the pane is squeezed to fit it, with no scroll bar; the
// same chart in a pane too small for the floor scrolls, with its glyphs at the floor.
TEST_F(SongScreenFollow, AChartThatFitsAfterAModerateSqueezeIsFitted) {
    openChart("Three", rows(3));
    ui::song::SongView& view = *screen->songView();
    const int pane = page().scrollArea()->viewport()->height();
    const double u = view.width() / model::ChartLayoutGrid::kDesignWidth;
    EXPECT_LE(view.height(), pane);
    EXPECT_FALSE(bar().isVisible());
    EXPECT_EQ(bar().maximum(), 0);
    EXPECT_LT(view.unitYForWidth(view.width()), u) << "squeezed";
    EXPECT_GE(view.unitYForWidth(view.width()), chart::SongCanvas::kLeastSqueeze * u);

    stack->resize(900, 380);
    QCoreApplication::processEvents();
    const double small = view.width() / model::ChartLayoutGrid::kDesignWidth;
    EXPECT_TRUE(bar().isVisible());
    EXPECT_GT(bar().maximum(), 0);
    EXPECT_FLOAT_EQ(view.unitYForWidth(view.width()),
                    float(chart::SongCanvas::kLeastSqueeze * small));
}

// The fit is made once for a size: the chart is not laid out again and again as the
// scroll bar comes and goes (each layout resized the chart, which moved the bar).
TEST_F(SongScreenFollow, AShownChartSettlesAtOnce) {
    for (const int count : {2, 5, 6, 7, 8, 12}) {
        SCOPED_TRACE(count);
        openChart(QStringLiteral("Rows %1").arg(count), rows(count));
        QCoreApplication::processEvents();
        ui::song::SongView& view = *screen->songView();
        const QSize settled = view.size();
        int resizes = 0;
        struct Filter : QObject {
            int* resizes;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Resize) {
                    ++*resizes;
                }
                return false;
            }
        } filter;
        filter.resizes = &resizes;
        view.installEventFilter(&filter);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
        view.removeEventFilter(&filter);
        EXPECT_EQ(resizes, 0);
        EXPECT_EQ(view.size(), settled);
        EXPECT_EQ(view.width() + (bar().isVisible() ? bar().width() : 0),
                  page().scrollArea()->width())
            << "the chart and its scroll bar fill the pane's width";
    }
}

}  // namespace
}  // namespace song_screen_test
