/*
 * Times chart parsing and the text coder on one fixed 32-bar chart. Two benchmarks parse it with
 * different options, and the third sends its chord text through the coder and back. Each prepares
 * its input before the loop, so only the parse or the coding is timed.
 */
#include <benchmark/benchmark.h>

#include "model/chart_parser.h"
#include "model/zorvi_coder.h"

namespace {

// A typical 32-bar AABA chart: sections, a repeat with two endings, a coda jump.
model::Song typicalSong() {
    model::Song song;
    song.title = QStringLiteral("Bench");
    song.keySignature = QStringLiteral("F");
    song.chordProgression = QStringLiteral(
        "*A{T44F^7 |G-7 C7 |A-7 D7b9 |G-7 C7 |F^7 |Bb7 |A-7 D7 |N1G-7 C7 }"
        "|N2G-7 C7 |F^7 ]*B[C-7 |F7 |Bb^7 |Bb-6 |A-7 |D7 |G-7 |QC7 <D.C. al Coda> ]"
        "*A[F^7 |G-7 C7 |A-7 D7b9 |G-7 C7 |F^7 |Bb7 |A-7 D7 |G-7 C7 ]"
        "Q[F^7 |D7#9 |G-7 C7 |F6 Z");
    return song;
}

void BM_ParseAndUnfold(benchmark::State& state) {
    const model::Song song = typicalSong();
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = true;
    for (auto _ : state) {
        auto parse = model::createChorusArray(song, options);
        benchmark::DoNotOptimize(parse);
    }
}
BENCHMARK(BM_ParseAndUnfold);

void BM_ParseTransposed(benchmark::State& state) {
    const model::Song song = typicalSong();
    model::ParseOptions options;
    options.unfoldingRepeats = true;
    // forChordDiagrams keeps its default here, so the gap to BM_ParseAndUnfold is not the cost of
    // the key shift alone.
    options.keySignatureDiff = 3;
    for (auto _ : state) {
        auto parse = model::createChorusArray(song, options);
        benchmark::DoNotOptimize(parse);
    }
}
BENCHMARK(BM_ParseTransposed);

void BM_ScrambleRoundTrip(benchmark::State& state) {
    const QString chart = typicalSong().chordProgression;
    for (auto _ : state) {
        // nascondi runs first and its result feeds sbroglia, so the figure is the sum of both
        // directions.
        QString back = model::ZorviCoder::sbroglia(model::ZorviCoder::nascondi(chart));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ScrambleRoundTrip);

}  // namespace
