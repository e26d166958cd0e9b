#include "ui/song/song_view.h"

#include "chart/chart_colors.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/notification_center.h"
#include "ui/events/app_events.h"
#include "ui/platform/scheduler.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ui::song {
namespace {

using chart::ChartColorSetting;

const QString kChart = QStringLiteral("|C |F |G |A |");

// The screen and page: records what the view asks of them and, like the page, puts an
// announced chart into the view's song.
class Page : public SongViewHost {
public:
    QString chart = kChart;
    int stops = 0;
    int hides = 0;
    int shows = 0;
    bool controls = true;
    QList<ui::song::PlayRequest> requests;
    QString pageChart() const override { return chart; }
    QString songTitle() const override { return QStringLiteral("Four Bars"); }
    QString songChart() const override { return kChart; }
    // Does what `view`'s signals ask, as the screen does.
    void listen(SongView& view) {
        QObject::connect(&view, &SongView::stopRequested, &view, [this] { ++stops; });
        QObject::connect(
            &view, &SongView::playRequested, &view,
            [this](const ui::song::PlayRequest& request) { requests.append(request); });
        QObject::connect(&view, &SongView::controlsToggleRequested, &view, [this] {
            if (controls) {
                ++hides;
            } else {
                ++shows;
            }
            controls = !controls;
        });
    }
};

struct Posted {
    QString name;
    QVariantMap info;
};

class SongViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<foundation::Defaults>(dir.filePath("defaults.plist"));
        view = std::make_unique<SongView>(*defaults, center, scheduler);
        view->setHost(&page);
        page.listen(*view);
        model::Song song;
        song.title = QStringLiteral("Four Bars");
        song.keySignature = QStringLiteral("C");
        song.chordProgression = kChart;
        view->setSong(song);
        view->resize(320, 400);
        view->show();
        token = center.addObserver(QString(), [this](const foundation::Notification& n) {
            posted.push_back({n.name, n.userInfo});
        });
        // What the live diagrams hear of the chart.
        QObject::connect(&events, &events::AppEvents::barChanged,
                         [this](const events::BarChange& change) { bars.push_back(change); });
        marks = std::make_unique<QSignalSpy>(view.get(), &SongView::markedChartChanged);
        QObject::connect(view.get(), &SongView::markedChartChanged, [this](const QString& text) {
            model::Song s = view->song();
            s.chordProgression = text;
            view->setSong(s);
            page.chart = text;
            view->update();  // the page redraws on the main queue
        });
    }

    void press(QPoint at) { QTest::mousePress(view.get(), Qt::LeftButton, {}, at); }
    void release(QPoint at) { QTest::mouseRelease(view.get(), Qt::LeftButton, {}, at); }
    void drag(QPoint to) {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &move);
    }
    // Hands the background work's answers (the chord-diagram bars) to the view.
    static void settle() {
        foundation::waitForBackgroundWork();
        QApplication::processEvents();
    }
    void hold(QPoint at) {
        press(at);
        clock.advance(400);
        redraw();
    }
    void redraw() {
        QApplication::processEvents();
        view->repaint();
    }
    std::vector<Posted> named(const QString& name) const {
        std::vector<Posted> out;
        for (const Posted& p : posted) {
            if (p.name == name) {
                out.push_back(p);
            }
        }
        return out;
    }
    QString lastMarked() const {
        return marks->isEmpty() ? QString() : marks->constLast().at(0).toString();
    }
    // Everything the view told: notifications and marked charts.
    size_t told() const { return posted.size() + size_t(marks->count()); }

    QTemporaryDir dir;
    std::unique_ptr<foundation::Defaults> defaults;
    foundation::NotificationCenter center;
    events::AppEvents events{center};
    std::vector<events::BarChange> bars;
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    Page page;
    std::unique_ptr<SongView> view;
    foundation::ObserverToken token;
    std::vector<Posted> posted;
    std::unique_ptr<QSignalSpy> marks;
};

