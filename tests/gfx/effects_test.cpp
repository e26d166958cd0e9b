// Gradients, shadows and transparency layers on every backend.
#include "gfx/detail/fill_cache.h"
#include "gfx/file_export.h"
#include "gfx/qt_image.h"
#include "gfx/recording_canvas.h"
#include "gfx/svg_canvas.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using gfx::Color;

constexpr Color kRed = Color::rgba(1, 0, 0, 1);
constexpr Color kBlue = Color::rgba(0, 0, 1, 1);
constexpr Color kBlack = Color::rgba(0, 0, 0, 1);

// Draws on opaque white, so a pixel nothing touched reads as pure white. The size is in points and
// the image has size times scale pixels, so a test that passes another scale must multiply its
// pixel coordinates too.
QImage render(const gfx::DrawFunction& draw, double scale = 1, gfx::Size size = {100, 60}) {
    return gfx::toQImage(gfx::renderImage(size, scale, draw, Color::rgba(1, 1, 1, 1)));
}

// The comparison is exact: even a faint trace of blur or antialiasing counts as painted.
bool isWhite(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) == QColor(255, 255, 255);
}

gfx::LinearGradientFill redToBlue(gfx::Point start, gfx::Point end,
                                  gfx::GradientExtend extend = gfx::GradientExtend::None) {
    return {gfx::Gradient({{kRed, 0}, {kBlue, 1}}), start, end, extend};
}

TEST(Gradient, StopsAreClampedAndSortedAndInterpolate) {
    // Given out of order and out of range on purpose: after clamping and sorting, red is at 0,
    // black at 0.5 and blue at 1. Location 0.25 is then halfway from red to black, which gives a
    // red of 0.5.
    const gfx::Gradient g({{kBlue, 1.5}, {kRed, -1}, {kBlack, 0.5}});
    ASSERT_EQ(g.stops().size(), 3u);
    EXPECT_EQ(g.stops()[0].location, 0);
    EXPECT_EQ(g.stops()[2].location, 1);
    EXPECT_EQ(g.colorAt(0.25), Color::rgba(0.5, 0, 0, 1));
    // Past the last stop the last colour holds, while a gradient without stops is fully
    // transparent.
    EXPECT_EQ(g.colorAt(2), kBlue);
    EXPECT_EQ(gfx::Gradient().colorAt(0.5).alpha, 0);
}

TEST(PainterCanvasGradient, EndColoursAndMidpoint) {
    const QImage image = render([](gfx::Canvas& c) {
        c.drawLinearGradient(redToBlue({0, 0}, {100, 0}));
    });
    // A pixel is sampled at its centre, x = 0.5 of 100, so red has already dropped by half a
    // percent: 255 * 0.995 is about 254.
    EXPECT_EQ(image.pixelColor(0, 30).red(), 254);
    EXPECT_GE(image.pixelColor(99, 30).blue(), 253);
    const QColor mid = image.pixelColor(50, 30);
    EXPECT_NEAR(mid.red(), 127, 3);
    EXPECT_NEAR(mid.blue(), 127, 3);
    EXPECT_EQ(mid.green(), 0);
}

TEST(PainterCanvasGradient, PaintsBeyondItsEndsOnlyWhenAsked) {
    struct Case {
        const char* name;
        gfx::GradientExtend extend;
        bool before;
        bool after;
    };
    const Case cases[] = {{"none", gfx::GradientExtend::None, false, false},
                          {"before", gfx::GradientExtend::BeforeStart, true, false},
                          {"after", gfx::GradientExtend::AfterEnd, false, true},
                          {"both", gfx::GradientExtend::Both, true, true}};
    // The gradient runs from x 30 to 70, so pixel 10 lies before its start, 90 after its end and
    // 50 between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = render([&](gfx::Canvas& canvas) {
            canvas.drawLinearGradient(redToBlue({30, 0}, {70, 0}, c.extend));
        });
        EXPECT_EQ(isWhite(image, 10, 30), !c.before);
        EXPECT_EQ(isWhite(image, 90, 30), !c.after);
        EXPECT_FALSE(isWhite(image, 50, 30));
        if (c.before) {
            // The extension continues the start colour unchanged rather than extrapolating the
            // blend.
            EXPECT_EQ(image.pixelColor(10, 30), QColor(255, 0, 0));
        }
    }
}

