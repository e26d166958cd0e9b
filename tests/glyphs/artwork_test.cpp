/*
 * Checks the outlines the glyph kit draws, either as fills recorded by gfx::RecordingCanvas or as
 * rendered pixels. For exact outlines, fills() runs a draw function, subpaths() reduces a recorded
 * path to its on-curve points, and expectPoints() compares these with a table. Further tests check
 * winding, bounds, negative frames and the amount of ink, some of them with the font values 0 and
 * 6, which one test labels standard and hand.
 */
#include "glyphs/detail/outline_store.h"
#include "glyphs/glyph_kit.h"
#include "glyphs/kit_registry.h"

#include "gfx/file_export.h"
#include "gfx/qt_image.h"
#include "gfx/recording_canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using K = glyphs::ZuzaDazazIzi;
using Points = std::vector<gfx::Point>;

TEST(Artwork, NoPlaceholderIsLeft) {
    EXPECT_EQ(glyphs::detail::missingArtwork(), QStringList());
}

// The on-curve points of each subpath of a path, in order.
std::vector<Points> subpaths(const gfx::Path& path) {
    std::vector<Points> out;
    for (const gfx::Path::Element& e : path.elements()) {
        // A Move opens a new list and its own point becomes the first entry. Close adds no point,
        // so the start is repeated at the end only where the path draws a line back to it. Points
        // before the first Move are dropped.
        if (e.kind == gfx::Path::Kind::Move) {
            out.emplace_back();
        }
        if (e.kind != gfx::Path::Kind::Close && !out.empty()) {
            out.back().push_back(e.end());
        }
    }
    return out;
}

// A size mismatch ends this helper before the loop could index past the shorter list, but the
// calling test goes on. Points are compared index by index, so the start point and direction
// matter as well as the shape.
void expectPoints(const Points& actual, const Points& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
    }
}

// Repeats the first point at the end, for outlines that draw their last edge explicitly. The list
// must not be empty.
Points closed(Points p) {
    p.push_back(p.front());
    return p;
}

// Scales first, then shifts: with 100, 200, 10, 20 the point (0.10547, 0.25298) becomes (20.547,
// 70.596).
Points scaled(const Points& p, double sx, double sy, double dx = 0, double dy = 0) {
    Points out;
    for (const gfx::Point& q : p) {
        out.push_back({dx + q.x * sx, dy + q.y * sy});
    }
    return out;
}

// Each call records on a new canvas, so the result holds the fills of this one draw function and
// no others.
std::vector<gfx::RecordingCanvas::Entry> fills(const std::function<void(gfx::Canvas&)>& draw) {
    gfx::RecordingCanvas canvas;
    draw(canvas);
    return canvas.fills();
}

// The subpaths must match in number and order too, so an outline comes before its counter where
// the glyph draws it that way.
struct Golden {
    const char* name;
    std::function<void(gfx::Canvas&)> draw;
    std::vector<Points> subpaths;  // of the first filled path, device points
};