const QPoint kBar2{60, 50};
const QPoint kBar4{140, 50};

// A song without a chart used to show a blank page: it shows the logo in the middle.
TEST_F(SongViewTest, ASongWithoutAChartShowsTheLogo) {
    model::Song empty = view->song();
    empty.chordProgression.clear();
    view->setSong(empty);
    QImage page(view->size(), QImage::Format_ARGB32);
    view->render(&page);
    const QRgb background = page.pixel(2, 2);
    int drawn = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            drawn += page.pixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 1000) << "a blank page";
    // In the middle: as much of it left of the centre as right of it.
    int left = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width() / 2; ++x) {
            left += page.pixel(x, y) != background ? 1 : 0;
        }
    }
    EXPECT_NEAR(left, drawn / 2, drawn / 10);
}

TEST_F(SongViewTest, HoldSelectsTheBarAndAnnouncesItOnce) {
    press(kBar2);
    clock.advance(399);
    EXPECT_FALSE(view->selectionMode()) << "a hold takes 0.4 s";
    EXPECT_EQ(page.stops, 0);
    clock.advance(1);
    redraw();
    EXPECT_EQ(page.stops, 1);
    EXPECT_TRUE(view->selectionMode());
    EXPECT_EQ(view->loopStartBar(), 2);
    EXPECT_EQ(view->loopEndBar(), 2);
    EXPECT_EQ(lastMarked(), "|C |MF |G |A |");
    settle();
    clock.advance(99);
    EXPECT_EQ(bars.size(), 2u);
    clock.advance(1);
    // The press cleared the diagrams; the selection cleared them again; 0.1 s later the
    // held bar (counted from 0), held while the player is off.
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_TRUE(bars[0].cleared);
    EXPECT_TRUE(bars[1].cleared);
    EXPECT_FALSE(bars[2].cleared);
    EXPECT_EQ(bars[2].bar, 1);
    EXPECT_TRUE(bars[2].held);
    EXPECT_EQ(view->titleForGeneratedBarArray(), "Four Bars");
    // The redraw boxed the bar and placed the handles on its corners.
    ASSERT_NE(view->startHandle(), nullptr);
    ASSERT_NE(view->endHandle(), nullptr);
    EXPECT_EQ(view->startHandle()->geometry(), QRect(49 - 25, 38 - 25, 50, 50));
    EXPECT_EQ(view->endHandle()->geometry(), QRect(87 - 25, 71 - 25, 50, 50));
    release(kBar2);
    EXPECT_EQ(page.hides, 0) << "a hold is no tap";
}

TEST_F(SongViewTest, DragExtendsTheSelectionAndTheLiftOrdersIt) {
    hold(kBar4);
    drag(kBar4 + QPoint(4, 0));  // less than 10 points: nothing
    const size_t before = told();
    drag({160, 50});  // still bar 4: nothing new
    EXPECT_EQ(told(), before);
    drag(kBar2);
    EXPECT_EQ(view->loopStartBar(), 4);
    EXPECT_EQ(view->loopEndBar(), 2);
    EXPECT_EQ(lastMarked(), "|C |MF |MG |MA |");
    release(kBar2);
    EXPECT_EQ(view->loopStartBar(), 2);
    EXPECT_EQ(view->loopEndBar(), 4);
    settle();
    clock.advance(200);
    // A selection grown to several bars within 0.1 s announces no single bar.
    for (const events::BarChange& change : bars) {
        EXPECT_FALSE(change.bar.has_value());
    }
}

