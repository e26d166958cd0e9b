// Reading song files whose arrays hold many references (run by hand): the time must
// grow with the file's size. The reader of our own over 1 Ki to 1 Mi references, and
// libplist's node tree, the reader it replaced, over the sizes it finishes.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

#include "foundation/detail/plist_binary_reader.h"
#include "foundation/keyed_archive.h"
#include "foundation/property_list.h"
#include "library/song_file.h"

namespace {

// A song file whose "playlist" array holds `references` entries, each a reference to the
// one shared title (a writer keeps one copy of equal texts).
QByteArray manyReferences(qint64 references) {
    const QVariantMap root{
        {QStringLiteral("songDict"), QVariantMap{}},
        {QStringLiteral("playlist"),
         QVariantList(static_cast<qsizetype>(references), QStringLiteral("Tune"))}};
    return foundation::KeyedArchive::encode(root).valueOr({});
}

void BM_ReadSongFileReferences(benchmark::State& state) {
    const QByteArray file = manyReferences(state.range(0));
    for (auto _ : state) {
        // The root's sizes differ, so the file reads and is then refused, as a hostile
        // one is: the whole cost is the read.
        const std::optional<library::song_file::ArchiveContent> content =
            library::song_file::readSongArchive(file);
        benchmark::DoNotOptimize(content);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSongFileReferences)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadBinaryPlistReferences(benchmark::State& state) {
    const QByteArray file = manyReferences(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::PropertyList::readBinary(file));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadBinaryPlistReferences)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadBinaryPlistReferencesThroughLibplist(benchmark::State& state) {
    const QByteArray file = manyReferences(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::detail::readBinaryThroughLibplist(file));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadBinaryPlistReferencesThroughLibplist)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 14)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
