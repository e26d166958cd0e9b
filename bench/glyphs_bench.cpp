// Draws a 64-bar chart's worth of chord symbols and bar lines into a 1280 px wide image.
#include "gfx/painter_canvas.h"
#include "glyphs/glyph_kit.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using K = glyphs::ZuzaDazazIzi;

// Four bars a line, two chords a bar: root (with an accidental every third chord),
// quality, and the bar lines.
void drawChart(gfx::Canvas& canvas, float font) {
    const auto& codes = K::qualityCodes();
    constexpr double kBarWidth = 300;
    constexpr double kLineHeight = 90;
    int chord = 0;
    for (int bar = 0; bar < 64; ++bar) {
        const double x = 20 + (bar % 4) * kBarWidth;
        const double y = 20 + (bar / 4) * kLineHeight;
        K::drawBarLine(canvas, {x, y, 2, 70}, false);
        for (int half = 0; half < 2; ++half, ++chord) {
            const gfx::Rect root{x + 10 + half * 145, y + 10, 64, 42};
            if (chord % 3 == 0) {
                K::drawChordRootFlat(canvas, root, false, font);
            }
            K::drawChordRootB(canvas, root, false, font);
            K::drawChordQualityForCode(canvas, codes[static_cast<size_t>(chord) % codes.size()],
                                       {root.x + 40, root.y + 4, 44, 44}, false, font, false);
        }
    }
}

void BM_ChartGlyphs(benchmark::State& state) {
    QImage image(1280, 1480, QImage::Format_ARGB32_Premultiplied);
    const float font = static_cast<float>(state.range(0));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        gfx::PainterCanvas canvas(painter);
        drawChart(canvas, font);
        benchmark::ClobberMemory();
    }
}

// The fixed part of every chart iteration, for reading its figure: clearing the image
// and opening a painter and a canvas.
void BM_ChartBackground(benchmark::State& state) {
    QImage image(1280, 1480, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        gfx::PainterCanvas canvas(painter);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_ChartGlyphs)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartBackground)->Unit(benchmark::kMillisecond);