TEST_F(SongViewTest, PlayLoopButtonLoopsTheRangeAfterADelay) {
    hold(kBar2);
    drag(kBar4);
    release(kBar4);
    redraw();
    ASSERT_NE(view->playLoopButton(), nullptr);
    // Named for what it does, as the tutorials and a screen reader call it.
    EXPECT_EQ(view->playLoopButton()->accessibleName(), "Loop These Bars");
    QTest::mouseClick(view->playLoopButton(), Qt::LeftButton);
    EXPECT_FALSE(view->selectionMode());
    EXPECT_EQ(lastMarked(), kChart) << "the dismissal announces the unmarked chart";
    clock.advance(299);
    EXPECT_TRUE(page.requests.isEmpty()) << "the request comes 0.3 s after the press";
    clock.advance(1);
    ASSERT_EQ(page.requests.size(), 1);
    EXPECT_EQ(page.requests[0], ui::song::PlayRequest::loop(2, 4));
    EXPECT_TRUE(view->isLooping());

    // One bar plays from that bar.
    hold(kBar2);
    release(kBar2);
    redraw();
    EXPECT_EQ(view->playLoopButton()->accessibleName(), "Play from This Bar");
    view->playLoopSelectionButtonPressed();
    clock.advance(299);
    EXPECT_EQ(page.requests.size(), 1);
    clock.advance(1);
    ASSERT_EQ(page.requests.size(), 2);
    EXPECT_EQ(page.requests[1], ui::song::PlayRequest::fromBar(2));
    EXPECT_FALSE(view->isLooping());
}

TEST_F(SongViewTest, DismissingTapDoesNotToggleTheControls) {
    hold(kBar2);
    release(kBar2);
    redraw();
    ASSERT_NE(view->startHandle(), nullptr);
    press({200, 300});
    EXPECT_FALSE(view->selectionMode());
    EXPECT_EQ(lastMarked(), kChart);
    release({200, 300});
    EXPECT_EQ(page.hides, 0);
    press({200, 300});
    release({200, 300});
    EXPECT_EQ(page.hides, 1);
}

TEST_F(SongViewTest, HoldAfterASmallMoveSelectsNothing) {
    press(kBar2);
    drag(kBar2 + QPoint(3, 0));
    clock.advance(450);
    EXPECT_FALSE(view->selectionMode());
    EXPECT_EQ(page.stops, 0);
    EXPECT_TRUE(marks->isEmpty());
    release(kBar2 + QPoint(3, 0));

    // A second button cancels the pending hold.
    press(kBar2);
    QTest::mousePress(view.get(), Qt::RightButton, {}, kBar2);
    clock.advance(450);
    EXPECT_FALSE(view->selectionMode());
    // Both buttons up again: a button left down would be down in the next test too.
    QTest::mouseRelease(view.get(), Qt::RightButton, {}, kBar2);
    release(kBar2);
}

