// Imports and exports of the interchange formats (run by hand). Targets: a 1,000-song
// playlist link into an empty library in at most 50 ms (without the save), the
// MusicXML export of a 64-bar chart in at most 2 ms.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "library/library_data.h"
#include "library/musicxml.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_link_page.h"
#include "library/song_operations.h"
#include "model/chart_parser.h"

namespace {

// Every song of playlistLibrary gets this same chart, so the songs differ only in title and
// composer.
const QString kChart = QStringLiteral(
    "*A{T44C^7   |A-7   |D-7   |G7   |E-7 A7 |D-7 G7 |N1C^7 A7 |D-7 G7 }|N2C^7   |C^7   Z");

// A library of `count` songs in one playlist, with keys and tempos chosen.
library::LibraryData playlistLibrary(int count) {
    library::LibraryData data;
    library::songs::createPlaylist(data, QStringLiteral("Big Set"));
    // Titles are numbered and so never repeat, while composers come round every 50 songs: songs 0
    // and 50 both get "Composer 0".
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Practice Tune %1").arg(i);
        library::songs::addUserSong(data, title, QStringLiteral("Composer %1").arg(i % 50),
                                    QStringLiteral("Medium Swing"), QString(), QStringLiteral("Bb"),
                                    kChart);
        // The playlist takes the song by its title, so this has to be the same string that was
        // given to addUserSong.
        library::songs::addSongToPlaylist(data, QStringLiteral("Big Set"), title);
    }
    return data;
}

void BM_ImportThousandSongPlaylistLink(benchmark::State& state) {
    // Built once ahead of the loop, which keeps the making of the library and its link out of the
    // figure.
    const QString link =
        *library::song_link::playlistLink(playlistLibrary(1000), QStringLiteral("Big Set"));
    for (auto _ : state) {
        // Each pass needs a new library: in a reused one, every pass after the first would meet
        // the songs already imported.
        library::LibraryData empty;
        const int result = library::song_link::importSongLink(empty, link, true, 0, {});
        benchmark::DoNotOptimize(result);
        // The link carries the 1000 songs of playlistLibrary, so another count marks the run as
        // failed rather than letting a partial import pass for a fast one.
        if (result != 1000) {
            state.SkipWithError("the link did not import");
        }
    }
}
BENCHMARK(BM_ImportThousandSongPlaylistLink)->Unit(benchmark::kMillisecond);

void BM_HtmlBackupPageScan(benchmark::State& state) {
    // The page is made and turned into UTF-8 bytes before timing starts, so the loop measures the
    // scan alone.
    const QByteArray page = library::song_link_page::htmlPageForBackup(
                                playlistLibrary(1000), library::song_link_page::defaultPageLinks())
                                .toUtf8();
    for (auto _ : state) {
        benchmark::DoNotOptimize(library::song_link_page::songLinksInPage(page));
    }
}
BENCHMARK(BM_HtmlBackupPageScan)->Unit(benchmark::kMillisecond);

void BM_MusicXmlExport64Bars(benchmark::State& state) {
    model::Song song;
    song.title = QStringLiteral("Sixty-Four Bars");
    song.composer = QStringLiteral("Composer Some");
    song.style = QStringLiteral("Medium Swing");
    song.keySignature = QStringLiteral("F");
    // Sections of eight bars with rehearsal marks, a repeat, endings and a coda.
    QString chart = QStringLiteral(
        "*A{T44F^7   |D-7 G7 |C-7 F7 |Bb^7   |Bb-7 Eb7 |A-7 D7 |N1G-7 C7 |F^7 "
        "C7 }|N2G-7 C7 |F^7   ]");
    const QStringList sections = {
        QStringLiteral("*B[T34A-7b5  |D7b9  |G-7  |C7  |F^7  |Bb7#11  |E-7b5 A7b9 |D-  ]"),
        QStringLiteral("*C[T44G-7 C7 |F^7 D7 |G-7 C7 |A-7 D7 |G-7 C7 |F6   |Bb9   |Eb13   ]"),
    };
    // The two sections alternate, B on even passes and C on odd ones. The written bars add up to
    // 10 for the opening with both endings, 6 * 8 = 48 here and 6 for the coda: 64.
    for (int i = 0; i < 6; ++i) {
        chart += sections.at(i % 2);
    }
    chart += QStringLiteral("[QG-7   |C7sus C7 |F^7   |D-7   |G-7 C7 |F6   Z");
    song.chordProgression = chart;
    // Parsed only to prove the length. An edit to the chart text that adds or drops a bar ends the
    // benchmark here, before anything is timed.
    const auto parsed = model::createChorusArray(song, {});
    if (!parsed.ok() || parsed->bars.size() != 64) {
        state.SkipWithError("the chart is not 64 bars long");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(library::musicxml::xmlDataFromSong(song, 2));
    }
}
// Shown in microseconds, so the 2 ms target reads as 2000.
BENCHMARK(BM_MusicXmlExport64Bars)->Unit(benchmark::kMicrosecond);

}  // namespace