TEST(PainterCanvasGradient, RespectsTheClipAndThePath) {
    // Like the mixer bars: clip to a bar, paint the gradient, restore.
    const QImage image = render([](gfx::Canvas& c) {
        c.save();
        c.clipToRect({10, 10, 40, 10});
        // Across its axis the gradient has no bounds, so the clip alone keeps rows 5 and 25 white
        // here.
        c.drawLinearGradient(redToBlue({10, 15}, {50, 15}));
        c.restore();
        // The ellipse has its centre at (75, 25) and a radius of 15. Pixel (61, 11) is 13.5 away
        // on both axes, about 19 in a straight line, so it is in the bounding box but not in the
        // shape.
        c.fillPathWithLinearGradient(gfx::Path::ellipse({60, 10, 30, 30}),
                                     redToBlue({60, 0}, {90, 0}, gfx::GradientExtend::Both));
    });
    EXPECT_FALSE(isWhite(image, 30, 15));
    EXPECT_TRUE(isWhite(image, 30, 25));
    EXPECT_TRUE(isWhite(image, 30, 5));
    EXPECT_FALSE(isWhite(image, 75, 25));
    EXPECT_TRUE(isWhite(image, 61, 11));  // outside the ellipse, inside its box
}

TEST(PainterCanvasGradient, FollowsTheTransform) {
    const QImage image = render(
        [](gfx::Canvas& c) {
            c.translate(50, 0);
            c.scale(0.5, 1);
            c.drawLinearGradient(redToBlue({0, 0}, {100, 0}));  // device x 50..100
        },
        1);
    EXPECT_TRUE(isWhite(image, 40, 30));
    // User x maps to device 50 + x / 2, so the centre of pixel 51 is user x 3 and red is 255 *
    // 0.97, about 247.
    EXPECT_NEAR(image.pixelColor(51, 30).red(), 247, 2);  // user x 3 of 100
}

// A black square (20, 20, 20, 20) under a red shadow.
QImage shadowed(gfx::Size offset, double blur, double scale = 1) {
    return render(
        [&](gfx::Canvas& c) {
            // The shadow is part of the state, so it has to be set before the fill that casts it.
            // The fill colour is left at its default, which is what makes the square black.
            c.setShadow(offset, blur, kRed);
            c.fillRect({20, 20, 20, 20});
        },
        scale);
}

TEST(PainterCanvasShadow, FallsAtItsOffsetAsGiven) {
    // The shadow covers 30 to 50 on both axes and the square ends at 40, so pixel 45 shows shadow
    // alone and pixel 30 shows the square on top.
    const QImage down = shadowed({10, 10}, 0);
    EXPECT_EQ(down.pixelColor(30, 30), QColor(0, 0, 0));  // the shape covers its shadow
    EXPECT_EQ(down.pixelColor(45, 45), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(down, 15, 15));
    // A negative height moves the shadow up: the offset is never flipped.
    const QImage up = shadowed({0, -10}, 0);
    // The shadow covers y 10 to 30 and the square starts at 20, which leaves row 15 to the shadow
    // alone.
    EXPECT_EQ(up.pixelColor(30, 15), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(up, 30, 45));
}

TEST(PainterCanvasShadow, IsBlurredAndScalesWithThePixelDensity) {
    const QImage blurred = shadowed({10, 10}, 8);
    const QColor edge = blurred.pixelColor(50, 45);  // the sharp shadow's right edge
    // A blurred edge is at about half strength where the sharp edge was, so green should be near
    // 127. The wide bounds leave room for differences in how the blur is computed.
    EXPECT_GT(edge.green(), 60);
    EXPECT_LT(edge.green(), 200);
    EXPECT_FALSE(isWhite(blurred, 53, 45));  // the blur reaches past the edge
    EXPECT_TRUE(isWhite(blurred, 70, 45));

    // In pixels the square spans 40 to 80 and its shadow 60 to 100. An offset taken as 10 pixels
    // would end the shadow at 90 and leave pixel 90 white.
    const QImage twice = shadowed({10, 10}, 0, 2);  // points, not pixels
    EXPECT_EQ(twice.pixelColor(90, 90), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(twice, 101, 90));
}