TEST_F(SongViewTest, HandleDragMovesOneEndButNotPastTheOther) {
    hold(kBar2);
    drag(kBar4);
    release(kBar4);
    redraw();
    ASSERT_NE(view->startHandle(), nullptr);
    QPushButton* start = view->startHandle();
    const QPoint onBar3 = start->mapFrom(view.get(), QPoint(100, 50));
    QTest::mousePress(start, Qt::LeftButton, {}, QPoint(25, 25));
    QMouseEvent move(QEvent::MouseMove, QPointF(onBar3), start->mapToGlobal(QPointF(onBar3)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(start, &move);
    EXPECT_EQ(view->loopStartBar(), 3);
    EXPECT_EQ(lastMarked(), "|C |F |MG |MA |");
    QTest::mouseRelease(start, Qt::LeftButton, {}, onBar3);
    EXPECT_TRUE(view->selectionMode()) << "a handle press is no dismissal";
}

// A handle dragged as a mouse drags it: many moves, most of them outside the small
// handle, each handed to the handle (the X server's grab) and passed on by it when it
// lets them go. Regression: the moves the handle let through reached the chart's own
// selection drag, which set the range's end under the pointer (the start handle dragged
// to bar 1 gave bar 1 alone).
TEST_F(SongViewTest, AHandleDraggedInManyMovesMovesItsEndOnly) {
    struct Case {
        const char* name;
        bool start;  // the start handle, else the end handle
        QPoint to;
        int first, last;
        QString marked;
        QString sign;
    };
    const Case cases[] = {
        {"start handle back", true, {20, 50}, 1, 4, "|MC |MF |MG |MA |", "Loop These Bars"},
        {"start handle on", true, {100, 50}, 3, 4, "|C |F |MG |MA |", "Loop These Bars"},
        {"end handle back", false, {100, 50}, 2, 3, "|C |MF |MG |A |", "Loop These Bars"},
        // The end meets the start on its bar; the moves past it change nothing.
        {"end handle on before the start",
         false,
         {20, 50},
         2,
         2,
         "|C |MF |G |A |",
         "Play from This Bar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(kBar2);
        drag(kBar4);
        release(kBar4);
        redraw();
        ASSERT_NE(view->startHandle(), nullptr);
        QPushButton* handle = c.start ? view->startHandle() : view->endHandle();
        const QPoint from = handle->geometry().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFrom(view.get(), from));
        constexpr int kSteps = 12;
        QPoint at = from;
        for (int step = 1; step <= kSteps; ++step) {
            at = from + (c.to - from) * step / kSteps;
            const QPointF local(handle->mapFrom(view.get(), at));
            QMouseEvent move(QEvent::MouseMove, local, handle->mapToGlobal(local), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
            redraw();
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(view.get(), at));
        redraw();
        EXPECT_EQ(view->loopStartBar(), c.first);
        EXPECT_EQ(view->loopEndBar(), c.last);
        EXPECT_EQ(lastMarked(), c.marked);
        ASSERT_NE(view->playLoopButton(), nullptr);
        EXPECT_EQ(view->playLoopButton()->accessibleName(), c.sign);
        // The release ended the handle's drag: a press beside the chart dismisses.
        press({200, 300});
        release({200, 300});
        EXPECT_FALSE(view->selectionMode());
        EXPECT_EQ(view->startHandle(), nullptr);
    }
}

TEST(SongViewColors, DefaultsNightModeAndPrinting) {
    QTemporaryDir dir;
    foundation::Defaults defaults(dir.filePath("d.plist"));
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler(clock);
    {
        SongView view(defaults, center, scheduler);
        EXPECT_TRUE(defaults.stringForKey("COLORS").startsWith("color-"));
        EXPECT_EQ(defaults.stringForKey("HIGHIGHTING_COLOR"), "Yellow");
    }
    defaults.setString("COLORS", ChartColorSetting::format(gfx::Color::rgba(0.2, 0.4, 0.8, 1)));
    defaults.setBool("NIGHT_MODE", true);
    SongView view(defaults, center, scheduler);
    model::Song song;
    song.title = QStringLiteral("Night");
    song.chordProgression = kChart;
    view.setSong(song);
    view.resize(320, 300);
    view.rasterizedImage();
    EXPECT_TRUE(view.whiteFont());
    EXPECT_NEAR(view.backgroundCustomColor().toHsba().brightness, 0.1, 1e-9);
    view.setPrinting(true);
    view.rasterizedImage();
    EXPECT_FALSE(view.whiteFont());
    EXPECT_EQ(view.backgroundCustomColor(), gfx::Color::rgba(1, 1, 1, 1));

    // A colour text that does not parse keeps the fallback and draws.
    EXPECT_EQ(
        ChartColorSetting::parse("color-white-0.1 x 3", gfx::Color::rgba(1, 1, 1, 1)).background,
        gfx::Color::rgba(1, 1, 1, 1));
    const ChartColorSetting ok =
        ChartColorSetting::parse("color-white-0.25 0.5 0.75 1", gfx::Color::rgba(1, 1, 1, 1));
    EXPECT_TRUE(ok.whiteText);
    EXPECT_EQ(ok.background, gfx::Color::rgba(0.25, 0.5, 0.75, 1));
}

}  // namespace
}  // namespace ui::song
