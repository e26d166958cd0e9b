// On raster targets the painter canvas fills rectangles with the painter's rectangle
// filler and draws text from cached images. Both must look like the general path: the
// outline filled by QPainter (up to antialiasing rounding), wherever and however often
// they are drawn.
#include "gfx/detail/qt_font.h"
#include "gfx/detail/text_cache.h"
#include "gfx/painter_canvas.h"
#include "image_difference.h"
#include "qt_path_oracle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Antialiasing rounding between two fills of one shape, in 8-bit levels.
constexpr int kTolerance = 8;

QImage blank(int width = 160, int height = 90) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

using gfx_test::largestDifference;

// Compares with a new white image of the same size, so a single tinted pixel makes it false.
bool isBlank(const QImage& image) {
    return image == blank(image.width(), image.height());
}

QPainterPath toQt(const gfx::Path& path) {
    return gfx_test::toQtPath(path, Qt::WindingFill);
}

// The same ink in both colour types. Alpha 180 leaves it translucent, so a pixel painted twice
// would come out darker than one painted once.
const QColor kInk(30, 60, 200, 180);
const gfx::Color kCanvasInk = gfx::Color::rgba(30 / 255.0, 60 / 255.0, 200 / 255.0, 180 / 255.0);

// Builds one subpath through the points. The two flags are independent: backToStart draws a line
// to the first point, close adds a Close element, so an outline can return to its start and still
// be unclosed. With backToStart the list must not be empty, since its first element is read.
gfx::Path corners(std::initializer_list<gfx::Point> points, bool backToStart, bool close) {
    gfx::Path p;
    bool first = true;
    for (const gfx::Point point : points) {
        if (first) {
            p.moveTo(point);
            first = false;
        } else {
            p.lineTo(point);
        }
    }
    if (backToStart) {
        p.lineTo(*points.begin());
    }
    if (close) {
        p.close();
    }
    return p;
}