TEST(PainterCanvasShadow, AppliesToStrokesAndIsDroppedByRestore) {
    const QImage image = render([](gfx::Canvas& c) {
        c.save();
        c.setShadow({0, 10}, 0, kRed);
        gfx::Path line;
        line.moveTo({10, 10});
        line.lineTo({40, 10});
        // The stroke covers y 8 to 12, so its shadow lies at 18 to 22, clear of the line itself.
        c.strokePath(line, {.width = 4});
        c.restore();
        // With the shadow still set, this square would darken y 20 to 30 below it, where row 25 is
        // checked.
        c.fillRect({60, 10, 10, 10});
    });
    EXPECT_EQ(image.pixelColor(25, 20), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(image, 65, 25));
}

TEST(PainterCanvasShadow, IsCastByTheUnclippedShapeAndClippedAfterwards) {
    const QImage image = render([](gfx::Canvas& c) {
        // The clip must apply to the finished shadow and not to the shape that casts it. Clipping
        // the shape first would lose the shadow of the third rectangle, which itself lies wholly
        // above the clip.
        c.clipToRect({0, 0, 100, 30});
        c.setShadow({0, 20}, 0, kRed);
        c.fillRect({20, 0, 20, 5});     // its shadow (y 20..25) shows
        c.fillRect({60, 35, 20, 5});    // outside the clip: its shadow (y 55..60) is cut
        c.fillRect({60, -20, 20, 10});  // above the clip: its shadow (y 0..10) shows
    });
    EXPECT_EQ(image.pixelColor(30, 22), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(70, 5), QColor(255, 0, 0));
    EXPECT_TRUE(isWhite(image, 70, 57));
}

TEST(PainterCanvasShadow, FillServedFromTheCacheKeepsItsShadow) {
    // A glyph-sized outline that qualifies for the fill cache.
    gfx::Path glyph;
    glyph.moveTo({20, 20});
    glyph.lineTo({40, 20});
    glyph.lineTo({40, 40});
    glyph.lineTo({30, 45});
    glyph.lineTo({20, 40});
    glyph.lineTo({20, 20});
    glyph.close();
    auto draw = [&](gfx::Canvas& c) {
        c.fillPath(glyph);  // plain first, so the outline is cached
        c.save();
        c.translate(40, 0);
        c.setShadow({5, 5}, 0, kRed);
        c.fillPath(glyph);
        c.restore();
    };
    // This first render fills the cache. The counter is then compared as a difference, because
    // earlier drawing may already have raised it.
    render(draw);
    const quint64 hits = gfx::detail::fillCacheHits();
    const QImage image = render(draw);
    EXPECT_GT(gfx::detail::fillCacheHits(), hits);
    // The second glyph spans x 60 to 80 and its shadow 65 to 85, so pixel 82 shows shadow alone.
    EXPECT_EQ(image.pixelColor(82, 30), QColor(255, 0, 0));
    // The first glyph ends at x 40 and was drawn without a shadow. Red here would mean the shadow
    // had leaked into the plain fill.
    EXPECT_TRUE(isWhite(image, 42, 30));
}

TEST(PainterCanvasLayer, AlphaComposesTheGroupOnce) {
    auto overlapping = [](gfx::Canvas& c) {
        c.fillRect({10, 10, 30, 30});
        c.fillRect({25, 25, 30, 30});
    };
    const QImage grouped = render([&](gfx::Canvas& c) {
        // The alpha must be set before the layer opens, since it applies to the group as a whole
        // when the layer is composited. Pixel (15, 15) is covered by one square and (30, 30) by
        // both, yet both come out as the same half-black.
        c.setAlpha(0.5);
        c.beginTransparencyLayer();
        overlapping(c);
        c.endTransparencyLayer();
    });
    EXPECT_EQ(grouped.pixelColor(30, 30), grouped.pixelColor(15, 15));
    EXPECT_NEAR(grouped.pixelColor(15, 15).red(), 127, 2);

    const QImage separate = render([&](gfx::Canvas& c) {
        c.setAlpha(0.5);
        overlapping(c);
    });
    // Without a layer each square is blended on its own: one leaves about 127, and the second
    // halves that to about 64 where they overlap.
    EXPECT_LT(separate.pixelColor(30, 30).red(), separate.pixelColor(15, 15).red() - 30);
}

