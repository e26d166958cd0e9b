// The list screens on the real widgets over a 10,000-song library with 50 playlists of
// 200 songs (run by hand, offscreen): opening each root list, one search keystroke
// and opening a playlist should each fit in a 16 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "ui/library/composer_list_source.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/playlist_view.h"
#include "ui/library/playlists_view.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"
#include "ui/platform/scheduler.h"

namespace {

// Resident memory in kilobytes (Linux).
long residentKb() {
    // The second field of statm is the resident size, counted in pages. The factor 4 takes pages
    // of 4 KB: 25600 pages give 102400 KB. A file that can't be opened or has too few fields gives
    // 0.
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}

// One instance serves all the benchmarks here. Member order matters: the settings path comes from
// dir, the book is given defaults, and the scheduler is given clock, so each is declared after
// what it needs.
struct BigLibrary {
    BigLibrary() : defaults(dir.filePath("Settings/defaults.plist")) {
        // Taken before the book exists, so that libraryKb covers the book with its songs and
        // playlists.
        const long before = residentKb();
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        book = std::make_unique<library::SongBook>(defaults, dir.filePath("Documents"),
                                                   std::move(options));
        const QStringList words{"Blue", "Autumn", "Night", "Samba", "Waltz", "Stella", "Moon"};
        const QStringList styles{"Medium Swing", "Bossa Nova", "Ballad",   "Up Tempo Swing",
                                 "Samba",        "Funk",       "Even 8ths"};
        // Both word lists have seven entries and share the index, so a title word goes with one
        // style: song 5 is "Stella Tune 5" in Funk. With 700 composers, each has 14 or 15 songs.
        for (int i = 0; i < 10000; ++i) {
            book->addUserSong(QStringLiteral("%1 Tune %2").arg(words.at(i % words.size())).arg(i),
                              QStringLiteral("Composer%1 Given").arg(i % 700),
                              styles.at(i % styles.size()), "", "C",
                              "[T44C^7   |A-7   |D-7   |G7   Z");
        }
        // Sorted once after all the additions, and before mainLibrary() is read for the playlists.
        book->sortEverything();
        const QStringList main = book->mainLibrary();
        for (int p = 0; p < 50; ++p) {
            const QString name = QStringLiteral("Set %1").arg(p);
            book->createPlaylist(name);
            for (int s = 0; s < 200; ++s) {
                // Picks songs spread over the library: playlist 1, song 2 takes index 197 + 62 =
                // 259. Within one playlist s * 31 reaches at most 6169, less than the 10,000
                // songs, so no index comes up twice.
                book->addSongToPlaylist(name, main.at((p * 197 + s * 31) % main.size()));
            }
        }
        libraryKb = residentKb() - before;
    }
    // Built on the first call. main makes that call before the benchmarks run, so filling the
    // library falls into no benchmark's time.
    static BigLibrary& shared() {
        static BigLibrary library;
        return library;
    }
    QTemporaryDir dir;
    foundation::Defaults defaults;
    std::unique_ptr<library::SongBook> book;
    foundation::NotificationCenter center;
    foundation::Localization strings{{QStringLiteral(":/strings/en/ui_library.json")}};
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    long libraryKb = 0;
};

// The caller makes the source once, outside the loop. Each pass times a new view being built,
// shown and destroyed over that source.
void openRootList(benchmark::State& state, ui::library::RootListSource& source, const char* title) {
    BigLibrary& big = BigLibrary::shared();
    for (auto _ : state) {
        ui::library::TitleListView view(source, big.strings, QString::fromLatin1(title));
        view.resize(400, 700);
        view.show();
        // Handles the events that show() has queued, so the work they cause counts as part of
        // opening the list.
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.table().model()->rowCount());
    }
}

void openTitleList(benchmark::State& state) {
    ui::library::TitleListSource source(*BigLibrary::shared().book);
    openRootList(state, source, "SONGS");
}
BENCHMARK(openTitleList)->Unit(benchmark::kMillisecond);

void openComposerList(benchmark::State& state) {
    ui::library::ComposerListSource source(*BigLibrary::shared().book);
    openRootList(state, source, "COMPOSERS");
}
BENCHMARK(openComposerList)->Unit(benchmark::kMillisecond);

void openStylesList(benchmark::State& state) {
    ui::library::StylesSortedByNameDataSource source(*BigLibrary::shared().book);
    openRootList(state, source, "STYLES");
}
BENCHMARK(openStylesList)->Unit(benchmark::kMillisecond);

// The title list of the big library on screen, its search field taking the keys.
struct ShownTitleList {
    // The view is given the source, so the source has to be declared, and thereby constructed,
    // before it.
    ShownTitleList()
        : source(*BigLibrary::shared().book), view(source, BigLibrary::shared().strings) {
        view.resize(400, 700);
        view.show();
        view.searchField().setFocus();
    }
    ui::library::TitleListSource source;
    ui::library::TitleListView view;
};