// Outlines whose corners are fixed exactly, drawn where the layout puts them.
TEST(Artwork, FixedOutlinesAreExact) {
    const Points e = {{0.10547, 0.25298}, {0.58984, 0.25298}, {0.58984, 0.37202},
                      {0.21484, 0.37202}, {0.21484, 0.55655}, {0.55859, 0.55655},
                      {0.55859, 0.65774}, {0.21484, 0.65774}, {0.21484, 0.87798},
                      {0.58984, 0.87798}, {0.58984, 0.98512}, {0.10547, 0.98512}};
    // F shares E's first eight corners, down to the lower edge of the middle bar at 0.65774, and
    // then its stem drops straight to 0.98512.
    Points f(e.begin(), e.begin() + 8);
    f.push_back({0.21484, 0.98512});
    f.push_back({0.10547, 0.98512});
    // Two tables do without closed(): the invisible root already lists its start again at the end,
    // and the minor dash is recorded without a line back to its start.
    const std::vector<Golden> goldens = {
        {"E in (10, 20, 100, 200)",
         [](gfx::Canvas& c) {
             K::drawChordRootE(c, {10, 20, 100, 200}, false, 0);
         },
         {closed(scaled(e, 100, 200, 10, 20))}},
        {"F",
         [](gfx::Canvas& c) {
             K::drawChordRootF(c, {0, 0, 1, 1}, false, 0);
         },
         {closed(f)}},
        {"A",
         [](gfx::Canvas& c) {
             K::drawChordRootA(c, {0, 0, 100, 100}, false, 0);
         },
         {closed({{43.838, 76.221},
                  {51.079, 98.214},
                  {64.844, 98.214},
                  {40.463, 26.401},
                  {26.989, 26.401},
                  {2.715, 98.214},
                  {16.552, 98.214},
                  {22.8, 76.221}}),
          closed({{25.781, 66.667}, {33.594, 41.667}, {40.625, 66.667}})}},
        {"slash",
         [](gfx::Canvas& c) {
             K::drawChordRootSlash(c, {0, 0, 100, 100}, false, 0);
         },
         {closed({{69.922, 28.274}, {26.172, 97.321}, {34.766, 97.321}, {76.953, 28.274}})}},
        {"augmented in 136",
         [](gfx::Canvas& c) {
             K::drawChordQualityAugmented(c, {0, 0, 136, 136}, false, 0);
         },
         {closed(scaled({{0.17647, 0.24265},
                         {0.25, 0.24265},
                         {0.25, 0.38682},
                         {0.39706, 0.38682},
                         {0.39706, 0.45891},
                         {0.25, 0.45891},
                         {0.25, 0.61029},
                         {0.17647, 0.61029},
                         {0.17647, 0.45891},
                         {0.02941, 0.45891},
                         {0.02941, 0.38682},
                         {0.17647, 0.38682}},
                        136, 136))}},
        {"invisible root",
         [](gfx::Canvas& c) {
             K::drawChordRootInvisible(c, {0, 0, 128, 84});
         },
         {scaled({{0.0625, 0.77435},
                  {0.35156, 1.0},
                  {0.64062, 0.77435},
                  {0.64062, 0.48161},
                  {0.35156, 0.25595},
                  {0.0625, 0.48161},
                  {0.0625, 0.77435}},
                 128, 84)}},
        {"digit 1",
         [](gfx::Canvas& c) { K::drawFirst(c, false, 0); },
         {closed({{13.6, 68},
                  {25, 68},
                  {25, 0},
                  {15.13, 0},
                  {0, 8.16},
                  {2.01, 17.89},
                  {13.41, 11.61},
                  {13.6, 11.61}})}},
        {"digit 7",
         [](gfx::Canvas& c) { K::drawTimeSignature7(c, false, true, 0); },
         {closed({{-0.15, -0.15},
                  {-0.15, 10.54},
                  {29.72, 10.54},
                  {29.72, 10.75},
                  {2.98, 68},
                  {15.66, 68},
                  {42.5, 8.13},
                  {42.5, -0.15}})}},
        {"minor dash",
         [](gfx::Canvas& c) { K::drawMinorDash(c, false, 0, false); },
         {{{0, 6}, {42, 6}, {42, 15}, {0, 15}}}},
    };
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.name);
        const auto f = fills(g.draw);
        // The first fill is read next, so an empty recording has to stop here.
        ASSERT_FALSE(f.empty());
        const auto actual = subpaths(f[0].devicePath());
        ASSERT_EQ(actual.size(), g.subpaths.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            expectPoints(actual[i], g.subpaths[i]);
        }
    }
}