TEST(PainterCanvasLayer, CastsOneShadowOfTheCombinedOutline) {
    const QImage image = render([](gfx::Canvas& c) {
        // With no offset, the shadow shows only as the blur around the outline.
        c.setShadow({0, 0}, 6, kRed.withAlpha(0.6));
        c.beginTransparencyLayer();
        c.setFillColor(kBlue);
        c.fillRect({20, 20, 20, 10});
        c.fillRect({20, 30, 20, 10});  // touching: one outline, no seam in the glow
        c.endTransparencyLayer();
        c.fillRect({70, 20, 10, 10});
    });
    // Along the shared edge the glow is as strong as beside a single edge.
    const QColor atSeam = image.pixelColor(42, 30);
    const QColor beside = image.pixelColor(42, 25);
    EXPECT_NEAR(atSeam.green(), beside.green(), 3);
    EXPECT_LT(beside.green(), 250);
    // The shadow set before the layer is in force again after it.
    EXPECT_LT(image.pixelColor(82, 25).green(), 250);
}

TEST(PainterCanvasLayer, RespectsTheClipAndSurvivesMisuse) {
    const QImage image = render([](gfx::Canvas& c) {
        c.endTransparencyLayer();  // none open: nothing happens
        c.save();
        c.clipToRect({0, 0, 50, 60});
        c.setAlpha(0.5);
        c.beginTransparencyLayer();
        // If this restore did pop the save, the clip would go with it and the next rectangle would
        // reach pixel (70, 20).
        c.restore();  // cannot pop the layer's own save
        c.fillRect({10, 10, 80, 20});
        c.endTransparencyLayer();
        // The layer is closed now, so this restore matches the save above and drops both the clip
        // and the alpha. The red square that follows is therefore fully opaque.
        c.restore();
        c.beginTransparencyLayer();  // left open: composited when the canvas ends
        c.setFillColor(kRed);
        c.fillRect({10, 40, 10, 10});
    });
    EXPECT_NEAR(image.pixelColor(20, 20).red(), 127, 2);
    EXPECT_TRUE(isWhite(image, 70, 20));
    EXPECT_EQ(image.pixelColor(15, 45), QColor(255, 0, 0));
}

TEST(PainterCanvasEffects, ReachThePdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("effects.pdf"));
    ASSERT_TRUE(gfx::writePdf(path, {100, 60}, [](gfx::Canvas& c) {
                    c.drawLinearGradient(redToBlue({0, 0}, {100, 0}));
                    c.setShadow({2, 2}, 3, kBlack);
                    c.fillRect({20, 20, 20, 20});
                }).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The search runs over raw bytes, so it relies on these dictionary entries being written as
    // plain text and not inside a compressed stream.
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.contains("/ShadingType 2"));   // a real axial gradient, not pixels
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));  // the shadow, rasterised
}

TEST(SvgCanvasEffects, WritesGradientShadowAndLayer) {
    gfx::SvgCanvas c({100, 60});
    c.save();
    c.clipToRect({8, 7, 20, 5});
    c.drawLinearGradient(redToBlue({8, 9.5}, {28, 9.5}));
    c.restore();
    // The blur of 5 becomes a standard deviation of half that, 2.5, and the negative height is
    // written as given, without a flip.
    c.setShadow({0.1, -0.1}, 5, kBlue);
    c.setAlpha(0.5);
    c.beginTransparencyLayer();
    c.fillRect({0, 0, 10, 10});
    c.endTransparencyLayer();
    const QString svg = c.toSvg();
    EXPECT_TRUE(svg.contains(QStringLiteral(
        "<linearGradient id=\"g1\" gradientUnits=\"userSpaceOnUse\" x1=\"8\" y1=\"9.5\" x2=\"28\" "
        "y2=\"9.5\" gradientTransform=\"matrix(1 0 0 1 0 0)\"><stop offset=\"0\" "
        "stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>")))
        << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"url(#g1)\""))) << svg.toStdString();
    EXPECT_TRUE(
        svg.contains(QStringLiteral("<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"2.5\"/>"
                                    "<feOffset dx=\"0.1\" dy=\"-0.1\"")))
        << svg.toStdString();
    // The layer's group carries the alpha and the shadow; its shape carries neither.
    EXPECT_TRUE(
        svg.contains(QStringLiteral("<g opacity=\"0.5\" filter=\"url(#s1)\">\n<path d=\"M0 0 "
                                    "L10 0 L10 10 L0 10 Z\" fill=\"#000000\" "
                                    "fill-rule=\"nonzero\"/>\n</g>")))
        << svg.toStdString();
}