void titleSearchKeystrokeOnScreen(benchmark::State& state) {
    ShownTitleList shown;
    ui::library::TitleListView& view = shown.view;
    // Typed before timing, so the loop measures a change to a search already under way. The text
    // then switches between "stella 99" and "stella 9".
    QTest::keyClicks(&view.searchField(), "stella 9");
    QApplication::processEvents();
    bool add = true;
    for (auto _ : state) {
        // One keystroke: a letter typed, or taken back.
        if (add) {
            QTest::keyClick(&view.searchField(), '9');
        } else {
            QTest::keyClick(&view.searchField(), Qt::Key_Backspace);
        }
        // Taking turns keeps the text from growing with the number of passes, which would make
        // later passes search for something else than early ones.
        add = !add;
        QApplication::processEvents();
    }
}
BENCHMARK(titleSearchKeystrokeOnScreen)->Unit(benchmark::kMillisecond);

// The first keystroke of a search: every song of the library is looked at.
void titleSearchFirstKeystrokeOnScreen(benchmark::State& state) {
    ShownTitleList shown;
    ui::library::TitleListView& view = shown.view;
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::keyClick(&view.searchField(), 's');
        QApplication::processEvents();
        // The letter is taken back with the clock stopped, so every timed pass starts from an
        // empty field.
        state.PauseTiming();
        QTest::keyClick(&view.searchField(), Qt::Key_Backspace);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(titleSearchFirstKeystrokeOnScreen)->Unit(benchmark::kMillisecond);

// The search itself, without the list's rows: every song looked at once.
void titleSearchOverTheLibrary(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    ui::library::TitleListSource source(*big.book);
    // The search is opened once, outside the loop; the passes time only the setting of its text.
    source.beginSearch();
    for (auto _ : state) {
        source.setSearchText(QStringLiteral("s"));
        benchmark::DoNotOptimize(source);
    }
}
BENCHMARK(titleSearchOverTheLibrary)->Unit(benchmark::kMillisecond);

// The editor has saved a song: the title list reads the library again, brings the
// song's row into view and marks it (the window does this after every save).
void showSavedSongInTitleList(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    ui::library::TitleListSource source(*big.book);
    ui::library::TitleListView view(source, big.strings);
    view.resize(400, 700);
    view.show();
    QApplication::processEvents();
    // Read once, so the loop doesn't pay for fetching the list of titles.
    const QStringList main = big.book->mainLibrary();
    qsizetype at = 0;
    for (auto _ : state) {
        const auto song = big.book->song(main.at(at));
        // Jumps through the list so that successive songs lie far apart: 0, 997, 1994 and so on to
        // 9970, then 967. As 997 shares no factor with 10,000, every song comes up before one
        // repeats.
        at = (at + 997) % main.size();
        // The reload comes first, so that showSong looks for the row in the list as just read.
        view.reload();
        view.showSong(*song, true);
        QApplication::processEvents();
    }
}
BENCHMARK(showSavedSongInTitleList)->Unit(benchmark::kMillisecond);

void openPlaylist(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    const ui::library::ListServices services{*big.book, big.defaults, big.center, big.strings};
    int p = 0;
    for (auto _ : state) {
        // Unlike the root lists, the source is made inside the loop, so its cost counts as part of
        // opening. The names run from "Set 0" to "Set 49", matching the playlists BigLibrary
        // creates, and pass 50 starts again at "Set 0".
        std::shared_ptr<ui::library::PlaylistDataSource> source =
            ui::library::PlaylistDataSource::userPlaylist(services,
                                                          QStringLiteral("Set %1").arg(p++ % 50));
        ui::library::PlaylistView view(source, services, big.scheduler);
        view.resize(400, 700);
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(source->numberOfRows(0));
    }
}
BENCHMARK(openPlaylist)->Unit(benchmark::kMillisecond);

void openPlaylistsScreen(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    for (auto _ : state) {
        // The view takes the book directly, so whatever it reads from the library to fill itself
        // is timed too.
        ui::library::PlaylistsView view(*big.book, big.strings, big.scheduler);
        view.resize(400, 700);
        view.show();
        QApplication::processEvents();
    }
}
BENCHMARK(openPlaylistsScreen)->Unit(benchmark::kMillisecond);

// The lists' own memory: the three root lists and a playlist open, over the
// library's own.
void listsMemory(benchmark::State& state) {
    BigLibrary& big = BigLibrary::shared();
    for (auto _ : state) {
        // Measured before the sources as well as the views, so lists_kb holds the cost of both.
        const long before = residentKb();
        ui::library::TitleListSource titles(*big.book);
        ui::library::ComposerListSource composers(*big.book);
        ui::library::StylesSortedByNameDataSource styles(*big.book);
        ui::library::TitleListView a(titles, big.strings);
        ui::library::TitleListView b(composers, big.strings, QStringLiteral("COMPOSERS"));
        ui::library::TitleListView c(styles, big.strings, QStringLiteral("STYLES"));
        for (QWidget* view :
             {static_cast<QWidget*>(&a), static_cast<QWidget*>(&b), static_cast<QWidget*>(&c)}) {
            view->resize(400, 700);
            view->show();
        }
        QApplication::processEvents();
        // Read while the sources and views are still alive and after their events have run. A rise
        // from 200000 to 212000 KB gives 12000.
        state.counters["lists_kb"] = double(residentKb() - before);
        state.counters["library_kb"] = double(big.libraryKb);
    }
}
// One pass only: the allocator may keep memory freed by a first pass, and a second would then
// start from a higher level and show too small a rise.
BENCHMARK(listsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept, for example to watch the lists on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills the library ahead of the first benchmark. It comes after QApplication, so the
    // application exists before any of the library's Qt objects.
    BigLibrary::shared();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
