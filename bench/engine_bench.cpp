// Generating a 32-bar chart with 3 choruses in Medium Swing (target: <= 1 ms).
#include "engine/midi_generator.h"
#include "styles/style_catalog.h"

#include <benchmark/benchmark.h>

namespace {

// Four sections of eight bars make the 32. The last A is written out because it ends on two bars
// of C6 and the final bar line.
QString thirtyTwoBars() {
    const QString a = "*A[T44D-7 |G7 |C^7 |A7b9 |D-7 |G7 |E-7 A7 |D-7 G7 ]";
    const QString b = "*B[G-7 |C7 |F^7 |F-7 Bb7 |E-7 |A7 |D-7 |G7 ]";
    return a + a + b + "*A[D-7 |G7 |C^7 |A7b9 |D-7 |G7 |C6 |C6 Z";
}

// Song, style, tempo and choruses are set once, so the loop times generation alone.
void BM_GenerateMediumSwing(benchmark::State& state) {
    engine::MemorySettingsStore settings;
    engine::MidiGenerator generator(styles::builtinStyles(), settings);
    model::Song song;
    song.title = "Thirty-Two Bars";
    song.keySignature = "C";
    song.chordProgression = thirtyTwoBars();
    generator.setSong(song);
    generator.setStyle("Jazz-Medium Swing");
    generator.setTempo(160);
    generator.setChoruses(3);
    size_t bytes = 0;
    for (auto _ : state) {
        const auto file = generator.generateMidiData();
        // A failed generation counts as 0 bytes and does not stop the run, so look at the counter:
        // it holds the size from the last pass.
        bytes = file ? static_cast<size_t>(file->size()) : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GenerateMediumSwing)->Unit(benchmark::kMicrosecond);

}  // namespace