TEST(SvgCanvasEffects, GradientInAPathWithoutExtensionIsClippedToItsBand) {
    gfx::SvgCanvas c({100, 60});
    // The path is 100 wide but the gradient covers only x 30 to 70. SVG by default continues the
    // end colours past the ends of a gradient, so a fill without extension needs an extra clip to
    // that band.
    c.fillPathWithLinearGradient(gfx::Path::rect({0, 0, 100, 10}), redToBlue({30, 0}, {70, 0}));
    c.beginTransparencyLayer();  // left open: the document still closes it
    const QString svg = c.toSvg();
    EXPECT_TRUE(svg.contains(QStringLiteral("<clipPath id=\"b1\">"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QStringLiteral("clip-path=\"url(#b1)\""))) << svg.toStdString();
    EXPECT_EQ(svg.count(QStringLiteral("<g")), svg.count(QStringLiteral("</g>")));
}

TEST(RecordingCanvasEffects, LogsShadowAlphaGradientAndLayers) {
    gfx::RecordingCanvas c;
    c.setShadow({0.1, -0.1}, 5, Color::rgba(0.58, 0.835, 1, 1));
    c.setAlpha(2);  // clamped
    c.beginTransparencyLayer();
    // The shadow belongs to the group, so inside the layer it is switched off. Otherwise the
    // shapes would cast it as well as the group.
    EXPECT_FALSE(c.state().shadow.isVisible());
    EXPECT_EQ(c.state().alpha, 1);
    c.save();
    c.translate(1, 1);
    c.fillPathWithLinearGradient(gfx::Path::rect({8, 7, 20, 5}), redToBlue({8, 9.5}, {28, 9.5}));
    c.drawLinearGradient(redToBlue({0, 0}, {0, 1}, gfx::GradientExtend::Both));
    // The save is dropped without a "restore" line in the log, and the transform set inside the
    // layer goes with it.
    c.endTransparencyLayer();  // also closes the save left open inside
    EXPECT_EQ(c.saveDepth(), 0);
    EXPECT_EQ(c.state().transform, gfx::Transform{});
    EXPECT_TRUE(c.state().shadow.isVisible());
    const QStringList expected = {
        "shadow 0.1 -0.1 5 0.58 0.835 1 1",
        "alpha 1",
        "beginlayer",
        "save",
        "translate 1 1",
        "gradient 8 9.5 28 9.5 none 0:1,0,0,1 1:0,0,1,1 nonzero M 8 7 L 28 7 L 28 12 L 8 12 Z",
        "gradient 0 0 0 1 both 0:1,0,0,1 1:0,0,1,1",
        "endlayer"};
    EXPECT_EQ(c.lines(), expected);
}

TEST(CanvasEffects, DegenerateGradientsDrawNothing) {
    gfx::RecordingCanvas c;
    // Equal ends give no direction, a gradient without stops no colour, a NaN end no position and
    // an empty path no area. These calls must leave no entry at all, so code reading the log never
    // meets them.
    c.drawLinearGradient(redToBlue({5, 5}, {5, 5}));
    c.drawLinearGradient({gfx::Gradient(), {0, 0}, {1, 0}});
    c.drawLinearGradient(redToBlue({0, 0}, {std::nan(""), 0}));
    c.fillPathWithLinearGradient(gfx::Path(), redToBlue({0, 0}, {1, 0}));
    EXPECT_TRUE(c.entries().empty());
}

}  // namespace
