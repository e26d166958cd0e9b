// The chart editor's conversions: the write-back runs before every redraw of the editing
// view, the reading after every structural edit.
#include <benchmark/benchmark.h>

#include "ui/editor/editor_helper.h"

namespace {

// Thirteen full lines of four-cell bars with bar lines, marks and alternate chords.
QString fullChart() {
    QString text;
    for (int bar = 0; bar < 52; ++bar) {
        text += bar % 8 == 0 ? QStringLiteral("*A[T44") : QStringLiteral("|");
        text += QStringLiteral("Bb^7(G-7) Eb7/G ");
    }
    return text + QStringLiteral("Z ");
}

void BM_ReadChart(benchmark::State& state) {
    const QString text = fullChart();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ui::editor::EditorHelper::createEditorCellGridForChordProgression(text));
    }
}
BENCHMARK(BM_ReadChart);

void BM_WriteGrid(benchmark::State& state) {
    const auto parts =
        ui::editor::EditorHelper::createEditorCellGridForChordProgression(fullChart());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ui::editor::EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid));
    }
}
BENCHMARK(BM_WriteGrid);

}  // namespace
