// Load and save of a 10,000-song library, and an import of a 1,000-song link with its
// save (run by hand; targets: load 40 ms, save 60 ms, import 30 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/plist_xml_reader.h"
#include "library/library_store.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"
#include "practice_library.h"

namespace {

// A library as a long-time user has it: 10,000 songs, a few playlists, keys chosen.
struct BigLibrary {
    BigLibrary() : defaults(dir.filePath("Settings/defaults.plist")) {
        auto book = open();
        bench::fillPracticeLibrary(*book, false);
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
        // Letting go of the library is no part of its load.
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

// The load's growth with the library's size: the same library at 10k, 20k and 50k songs.
void BM_LoadLibraryOfSize(benchmark::State& state) {
    QTemporaryDir dir;
    foundation::Defaults defaults(dir.filePath("Settings/defaults.plist"));
    const auto open = [&] {
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        return std::make_unique<library::SongBook>(defaults, dir.filePath("Documents"),
                                                   std::move(options));
    };
    bench::fillPracticeLibrary(*open(), false, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto book = open();
        benchmark::DoNotOptimize(book->mainLibrary().size());
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLibraryOfSize)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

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

// The XML reader alone, its events dropped and no text converted: the floor under any
// load of the file.
class NoEvents final : public foundation::PlistXmlEvents {
public:
    bool beginArray() override { return true; }
    bool endArray() override { return true; }
    bool beginDict() override { return true; }
    bool endDict() override { return true; }
    bool key(const QString&) override { return true; }
    bool string(const QString&) override { return true; }
    bool keyUtf8(const QByteArray&) override { return true; }
    bool stringUtf8(const QByteArray&) override { return true; }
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

// The same parse through libxml2, which reads every document outside the writers' form.
void BM_ParseLibraryFileThroughLibxml2(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    QFile file(big.dir.filePath("Documents/UserSongs.plist"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        NoEvents events;
        benchmark::DoNotOptimize(
            foundation::detail::readXmlPlistThroughLibxml2(bytes, events).ok());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ParseLibraryFileThroughLibxml2)->Unit(benchmark::kMillisecond);

// The check of the writers' form alone: the scanner's first pass.
void BM_CheckPlainFormOnly(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    QFile file(big.dir.filePath("Documents/UserSongs.plist"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::detail::isPlainXmlPlist(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CheckPlainFormOnly)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A 1,000-song playlist link into a library of a few songs, then the save of both files.
void BM_ImportThousandSongLinkAndSave(benchmark::State& state) {
    QString link = QStringLiteral("zorvib://");
    for (int i = 0; i < 1000; ++i) {
        const QString record =
            QStringList{QStringLiteral("Imported Tune %1").arg(i),
                        "Composer",
                        "",
                        "Medium Swing",
                        "F",
                        "",
                        model::ZorviCoder::nascondi(
                            QStringLiteral("*A[T44F^7   |G-7 C7 |F^7   |C-7 F7 Z %1").arg(i)),
                        "",
                        "0",
                        "0"}
                .join('=');
        link += model::escapedStringForURL(record + "===");
    }
    link += model::escapedStringForURL(QStringLiteral("Thousand"));
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        auto defaults =
            std::make_unique<foundation::Defaults>(dir->filePath("Settings/defaults.plist"));
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        auto book = std::make_unique<library::SongBook>(*defaults, dir->filePath("Documents"),
                                                        std::move(options));
        state.ResumeTiming();
        benchmark::DoNotOptimize(book->exchange().importSongsFromUrlString(link, false).count());
        book->sortEverything();
        benchmark::DoNotOptimize(book->savePersistenceData().ok());
        state.PauseTiming();
        book.reset();
        defaults.reset();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportThousandSongLinkAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor under every save: one durable write of a few bytes (write, sync, rename,
// folder sync). A save writes two files so.
void BM_DurableWriteFloor(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("floor.plist");
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::writeFileDurably(path, QByteArray("x")).ok());
    }
}
BENCHMARK(BM_DurableWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// A page of 1,000 one-song links into the 10,000-song library: one index rebuild for
// the page, not one per link.
void BM_ImportPageOfThousandLinks(benchmark::State& state) {
    BigLibrary& big = bigLibrary();
    QByteArray page = "<html><body>";
    for (int i = 0; i < 1000; ++i) {
        const QString record =
            QStringList{QStringLiteral("Paged Tune %1").arg(i),
                        "Composer",
                        "",
                        "Medium Swing",
                        "F",
                        "",
                        model::ZorviCoder::nascondi(QStringLiteral("[T44F^7 |C7 Z %1").arg(i)),
                        "",
                        "0",
                        "0"}
                .join('=');
        page += "<a href=\"zorvib://" + model::escapedStringForURL(record).toUtf8() + "\">x</a>";
    }
    page += "</body></html>";
    for (auto _ : state) {
        state.PauseTiming();
        auto book = big.open();
        state.ResumeTiming();
        benchmark::DoNotOptimize(book->exchange().importSongsFromHtmlPage(page).count());
        state.PauseTiming();
        book->finishSaves();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPageOfThousandLinks)->Unit(benchmark::kMillisecond);

}  // namespace
