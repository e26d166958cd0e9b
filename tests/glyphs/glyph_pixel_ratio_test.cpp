// Glyphs on high-density targets: a chart drawn at device pixel ratio 2 (an image, a
// widget grabbed or rendered, a child widget inside a window) shows every glyph exactly
// where drawing it without the fill cache puts it.
#include "gfx/detail/fill_cache.h"
#include "gfx/painter_canvas.h"
#include "glyphs/glyph_kit.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using K = glyphs::ZuzaDazazIzi;

constexpr int kWidth = 180, kHeight = 64;  // logical pixels
constexpr double kRatio = 2;

// Glyphs at fractional positions, in both sets, so a misplaced blit cannot hide.
void drawGlyphs(gfx::Canvas& canvas) {
    for (const float font : {0.0f, 6.0f}) {
        const double x = font == 0 ? 4.3 : 92.6;
        K::drawChordRootB(canvas, {x, 3.7, 48, 32}, false, font);
        K::drawChordRootFlat(canvas, {x, 3.7, 48, 32}, false, font);
        K::drawChordQualityForCode(canvas, K::qualityCodes()[5], {x + 30, 6.2, 34, 34}, false, font,
                                   false);
    }
}

class GlyphWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        gfx::PainterCanvas canvas(painter);
        drawGlyphs(canvas);
    }
};

// Widgets at twice the density, as on a high-density screen: the application starts
// before the first test, with the scale set before Qt reads it, and ends before exit.
class HighDensityApplication : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_SCALE_FACTOR", "2");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[32] = "glyph_pixel_ratio_test";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// gtest owns the environment.
[[maybe_unused]] const ::testing::Environment* const kApplication =
    ::testing::AddGlobalTestEnvironment(new HighDensityApplication);

QImage blank(QSize logical, double ratio) {
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The picture without the cache: straight into a ratio-2 image, which the cache leaves to
// the rasteriser, with the glyphs moved by `offset` logical pixels.
QImage uncached(QSize logical, QPointF offset) {
    QImage image = blank(logical, kRatio);
    const quint64 hits = gfx::detail::fillCacheHits();
    {
        QPainter painter(&image);
        gfx::PainterCanvas canvas(painter);
        canvas.translate(offset.x(), offset.y());
        drawGlyphs(canvas);
    }
    EXPECT_EQ(gfx::detail::fillCacheHits(), hits) << "the reference must not use the cache";
    return image;
}

// Where the ink lies and how much of it there is, in device pixels.
struct Ink {
    double amount = 0, x = 0, y = 0;
};

Ink inkOf(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    Ink ink;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            const double v = 255 - row[x];
            ink.amount += v;
            ink.x += v * x;
            ink.y += v * y;
        }
    }
    if (ink.amount > 0) {
        ink.x /= ink.amount;
        ink.y /= ink.amount;
    }
    return ink;
}

// The share of pixels that differ by more than antialiasing rounding: a fill from the
// cache may flatten a curve a little differently from a fresh one, which touches a few
// edge pixels; a glyph one device pixel off changes its whole edge.
double differingShare(const QImage& a, const QImage& b) {
    const QImage p = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage q = b.convertToFormat(QImage::Format_Grayscale8);
    int differing = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            differing += std::abs(p.constScanLine(y)[x] - q.constScanLine(y)[x]) > 8 ? 1 : 0;
        }
    }
    return double(differing) / (p.width() * p.height());
}

void expectSamePicture(const QImage& drawn, const QImage& expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    const Ink a = inkOf(drawn), b = inkOf(expected);
    EXPECT_NEAR(a.x, b.x, 0.02);
    EXPECT_NEAR(a.y, b.y, 0.02);
    EXPECT_NEAR(a.amount / b.amount, 1, 0.002);
    EXPECT_LT(differingShare(drawn, expected), 0.004);
}

TEST(GlyphPixelRatio, CachedGlyphsLandWhereUncachedDrawingPutsThem) {
    const QSize size(kWidth, kHeight);
    const QImage expected = uncached(size, {});
    struct Case {
        const char* name;
        std::function<QImage()> draw;
    };
    const Case cases[] = {
        {"image at ratio 2, drawn twice",
         [&] {
             QImage image = blank(size, kRatio);
             for (int round = 0; round < 2; ++round) {
                 image.fill(Qt::white);
                 QPainter painter(&image);
                 gfx::PainterCanvas canvas(painter);
                 drawGlyphs(canvas);
             }
             return image;
         }},
        {"ratio 1 image scaled by 2",
         [&] {
             QImage image = blank(size * kRatio, 1);
             for (int round = 0; round < 2; ++round) {
                 image.fill(Qt::white);
                 QPainter painter(&image);
                 painter.scale(kRatio, kRatio);
                 gfx::PainterCanvas canvas(painter);
                 drawGlyphs(canvas);
             }
             image.setDevicePixelRatio(kRatio);
             return image;
         }},
        {"widget grabbed",
         [&] {
             GlyphWidget widget;
             widget.resize(size);
             widget.grab();  // fills the cache
             return widget.grab().toImage();
         }},
        {"widget rendered into a ratio-2 image",
         [&] {
             GlyphWidget widget;
             widget.resize(size);
             QImage image = blank(size, kRatio);
             widget.render(&image);
             image.fill(Qt::white);
             widget.render(&image);
             return image;
         }},
    };
    const quint64 hits = gfx::detail::fillCacheHits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePicture(c.draw(), expected);
    }
    EXPECT_GT(gfx::detail::fillCacheHits(), hits) << "no case went through the cache";
}

TEST(GlyphPixelRatio, ChildWidgetInAWindowAtRatio2) {
    QWidget window;
    window.resize(kWidth + 30, kHeight + 20);
    window.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    auto* chart = new GlyphWidget;
    chart->setParent(&window);
    chart->setGeometry(13, 7, kWidth, kHeight);
    window.show();
    QApplication::processEvents();

    const QImage expected = uncached(window.size(), {13, 7});
    for (const bool rendered : {false, true}) {
        SCOPED_TRACE(rendered ? "rendered" : "grabbed");
        QImage drawn;
        for (int round = 0; round < 2; ++round) {  // the second round is served from the cache
            if (rendered) {
                drawn = blank(window.size(), kRatio);
                window.render(&drawn);
            } else {
                drawn = window.grab().toImage();
            }
        }
        expectSamePicture(drawn, expected);
    }
}

}  // namespace
