// The song screen while the band plays: the bar highlight, from the first bar of every
// chorus and every loop pass to the last.
#include <QList>

#include "chart_highlight.h"
#include "song_screen_fixture.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

class SongScreenPlayback : public SongScreenFixture {
protected:
    // Plays until the band stops (at most `limitMs`), collecting every change of the
    // highlighted bar on the screen's chart.
    QList<int> highlightsUntilTheEnd(int limitMs) {
        QList<int> walked;
        int last = -1;
        for (int done = 0; done < limitMs; done += 10) {
            playFor(10);
            const int bar = highlightedBar(screen->songView()->song().chordProgression);
            if (bar != last && bar >= 0) {
                walked.append(bar);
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
    screen->setPlayerChoruses(3);
    screen->playButtonPressed(QVariant());
    const QList<int> walked = highlightsUntilTheEnd(120'000);
    EXPECT_FALSE(player().isPlaying());
    const QList<int> expected = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    EXPECT_EQ(walked, expected);
}

// A two-bar loop: the highlight goes back to the loop's first bar on every pass instead
// of freezing on its second.
TEST_F(SongScreenPlayback, ALoopHighlightsBothOfItsBarsOnEveryPass) {
    open(0);
    screen->playButtonPressed(
        QVariantMap{{QStringLiteral("LOOP_START"), 2}, {QStringLiteral("LOOP_END"), 3}});
    ASSERT_TRUE(player().isGenerating() || player().isPlaying());
    const QList<int> walked = highlightsUntilTheEnd(20'000);
    ASSERT_GE(walked.size(), 6);
    for (qsizetype i = 0; i < walked.size(); ++i) {
        EXPECT_EQ(walked[i], i % 2 == 0 ? 1 : 2) << "pass " << i / 2;
    }
}

}  // namespace
}  // namespace song_screen_test
