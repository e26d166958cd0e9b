// The song lists over a 10,000-song library (run by hand): one search keystroke and
// one page turn should each fit well inside a 16 ms frame.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/playlist_data_source.h"
#include "ui/library/title_list_source.h"

namespace {

// Owns everything the song lists need, so the benchmarks below share one library. Member order
// matters: dir is built first because defaults takes its path, and book goes before defaults and
// dir on destruction.
struct BigLibrary {
    BigLibrary() : defaults(dir.filePath("Settings/defaults.plist")) {
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        book = std::make_unique<library::SongBook>(defaults, dir.filePath("Documents"),
                                                   std::move(options));
        const QStringList words{"Blue", "Autumn", "Night", "Samba", "Waltz", "Stella", "Moon"};
        // The number keeps each title distinct while first words and composers repeat. For i =
        // 999, 999 % 7 is 5 and 999 % 700 is 299, giving "Stella Tune 999" by "Composer299 Given".
        for (int i = 0; i < 10000; ++i) {
            book->addUserSong(QStringLiteral("%1 Tune %2").arg(words.at(i % words.size())).arg(i),
                              QStringLiteral("Composer%1 Given").arg(i % 700), "Medium Swing", "",
                              "C", "[T44C^7   |A-7   |D-7   |G7   Z");
        }
        book->sortEverything();
        book->createPlaylist("Everything");
        // mid returns a list of its own, so the loop does not walk a container that the adds might
        // change.
        for (const QString& title : book->mainLibrary().mid(0, 2000)) {
            book->addSongToPlaylist("Everything", title);
        }
    }
    static BigLibrary& shared() {
        // Built on the first call and kept until exit. Callers reach it before their timed loops,
        // so filling 10,000 songs is in no figure.
        static BigLibrary library;
        return library;
    }
    QTemporaryDir dir;
    foundation::Defaults defaults;
    std::unique_ptr<library::SongBook> book;
    foundation::NotificationCenter center;
    foundation::Localization strings{QStringList{}};
};

void titleSearchKeystroke(benchmark::State& state) {
    ui::library::TitleListSource list(*BigLibrary::shared().book);
    for (auto _ : state) {
        list.buildSearchArrayFrom("stella 99");
        benchmark::DoNotOptimize(list.searchArray().size());
    }
}
BENCHMARK(titleSearchKeystroke)->Unit(benchmark::kMillisecond);

void titlePageTurn(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    ui::library::TitleListSource list(*big.book);
    model::Song shown = *big.book->song(big.book->mainLibrary().first());
    for (auto _ : state) {
        // The result is the next starting point, so the loop walks through the library instead of
        // repeating one step.
        shown = list.nextSong(shown);
        benchmark::DoNotOptimize(shown.title.size());
    }
}
BENCHMARK(titlePageTurn)->Unit(benchmark::kMicrosecond);

void composerPageTurn(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    ui::library::ComposerDataSource list(*big.book, "Composer7 Given");
    // Position {0, 0} must exist, as the result is dereferenced. Composer7 has 15 songs: i = 7,
    // 707 and so on up to 9807.
    model::Song shown = *list.songForIndexPath({0, 0});
    for (auto _ : state) {
        shown = list.nextSong(shown);
        benchmark::DoNotOptimize(shown.title.size());
    }
}
BENCHMARK(composerPageTurn)->Unit(benchmark::kMicrosecond);

void playlistLoad(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    for (auto _ : state) {
        // Made inside the loop, so each pass times construction and destruction of a source over
        // the 2,000-title playlist.
        ui::library::PlaylistDataSource list({*big.book, big.defaults, big.center, big.strings},
                                             "Everything");
        benchmark::DoNotOptimize(list.numberOfRows(0));
    }
}
BENCHMARK(playlistLoad)->Unit(benchmark::kMillisecond);

void playlistSearchKeystroke(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    // Made once ahead of the loop, unlike in playlistLoad, so loading the playlist stays out of
    // the search time.
    ui::library::PlaylistDataSource list({*big.book, big.defaults, big.center, big.strings},
                                         "Everything");
    for (auto _ : state) {
        list.buildSearchArrayFrom("moon given");
        benchmark::DoNotOptimize(list.searchList().size());
    }
}
BENCHMARK(playlistSearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