TEST(PainterFastPaths, RectanglesLookLikeTheirFilledOutline) {
    struct Case {
        const char* name;
        gfx::Path path;
        double scale;
    };
    // The negative size spans x 50.3 to 90.8 and y 20.1 to 70.2. The corners that are wound the
    // other way go down first, where Path::rect runs clockwise.
    const Case cases[] = {
        {"bar line at a fraction of a pixel", gfx::Path::rect({10.3, 5.6, 1.2, 60.45}), 1},
        {"scaled like a chart at 1280 px", gfx::Path::rect({3.1, 2.05, 1, 33}), 2.37},
        {"highlight box, negative size", gfx::Path::rect({90.8, 70.2, -40.5, -50.1}), 1},
        {"wound the other way, back to start, unclosed",
         corners({{20.5, 10.5}, {20.5, 40.25}, {70.75, 40.25}, {70.75, 10.5}}, true, false), 1.3},
        {"thinner than a pixel", gfx::Path::rect({40.2, 10.1, 0.3, 0.45}), 1},
        {"a parallelogram is no rectangle",
         corners({{10, 10}, {60, 10}, {70, 50}, {20, 50}}, false, true), 1},
        {"zero width draws nothing", gfx::Path::rect({30, 10, 0, 50}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage fresh = blank();
        {
            // The block ends the painter before the image is compared.
            QPainter p(&fresh);
            // QPainter starts without antialiasing, so the reference has to ask for it.
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(0.4, 0.7);
            p.scale(c.scale, c.scale);
            p.fillPath(toQt(c.path), kInk);
        }
        QImage fast = blank();
        {
            QPainter p(&fast);
            // The translation is set on the painter before the canvas exists and the scale through
            // the canvas, so the canvas must build on the transform it finds. At scale 1.3, x =
            // 20.5 lands at 20.5 * 1.3 + 0.4 = 27.05.
            p.translate(0.4, 0.7);
            gfx::PainterCanvas canvas(p);
            canvas.scale(c.scale, c.scale);
            canvas.setFillColor(kCanvasInk);
            canvas.fillPath(c.path);
        }
        EXPECT_LE(largestDifference(fresh, fast), kTolerance);
    }
}

QImage textByOutline(const QString& text, gfx::Point topLeft, const gfx::Font& font, double scale) {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // The outline comes in its own units and k brings it to the font's size. The transform set
    // last acts first on a point: k, then the shift to topLeft, then the drawing scale. At scale
    // 1.6 the top left (2.75, 10.1) therefore lands at (4.4, 16.16).
    const double k = gfx::detail::referenceScale(font);
    p.translate(topLeft.x, topLeft.y);
    p.scale(k, k);
    p.fillPath(gfx::detail::referenceTextOutline(text, font), kInk);
    return image;
}

QImage textByCanvas(const QString& text, gfx::Point topLeft, const gfx::Font& font, double scale) {
    QImage image = blank();
    QPainter p(&image);
    // Painter and canvas are new on each call, so a cache hit in a later call has to come from
    // something that outlives both.
    gfx::PainterCanvas canvas(p);
    canvas.scale(scale, scale);
    canvas.setFillColor(kCanvasInk);
    canvas.drawText(text, topLeft, font);
    return image;
}

TEST(PainterFastPaths, CachedTextLooksLikeItsFilledOutlineAtEveryPlaceAndScale) {
    struct Case {
        QString text;
        gfx::Point topLeft;
        gfx::Font font;
        double scale;
    };
    const Case cases[] = {
        {QStringLiteral("Autumn Leaves"), {4.3, 3.6}, {QStringLiteral("Nimbus Sans"), 14}, 1},
        {QStringLiteral("(Medium Swing)"), {2.75, 10.1}, {QStringLiteral("Nimbus Sans"), 9}, 1.6},
        {QStringLiteral("D.C. al Coda"), {1.2, 0.4}, {QStringLiteral("Nimbus Sans"), 6, true}, 3.2},
        {QStringLiteral("Fine"),
         {30.5, 20.25},
         {QStringLiteral("Nimbus Sans"), 11, false, true},
         0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QImage outline = textByOutline(c.text, c.topLeft, c.font, c.scale);
        // Without this, a font that gives no outline would let two blank images match and the case
        // would pass.
        ASSERT_FALSE(isBlank(outline));
        // Twice: the first draw fills the cache, the second is served from it.
        for (int round = 0; round < 2; ++round) {
            // The counter runs on from draw to draw, so only its growth is checked. Round 0 must
            // add no hit, which requires that no earlier draw in this process has already cached
            // the same text in the same style.
            const quint64 hits = gfx::detail::textCacheHits();
            EXPECT_LE(largestDifference(outline, textByCanvas(c.text, c.topLeft, c.font, c.scale)),
                      kTolerance)
                << "round " << round;
            EXPECT_EQ(gfx::detail::textCacheHits() - hits, round == 0 ? 0U : 1U);
        }
    }
}

TEST(PainterFastPaths, CachedTextKeepsToTheClipAndTheColour) {
    const gfx::Font font{QStringLiteral("Nimbus Sans"), 20};
    const QString text = QStringLiteral("HHHH");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QImage image = blank();
        {
            QPainter p(&image);
            gfx::PainterCanvas canvas(p);
            canvas.save();
            // The clip ends inside the word, so unclipped text would leave ink to its right.
            canvas.clipToRect({0, 0, 30, 90});
            canvas.setFillColor(gfx::Color::rgba(1, 0, 0, 1));
            canvas.drawText(text, {5, 5}, font);
            canvas.restore();
            canvas.setFillColor(gfx::Color::rgba(0, 0, 1, 1));
            // The same text and font in another colour: a cached image that kept its first colour
            // would show red here and no blue.
            canvas.drawText(text, {5, 50}, font);
        }
        bool redInClip = false, inkBeyondClip = false, blueBelow = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Row 45 separates the two lines of text, which start at y = 5 and y = 50. Column
                // 30 counts for neither upper check, which leaves the clip edge one pixel for
                // antialiasing.
                if (y < 45) {
                    redInClip = redInClip || (x < 30 && c.red() > 200 && c.green() < 60);
                    inkBeyondClip = inkBeyondClip || (x >= 31 && c != QColor(Qt::white));
                } else {
                    blueBelow = blueBelow || (c.blue() > 200 && c.red() < 60);
                }
            }
        }
        EXPECT_TRUE(redInClip);
        EXPECT_FALSE(inkBeyondClip);
        EXPECT_TRUE(blueBelow);
    }
}

}  // namespace

// Text is drawn only under a GUI application.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that. The offscreen plugin needs no display; a value already in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