TEST(Artwork, PolygonsOfFourElevenMajorAndTheSharpHole) {
    const Points eleven = {{15.15, 68}, {27.86, 68},   {27.86, 0},     {16.86, 0},
                           {0, 8.16},   {2.24, 17.89}, {14.94, 11.61}, {15.15, 11.61}};
    const auto elevenFills = fills([](gfx::Canvas& c) { K::drawEleventh(c, false, 0); });
    ASSERT_EQ(elevenFills.size(), 2u);
    expectPoints(subpaths(elevenFills[0].path)[0], closed(eleven));
    // The second digit is the first one moved 34 to the right: x = 27.86 becomes 61.86.
    expectPoints(subpaths(elevenFills[1].path)[0], closed(scaled(eleven, 1, 1, 34, 0)));

    const auto major = subpaths(fills([](gfx::Canvas& c) { K::drawMajor(c, false, 0); })[0].path);
    // Two subpaths are required, but only the points of the first are compared; the same goes for
    // the four below.
    ASSERT_EQ(major.size(), 2u);
    expectPoints(major[0],
                 closed({{0, 60}, {50, 60}, {50, 54.21}, {31.33, 0}, {19, 0}, {0, 54.3}}));

    const auto four = subpaths(fills([](gfx::Canvas& c) { K::drawFourth(c, false, 0); })[0].path);
    ASSERT_EQ(four.size(), 2u);
    expectPoints(four[0], closed({{35.69, 68},
                                  {35.69, 50.74},
                                  {43, 50.74},
                                  {43, 41.01},
                                  {35.69, 41.01},
                                  {35.69, 0},
                                  {23.07, 0},
                                  {0, 42.37},
                                  {0, 50.74},
                                  {25.59, 50.74},
                                  {25.59, 68}}));

    const auto sharp = subpaths(fills([](gfx::Canvas& c) {
                                    K::drawChordRootSharp(c, {0, 0, 100, 100}, false, 0);
                                })[0]
                                    .path);
    ASSERT_EQ(sharp.size(), 2u);
    // Here the second subpath is the one compared, in a 100-point frame.
    expectPoints(sharp[1],
                 closed({{84.375, 23.214}, {84.097, 36.6}, {75.513, 38.809}, {75.781, 25.595}}));

    // The six-nine's slash is its last fill, after the two placed digits.
    const auto sixNine = fills([](gfx::Canvas& c) { K::drawSixNine(c, false, 0); });
    ASSERT_EQ(sixNine.size(), 3u);
    expectPoints(subpaths(sixNine[2].path)[0], closed({{12, 7.5}, {64, 85.5}, {69, 82}, {17, 4}}));
}

// Shoelace sum, with the last point joined to the first; a repeated start point adds nothing. The
// sign gives the direction: with y pointing down, the unit square (0, 0), (1, 0), (1, 1), (0, 1)
// runs clockwise and gives +1. Curves count as straight chords between their on-curve points.
double signedArea(const Points& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const gfx::Point& u = p[i];
        const gfx::Point& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// The list must not be empty, as p[0] starts the path. The loop adds that point once more, which
// leaves the bounds unchanged.
gfx::Rect boundsOf(const Points& p) {
    gfx::Path path;
    path.moveTo(p[0]);
    for (const gfx::Point& q : p) {
        path.lineTo(q);
    }
    return path.controlBounds();
}

// Strict on all four sides, so boxes that are equal or share an edge do not count as nested.
bool contains(const gfx::Rect& outer, const gfx::Rect& inner) {
    return inner.x > outer.x && inner.y > outer.y && inner.maxX() < outer.maxX() &&
           inner.maxY() < outer.maxY();
}

// A subpath inside another must wind against it, so the non-zero fill leaves it empty.
TEST(Artwork, CountersWindAgainstTheirOutline) {
    // Walks the registry, so a newly registered method is tested without a change here unless its
    // family is notation.
    for (const glyphs::KitMethod& m : glyphs::kitMethods()) {
        if (m.family == QLatin1String("notation")) {
            continue;
        }
        for (const float font : {0.0f, 6.0f}) {
            SCOPED_TRACE(m.name.toStdString() + (font == 6.0f ? " hand" : " standard"));
            gfx::RecordingCanvas canvas;
            m.draw(canvas, {0, 0, 400, 400}, {false, false, font, true});
            for (const auto& fill : canvas.fills()) {
                const auto parts = subpaths(fill.devicePath());
                for (size_t i = 0; i < parts.size(); ++i) {
                    for (size_t j = 0; j < parts.size(); ++j) {
                        // Nesting is judged by bounding boxes of the on-curve points, not by the
                        // shapes themselves. A part that merely sits in the hollow of another,
                        // with its box inside the other's box, is therefore held to the same rule.
                        if (i != j && contains(boundsOf(parts[j]), boundsOf(parts[i]))) {
                            // The product is negative exactly when the two parts run in opposite
                            // directions, whichever of them is clockwise.
                            EXPECT_LT(signedArea(parts[i]) * signedArea(parts[j]), 0)
                                << "subpath " << i << " inside " << j;
                        }
                    }
                }
            }
        }
    }
}

TEST(Artwork, LettersAndAccidentalsKeepToTheirParts) {
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);
    // These rectangles hold limits, not sizes: width and height stand for the largest x and y, as
    // fractions of the frame. For the letters 0.648 allows a right edge up to 648.5 in the
    // 1000-point frame, half a point of slack included.
    const std::pair<Fn, gfx::Rect> cases[] = {
        {&K::drawChordRootC, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootD, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootE, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootF, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootG, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootA, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootB, {0.027, 0.25, 0.648, 0.998}},
        {&K::drawChordRootSharp, {0.607, 0.005, 0.966, 0.616}},
        {&K::drawChordRootFlat, {0.607, 0.005, 0.966, 0.616}},
    };
    int index = 0;
    for (const auto& [fn, box] : cases) {
        for (const float font : {0.0f, 6.0f}) {
            SCOPED_TRACE(index);
            // fn is a structured binding, which a lambda cannot capture by plain name before
            // C++20, hence the copy made in the capture list.
            const auto f = fills([fn = fn, font](gfx::Canvas& c) {
                fn(c, {0, 0, 1000, 1000}, false, font);
            });
            ASSERT_EQ(f.size(), 1u);
            const gfx::Rect b = f[0].path.controlBounds();
            EXPECT_GE(b.x, box.x * 1000 - 0.5);
            EXPECT_GE(b.y, box.y * 1000 - 0.5);
            EXPECT_LE(b.maxX(), box.width * 1000 + 0.5);
            EXPECT_LE(b.maxY(), box.height * 1000 + 0.5);
        }
        ++index;
    }
}

