// The song screen while the band plays: the bar highlight, from the first bar of every
// chorus and every loop pass to the last.
#include <QList>

#include <QPushButton>

#include "chart_highlight.h"
#include "foundation/localization.h"
#include "model/text_helpers.h"
#include "song_screen_fixture.h"
#include "ui/platform/alert.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

class SongScreenPlayback : public SongScreenFixture {
protected:
    // Plays until the band stops (at most `limitMs`), collecting every change of the
    // highlighted bar on the screen's chart and, in `keys`, the transposition the chart
    // is drawn with at that moment.
    QList<int> highlightsUntilTheEnd(int limitMs, QList<int>* keys = nullptr) {
        QList<int> walked;
        int last = -1;
        for (int done = 0; done < limitMs; done += 10) {
            playFor(10);
            ui::song::SongView& view = *screen->songView();
            const int bar = highlightedBar(view.song().chordProgression);
            if (bar != last && bar >= 0) {
                walked.append(bar);
                if (keys) {
                    view.repaint();  // the pass reads the key it draws in
                    keys->append(view.canvas().totalTransposition());
                }
            }
            last = bar;
            if (done > 200 && !player().isPlaying() && !player().isGenerating()) {
                break;
            }
        }
        return walked;
    }
};

// Three choruses of a four-bar chart: every bar of every chorus is highlighted in order,
// the first bar of each chorus too (the bar that opens a chorus carries the generator's
// chorus sign, which the screen must not take for another chart).
TEST_F(SongScreenPlayback, EveryChorusHighlightsEachOfItsBarsInOrder) {
    open(0);
    screen->playback().setPlayerChoruses(3);
    screen->playback().playButtonPressed();
    const QList<int> walked = highlightsUntilTheEnd(120'000);
    EXPECT_FALSE(player().isPlaying());
    const QList<int> expected = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    EXPECT_EQ(walked, expected);
}

// Practice transposition of a semitone a chorus over three choruses: each chorus is
// drawn in the key the band plays it in, with the highlight walking all its bars (the
// marks of a re-keyed chorus name the re-keyed chart); after the end the chart is back
// in its own key.
TEST_F(SongScreenPlayback, EachPracticeChorusIsDrawnInItsKeyWithTheHighlightWalking) {
    defaults.setInteger("PREFS_PLAYER_PRACTICE_KEYS", 1);
    open(0);
    screen->playback().setPlayerChoruses(3);
    screen->playback().playButtonPressed();
    QList<int> keys;
    const QList<int> walked = highlightsUntilTheEnd(120'000, &keys);
    EXPECT_FALSE(player().isPlaying());
    const QList<int> expectedBars = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    const QList<int> expectedKeys = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    EXPECT_EQ(walked, expectedBars);
    EXPECT_EQ(keys, expectedKeys);
    ui::song::SongView& view = *screen->songView();
    view.repaint();
    EXPECT_EQ(view.canvas().totalTransposition(), 0);
    EXPECT_EQ(view.song().chordProgression, song(0).chordProgression);
}

// The same with a staff text holding bar-line characters in the first bar: the chart is
// highlighted (its "[M" was taken for the playback mark, and the chart for another),
// a re-keyed chorus's mark lands on the bar the band plays, and the text stays as written.
TEST_F(SongScreenPlayback, APracticeChorusMarkPassesOverBarLinesInAStaffText) {
    const QString chart = QStringLiteral("[T44C^7<[Mel. 1|2> |A-7 |D-7 |G7 Z");
    ASSERT_TRUE(book->addUserSong("Delta", "Me", "Medium Swing", "4/4", "C", chart));
    list.songs.append(*book->song("Delta"));
    defaults.setInteger("PREFS_PLAYER_PRACTICE_KEYS", 1);
    open(3);
    screen->playback().setPlayerChoruses(2);
    screen->playback().playButtonPressed();
    QList<int> keys;
    QList<int> walked;
    int last = -1;
    for (int done = 0; done < 120'000; done += 10) {
        playFor(10);
        ui::song::SongView& view = *screen->songView();
        const QString shown = view.song().chordProgression;
        const int bar = highlightedBar(shown);
        if (bar != last && bar >= 0) {
            walked.append(bar);
            view.repaint();
            keys.append(view.canvas().totalTransposition());
            EXPECT_EQ(model::stringByRemovingPositionMarkers(shown), chart);
        }
        last = bar;
        if (done > 200 && !player().isPlaying() && !player().isGenerating()) {
            break;
        }
    }
    const QList<int> expectedBars = {0, 1, 2, 3, 0, 1, 2, 3};
    const QList<int> expectedKeys = {0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(walked, expectedBars);
    EXPECT_EQ(keys, expectedKeys);
}

// A two-bar loop: the highlight goes back to the loop's first bar on every pass instead
// of freezing on its second.
TEST_F(SongScreenPlayback, ALoopHighlightsBothOfItsBarsOnEveryPass) {
    open(0);
    screen->playback().playButtonPressed(ui::song::PlayRequest::loop(2, 3));
    ASSERT_TRUE(player().isGenerating() || player().isPlaying());
    const QList<int> walked = highlightsUntilTheEnd(20'000);
    ASSERT_GE(walked.size(), 6);
    for (qsizetype i = 0; i < walked.size(); ++i) {
        EXPECT_EQ(walked[i], i % 2 == 0 ? 1 : 2) << "pass " << i / 2;
    }
}

// A chart the band cannot play: the generator's refusal is an alert titled "ERROR" with
// the reason and "OK", which stays until it is closed (an overlay that went by itself
// within five seconds left the reason unread).
TEST_F(SongScreenPlayback, AGeneratorRefusalStaysUntilItIsRead) {
    ASSERT_TRUE(book->addUserSong("Crowded", "Me", "Medium Swing", "4/4", "C", "[C D E |F ]"));
    list.songs.append(*book->song("Crowded"));
    open(3);
    screen->playback().playButtonPressed();
    clock.advance(100);  // the generation
    clock.advance(10'000);
    QCoreApplication::processEvents();
    const QList<ui::platform::Alert*> alerts =
        screen->window()->findChildren<ui::platform::Alert*>();
    ASSERT_EQ(alerts.size(), 1);
    ui::platform::Alert& alert = *alerts.first();
    EXPECT_TRUE(alert.isVisible()) << "ten seconds later";
    EXPECT_EQ(alert.title(), foundation::tr("ERROR"));
    EXPECT_TRUE(alert.message().contains("bar 1")) << alert.message().toStdString();
    ASSERT_EQ(alert.buttonCount(), 1);
    EXPECT_EQ(alert.button(0)->text(), foundation::tr("OK"));
    EXPECT_FALSE(player().isPlaying());
    alert.button(0)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->window()->findChildren<ui::platform::Alert*>().isEmpty() ||
                !screen->window()->findChildren<ui::platform::Alert*>().first()->isVisible());
}

}  // namespace
}  // namespace song_screen_test
