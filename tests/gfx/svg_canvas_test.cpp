/*
 * Checks the text gfx::SvgCanvas produces: number format, the handling of non-finite geometry, and
 * one document compared line by line with a stored file. Drawing calls gather in the canvas and
 * toSvg() returns the document. With ZORVI_REGENERATE_GOLDENS set, the golden test first writes
 * its output to that file, so such a run compares the output with itself.
 */
#include "gfx/svg_canvas.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SvgCanvas, NumbersIgnoreTheLocaleAndTrimZeros) {
    struct Case {
        double value;
        const char* text;
    };
    // At most four decimals are kept, so 2.123456 becomes 2.1235, and a value that rounds to zero
    // loses its minus sign.
    const Case cases[] = {{12.5, "12.5"},
                          {3, "3"},
                          {-0.00001, "0"},
                          {-0.0001, "-0.0001"},
                          {123456.789, "123456.789"},
                          {2.123456, "2.1235"},
                          {std::numeric_limits<double>::quiet_NaN(), "0"},
                          {std::numeric_limits<double>::infinity(), "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::SvgCanvas::formatNumber(c.value), c.text);
    }
}

TEST(SvgCanvas, NothingNotFiniteReachesTheDocument) {
    gfx::SvgCanvas canvas({10, 10});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    canvas.fillRect({nan, 0, 1, 1});
    canvas.save();
    canvas.scale(nan, 1);
    canvas.fillRect({0, 0, 1, 1});
    // Drops the NaN scale, so that the last fill is stopped by the NaN clip alone.
    canvas.restore();
    canvas.clipToRect({0, 0, nan, 1});
    canvas.fillRect({0, 0, 1, 1});
    const QString svg = canvas.toSvg();
    EXPECT_FALSE(svg.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(svg.contains(QLatin1String("<path")));
}

// Flattened transforms, explicit fill rules, shared clip definitions, blend modes,
// strokes and text in one small document. Regenerate with ZORVI_REGENERATE_GOLDENS=1.
TEST(SvgCanvas, MatchesTheGolden) {
    gfx::SvgCanvas canvas({100, 50});
    canvas.setFillColor({0.898, 0.157, 0.09, 1});
    canvas.save();
    canvas.translate(10, 5);
    canvas.scale(2, 2);
    // In device units this clip spans x 10 to 50 and y 5 to 45.
    canvas.clipToRect({0, 0, 20, 20});
    gfx::Path ring;
    ring.addRect({0, 0, 10, 10});
    ring.addEllipse({2, 2, 6, 6});
    canvas.fillPath(ring);
    canvas.fillPath(ring, gfx::FillRule::EvenOdd);
    canvas.restore();
    canvas.setBlendMode(gfx::BlendMode::Darken);
    canvas.setFillColor({0, 0, 0, 0.6});
    canvas.fillRect({60, 0, 40, 20});
    canvas.setBlendMode(gfx::BlendMode::Normal);
    canvas.setStrokeColor({0, 0.60714, 1, 1});
    gfx::Path line;
    line.moveTo({50, 45});
    line.lineTo({60, 30});
    line.lineTo({70, 45});
    canvas.strokePath(line, {3, gfx::LineCap::Round, gfx::LineJoin::Miter, 4});
    canvas.setFillColor({0, 0, 0, 1});
    // The text holds characters that XML reserves, so the golden also covers escaping.
    canvas.drawText(QStringLiteral("B<b> & 7"), {0, 30}, {QStringLiteral("DejaVu Sans"), 10});
    const QByteArray actual = canvas.toSvg().toUtf8();

    const QString path = QStringLiteral(ZORVI_TEST_DATA_DIR "/canvas_golden.svg");
    if (qEnvironmentVariableIsSet("ZORVI_REGENERATE_GOLDENS")) {
        // The file is closed at the end of this block, which flushes it before it is read below.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> expected = file.readAll().split('\n');
    const QList<QByteArray> got = actual.split('\n');
    // Runs to the longer list, so a lost or surplus line is reported too.
    for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i) {
        const QByteArray e = i < expected.size() ? expected[i] : QByteArray("<missing>");
        const QByteArray g = i < got.size() ? got[i] : QByteArray("<missing>");
        EXPECT_EQ(g.toStdString(), e.toStdString()) << "line " << i + 1;
    }
}

}  // namespace