// A width of -100 from x = 100 covers the same area as the frame from 0 to 100. The recorded paths
// must be equal, so the letter is neither mirrored nor shifted.
TEST(Artwork, NegativeFrameDrawsItsStandardizedRectangle) {
    const auto a = fills([](gfx::Canvas& c) {
        K::drawChordRootB(c, {100, 0, -100, 100}, false, 0);
    });
    const auto b = fills([](gfx::Canvas& c) { K::drawChordRootB(c, {0, 0, 100, 100}, false, 0); });
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].path, b[0].path);
}

TEST(Artwork, CountersShowThePaperOnScreen) {
    const QImage image = gfx::toQImage(gfx::renderImage(
        {200, 200}, 1,
        [](gfx::Canvas& c) {
            K::drawChordRootD(c, {0, 0, 200, 200}, false, 0);
            K::drawChordRootA(c, {200, 0, 200, 200}, false, 0);
        },
        gfx::Color::rgba(1, 1, 1, 1)));
    ASSERT_FALSE(image.isNull());
    // The probe lies at 0.35 of the width and 0.625 of the height. Exact white means that neither
    // a filled counter nor an antialiased edge reaches it.
    EXPECT_EQ(image.pixelColor(70, 125), QColor(255, 255, 255));  // D's counter
    EXPECT_EQ(image.pixelColor(20, 125), QColor(0, 0, 0));        // D's stem
}

// The ink a root accidental lays down in a 400-point frame, in black-pixel units.
double accidentalInk(void (*draw)(gfx::Canvas&, const gfx::Rect&, bool, float), float font) {
    const QImage image = gfx::toQImage(gfx::renderImage(
        {400, 400}, 1,
        [&](gfx::Canvas& c) {
            draw(c, {0, 0, 400, 400}, false, font);
        },
        gfx::Color::rgba(1, 1, 1, 1)));
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A white pixel adds 0, a black one 1 and a grey edge pixel its share, so the sum
            // measures covered area even for strokes thinner than a pixel.
            ink += 1 - image.pixelColor(x, y).lightnessF();
        }
    }
    return ink;
}

TEST(Artwork, FlatIsAsDarkAsTheSharpBesideIt) {
    // Regression: the flat's outline was thinned instead of thickened, down to a hairline
    // stem and bowl that read faint beside the sharp and the letters.
    for (const float font : {0.0f, 6.0f}) {
        SCOPED_TRACE(font);
        const double flat = accidentalInk(&K::drawChordRootFlat, font);
        const double sharp = accidentalInk(&K::drawChordRootSharp, font);
        // Both signs are drawn in frames of the same size, so their sums compare directly: if the
        // sharp lays down 1000 units, the flat needs more than 600. The message prints both sums,
        // flat first.
        EXPECT_GT(flat, 0.6 * sharp) << flat << " " << sharp;
    }
}

}  // namespace
