// Load and save of a 10,000-song library (run by hand; targets: 150 ms each).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "foundation/defaults.h"
#include "foundation/plist_xml_reader.h"
#include "library/library_store.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"

namespace {

// A library as a long-time user has it: 10,000 songs, a few playlists, keys chosen.
struct BigLibrary {
    BigLibrary() : defaults(dir.filePath("Settings/defaults.plist")) {
        auto book = open();
        const QStringList styles{"Medium Swing", "Bossa Nova", "Even 8ths", "Funk", "Ballad Swing"};
        const QStringList keys{"C", "F", "Bb", "Eb", "G", "D-", "A-"};
        for (int i = 0; i < 10000; ++i) {
            book->addUserSong(
                QStringLiteral("Practice Tune %1").arg(i),
                QStringLiteral("Composer %1").arg(i % 700), styles.at(i % styles.size()), "",
                keys.at(i % keys.size()),
                QStringLiteral(
                    "*A[T44C^7   |A-7   |D-7   |G7   ][E-7 A7 |D-7 G7 |C^7 A7 |D-7 G7 Z %1")
                    .arg(i));
        }
        book->sortEverything();
        for (int p = 0; p < 20; ++p) {
            const QString name = QStringLiteral("Set %1").arg(p);
            book->createPlaylist(name);
            for (int i = 0; i < 30; ++i) {
                book->addSongToPlaylist(name, QStringLiteral("Practice Tune %1").arg(p * 30 + i));
            }
        }
        for (int i = 0; i < 500; ++i) {
            book->setTransposition(QStringLiteral("Practice Tune %1").arg(i * 7), "", 2, 0);
        }
        (void)book->savePersistenceData();
    }
    std::unique_ptr<library::SongBook> open() {
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        return std::make_unique<library::SongBook>(defaults, dir.filePath("Documents"),
                                                   std::move(options));
    }
    QTemporaryDir dir;
    foundation::Defaults defaults;
};

BigLibrary& bigLibrary() {
    static BigLibrary library;
    return library;
}

void BM_LoadLibrary(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    for (auto _ : state) {
        auto book = big.open();
        benchmark::DoNotOptimize(book->mainLibrary().size());
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

void BM_SaveLibrary(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    auto book = big.open();
    int i = 0;
    for (auto _ : state) {
        // A change per save, as after an edit, so the store has something to write.
        book->setTransposition("Practice Tune 1", "", (i++ % 11) + 1, 0);
        (void)book->savePersistenceData();
    }
}
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The two halves of a save and of a load, to see where the time goes.
void BM_WriteLibraryFileOnly(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    const library::LibraryData data = big.open()->snapshot();
    const QString path = big.dir.filePath("Documents/copy.plist");
    for (auto _ : state) {
        (void)library::store::writeLibraryFile(path, data.songs, data.userSongTitles);
    }
}
BENCHMARK(BM_WriteLibraryFileOnly)->Unit(benchmark::kMillisecond);

void BM_ReadLibraryFileOnly(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    const QString path = big.dir.filePath("Documents/UserSongs.plist");
    for (auto _ : state) {
        benchmark::DoNotOptimize(library::store::readLibraryFile(path)->size());
    }
}
BENCHMARK(BM_ReadLibraryFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The XML reader alone, its events dropped: the floor under any load of the file.
class NoEvents final : public foundation::PlistXmlEvents {
public:
    bool beginArray() override { return true; }
    bool endArray() override { return true; }
    bool beginDict() override { return true; }
    bool endDict() override { return true; }
    bool key(const QString&) override { return true; }
    bool string(const QString&) override { return true; }
    bool scalar(const QVariant&) override { return true; }
};

void BM_ParseLibraryFileOnly(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    QFile file(big.dir.filePath("Documents/UserSongs.plist"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        NoEvents events;
        benchmark::DoNotOptimize(foundation::readXmlPlist(bytes, events).ok());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseLibraryFileOnly)->Unit(benchmark::kMillisecond);

}  // namespace
