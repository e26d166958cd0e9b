// The song screen as the host of the chord-diagram strips: the section bars of the
// generation that plays, and the chart's diagrams drawn again after a stored choice.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "chart/chord_code_store.h"
#include "chords/chord_diagram.h"
#include "foundation/localization.h"
#include "model/chart_parser.h"
#include "model/chord_code_key.h"
#include "song_screen_fixture.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/strip_host.h"
#include "ui/library/new_song_templates.h"
#include "ui/platform/progress_overlay.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

template <typename Done>
bool spinUntil(Done done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

class SongStrips : public SongScreenFixture {
protected:
    // Adds `chart` as a song of the library and shows it.
    model::Song show(const QString& title, const QString& chart) {
        EXPECT_TRUE(book->addUserSong(title, "Me", "Medium Swing", "4/4", "C", chart));
        const model::Song song = *book->song(title);
        EXPECT_TRUE(screen->showSongFromList(song, &list, {}));
        return song;
    }
    const ui::chords::StripHost& host() const { return screen->strips(); }
    // The guitar diagrams on screen.
    QList<ui::chords::GuitarChordView*> shownDiagrams() const {
        QList<ui::chords::GuitarChordView*> shown;
        for (ui::chords::GuitarChordView* view :
             screen->findChildren<ui::chords::GuitarChordView*>()) {
            if (view->isVisible()) {
                shown.append(view);
            }
        }
        return shown;
    }
};

// The strips map a held outro bar and count choruses from the generator's section bars:
// the song screen gives those of the generation that plays, none before the first.
TEST_F(SongStrips, TheSectionBarsAreThoseOfThePlayingGeneration) {
    const QString chart =
        "*i[T44C^7 |A-7 |*A[D-7 |G7 |C^7 |A7 |D-7 |G7 |QC^7 |A7 Q|*B[D-7 |G7 |C^7 U|F^7 Z";
    const model::Song song = show("Sections", chart);
    EXPECT_EQ(host().introEndMeasureNumber(), 0);
    EXPECT_EQ(host().outroStartMeasureNumber(), 0);
    EXPECT_EQ(host().stopMeasureNumber(), 0);
    EXPECT_EQ(host().chorusBarCount(), 0);

    model::ParseOptions options;
    options.unfoldingRepeats = true;
    const auto parse = model::createChorusArray(song, options);
    ASSERT_TRUE(parse.ok());
    const model::ParseResults& expected = parse->results;
    ASSERT_EQ(expected.introEndMeasureNumber, 2) << "the fixture has an intro";
    ASSERT_GT(expected.outroStartMeasureNumber, 0) << "and an outro";

    screen->playback().playButtonPressed();
    startSounding();
    ASSERT_TRUE(spinUntil([&] { return player().isPlaying(); }));
    EXPECT_EQ(host().introEndMeasureNumber(), expected.introEndMeasureNumber);
    EXPECT_EQ(host().outroStartMeasureNumber(), expected.outroStartMeasureNumber);
    EXPECT_EQ(host().stopMeasureNumber(), expected.stopMeasureNumber);
    EXPECT_EQ(host().chorusBarCount(), parse->bars.size());
    screen->stopPlayback();

    // A chart without sections: every count but the chorus is back to none.
    show("Plain", "[T44C^7 |A-7 |D-7 |G7 Z");
    screen->playback().playButtonPressed();
    startSounding();
    ASSERT_TRUE(spinUntil([&] { return player().isPlaying(); }));
    EXPECT_EQ(host().introEndMeasureNumber(), 0);
    EXPECT_EQ(host().outroStartMeasureNumber(), 0);
    EXPECT_EQ(host().stopMeasureNumber(), 0);
    EXPECT_EQ(host().chorusBarCount(), 4);
    screen->stopPlayback();
}

// A detail layer that stored a new fingering asks the host to draw the chart's diagrams
// again: the chart's codes are made anew with the stored choice.
TEST_F(SongStrips, AStoredChoiceRedrawsTheChartsDiagrams) {
    defaults.setInteger("SONG_VIEW_FONT", 2);
    events.announceVisualSettingsChanged();
    const model::Song song = show("Diagrams", "[T44C^7 |A-7 |D-7 |G7 Z");
    screen->songView()->repaint();  // the chart reads its settings as it draws
    ASSERT_EQ(host().currentSongViewFont(), 2);
    const model::ChordCodeKey key = model::ChordCodeKey::of(song, 2, false, 0);
    const chart::ChordCodeStore& codes = *screen->chordCodeStore();
    ASSERT_TRUE(spinUntil([&] { return !codes.codesFor(key)->isEmpty(); }));
    const QStringList before = *codes.codesFor(key);

    screen->strips().storeChoice(chords::kGuitarPersistenceType, 1, "C^7", song.title);
    screen->refreshChartDiagrams();
    screen->songView()->repaint();
    ASSERT_TRUE(spinUntil([&] { return !codes.codesFor(key)->isEmpty(); }));
    const QStringList after = *codes.codesFor(key);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after.first(), before.first()) << "C^7 takes its second fingering";
    for (qsizetype i = 1; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        // Every C^7 of the chart (one a chorus) takes it; the other chords keep theirs.
        EXPECT_EQ(after[i], before[i] == before.first() ? after.first() : before[i]);
    }
}

