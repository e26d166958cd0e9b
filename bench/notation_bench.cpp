// Drawing a 64-bar chart's worth of notation symbols into a QImage 1280 px wide.
#include "glyphs/glyph_kit.h"

#include "gfx/painter_canvas.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using K = glyphs::ZuzaDazazIzi;

// Sixteen rows of four bars, at the chart's unit of about 4 px, in either set.
void drawChart(gfx::Canvas& canvas, float font) {
    constexpr double kBarWidth = 320;
    // Bar lines are 60 high, which leaves 30 between rows for the signs drawn above a bar.
    constexpr double kRowHeight = 90;
    for (int bar = 0; bar < 64; ++bar) {
        const double x = (bar % 4) * kBarWidth;
        // The integer division picks the row. Bar 37 is column 1 of row 9, so x = 320 and y = 9 *
        // 90 + 20 = 830.
        const double y = (bar / 4) * kRowHeight + 20;
        const bool rowStart = bar % 4 == 0;
        K::drawBarLine(canvas, {x + 1, y, 1.4, 60}, false);
        // Bars 0, 16, 32 and 48 open a 16-bar section; bars 15, 31, 47 and 63 close it below.
        if (bar % 16 == 0) {
            K::drawRehearsalLetterA(canvas, {x + 4, y - 18, 42.7, 48}, false, false, font);
            K::drawSymbolBarLineRepeatOpen(canvas, {x - 4, y - 14, 26.7, 160}, false, false, font);
        }
        if (bar % 16 == 15) {
            K::drawSymbolBarLineRepeatClose(canvas, {x + kBarWidth - 20, y - 14, 26.7, 160}, false,
                                            false, font);
            K::drawEnding1(canvas, {x + 4, y - 48, 200, 40}, false, false, font);
        }
        // Columns 0 and 3 get no symbol here. Column 1 has one in every row, while column 2
        // alternates: bar 2 takes the second branch, bar 6 the third.
        if (bar % 4 == 1) {
            K::drawSymbolSingleRepeat(canvas, {x + 120, y + 10, 80, 64}, false, font);
        } else if (bar % 8 == 2) {
            K::drawSymbolDoubleRepeat(canvas, {x + 120, y + 10, 80, 64}, false, font);
        } else if (bar % 8 == 6) {
            K::drawSymbolNoChord(canvas, {x + 24, y + 28, 106.7, 80}, false, font);
        }
        if (rowStart && bar % 32 == 0) {
            K::drawTimeSignature44(canvas, {x + 8, y + 4, 33, 117}, false, false, font);
            K::drawSegno(canvas, {x + 200, y - 40, 56, 72}, false, false, font);
            K::drawCoda(canvas, {x + 260, y - 40, 56, 72}, false, false, font);
            K::drawFermata(canvas, {x + 140, y - 40, 80, 72}, false, false, font);
        }
    }
    // Covers bar 1, the second bar of the top row, and comes last so that it is painted over the
    // symbols already there.
    K::drawMeasureHighlight(canvas, {kBarWidth, 20, kBarWidth, 60}, K::mainTintColor());
}

void BM_NotationSymbols64Bars(benchmark::State& state) {
    // Sized to the layout in drawChart: 4 * 320 = 1280 wide and 16 * 90 + 20 = 1460 high.
    QImage image(1280, 1460, QImage::Format_ARGB32_Premultiplied);
    const float font = state.range(0) == 0 ? 0.0f : 6.0f;
    for (auto _ : state) {
        // Without a fresh fill, antialiased edges would blend onto those of the previous pass and
        // the passes would not draw the same picture.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        {
            // The inner scope destroys the canvas before painter.end(), while the painter it was
            // made from is still active.
            gfx::PainterCanvas canvas(painter);
            drawChart(canvas, font);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(font == 6.0f ? "hand-written" : "standard");
}
BENCHMARK(BM_NotationSymbols64Bars)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// The same image cleared and painted on with nothing drawn: the part of the figure above
// that is not the symbols.
void BM_ClearOnly(benchmark::State& state) {
    // Size, format, render hint and canvas set-up must match BM_NotationSymbols64Bars, or the
    // difference between the two figures is no longer the symbols alone.
    QImage image(1280, 1460, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        { gfx::PainterCanvas canvas(painter); }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

}  // namespace