// A bar held on the chart while nothing has played yet: the strip shows that bar's
// chords, from the bar list the song screen has the generator make for it.
TEST_F(SongStrips, AHeldBarShowsItsDiagramsBeforeAnyPlay) {
    screen->strips().setGuitarChordsIsOn(true);
    show("Held", "[T44C^7 |A-7 |D-7 G7 |C^7 Z");
    ui::song::SongView& chart = *screen->songView();
    // The second bar of the first row, where the chart's layout puts it at any width.
    const QPoint second(chart.width() * 60 / 320, chart.width() * 50 / 320);
    QTest::mousePress(&chart, Qt::LeftButton, {}, second);
    QList<ui::chords::GuitarChordView*> shown;
    ASSERT_TRUE(spinUntil([&] {
        shown.clear();
        for (ui::chords::GuitarChordView* view :
             screen->findChildren<ui::chords::GuitarChordView*>()) {
            if (view->isVisible()) {
                shown.append(view);
            }
        }
        clock.advance(10);  // the strip's fade runs on the screen's clock
        return !shown.isEmpty();
    }));
    ASSERT_TRUE(chart.selectionMode());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->chordName(), "A-7");
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, second);
}

// After a bar of one song was held, a new song from a template whose chart the band
// cannot play: holding its first bar shows no diagram (none of the other song's bar list)
// and says why the chart cannot be played.
TEST_F(SongStrips, AHeldBarOfAnUnplayableChartShowsNothingAndSaysWhy) {
    screen->strips().setGuitarChordsIsOn(true);
    show("Held", "[T44C^7 |A-7 |D-7 G7 |C^7 Z");
    ui::song::SongView& chart = *screen->songView();
    const QPoint second(chart.width() * 60 / 320, chart.width() * 50 / 320);
    QTest::mousePress(&chart, Qt::LeftButton, {}, second);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(10);
        return !shownDiagrams().isEmpty();
    }));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, second);
    chart.dismissSelectionButtons();
    screen->strips().removeChordDiagrams();

    const QString aaba = ui::library::newSongTemplates().at(1).chart;
    const model::Song made = ui::library::newSongFromTemplate(book->userSongTitles(), aaba);
    ASSERT_TRUE(book->addUserSong(made.title, made.composer, made.style, "", made.keySignature,
                                  made.chordProgression));
    events.announceSongEdited(made, true);
    ASSERT_EQ(screen->song().title, made.title);
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    const QPoint first(chart.width() * 20 / 320, chart.width() * 50 / 320);
    QTest::mousePress(&chart, Qt::LeftButton, {}, first);
    EXPECT_TRUE(spinUntil(
        [&] {
            clock.advance(10);
            return overlay.mode() == ui::platform::ProgressOverlay::Mode::Error;
        },
        5000))
        << "the hold says why nothing shows";
    EXPECT_EQ(overlay.status(), foundation::tr("PLAYER_EMPTY_REPEAT_ERROR"));
    for (int i = 0; i < 50; ++i) {
        clock.advance(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(shownDiagrams().isEmpty()) << "no diagram of the song held before";
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, first);
}

}  // namespace
}  // namespace song_screen_test
