// Pixel checks through QPainter: the fill rules and the counters as a reader sees them.
#include "glyphs/glyph_kit.h"
#include "glyphs/notation_artwork.h"
#include "notation_test_support.h"

#include "gfx/file_export.h"
#include "gfx/qt_image.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

using K = glyphs::ZuzaDazazIzi;
using namespace notation_test;
using glyphs::notation::Family;

QImage render(gfx::Size size, const std::function<void(gfx::Canvas&)>& draw) {
    return gfx::toQImage(gfx::renderImage(size, 1, draw, gfx::Color::rgba(1, 1, 1, 1)));
}

bool ink(const QImage& image, double x, double y) {
    return qGray(image.pixel(static_cast<int>(x), static_cast<int>(y))) < 64;
}

bool paper(const QImage& image, double x, double y) {
    return qGray(image.pixel(static_cast<int>(x), static_cast<int>(y))) > 192;
}

TEST(NotationPixels, OpenAreasOfSegnoAndCodaShowThePaper) {
    using Fn = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);
    struct Case {
        const char* name;
        Fn fn;
        bool hand;
        int holes;
    };
    const Case cases[] = {{"coda", &K::drawCoda, false, 4},
                          {"coda", &K::drawCoda, true, 4},
                          {"segno", &K::drawSegno, true, 2}};
    const gfx::Rect frame{0, 0, 280, 360};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.hand ? " hand" : " standard"));
        const QImage image = render({280, 360}, [&](gfx::Canvas& canvas) {
            c.fn(canvas, frame, false, false, c.hand ? 6 : 0);
        });
        const auto* o = glyphs::notation::findNotationOutline(Family::Navigation, c.name, c.hand);
        ASSERT_NE(o, nullptr);
        const auto polys = polygons(o->paths[0]);
        for (size_t i = polys.size() - static_cast<size_t>(c.holes); i < polys.size(); ++i) {
            const gfx::Point p = centroid(polys[i]);
            EXPECT_TRUE(paper(image, p.x * frame.width, p.y * frame.height)) << i;
        }
        // The silhouette is painted: a good share of the frame is ink.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                inked += ink(image, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, image.width() * image.height() / 10);
    }
}

TEST(NotationPixels, RehearsalCountersFollowTheSet) {
    const gfx::Rect frame{0, 0, 256, 288};  // four times the hand frame's canvas
    const QImage standard = render(
        {256, 288}, [&](gfx::Canvas& c) { K::drawRehearsalLetterA(c, frame, false, false, 0); });
    // Standard: the box is ink, the letter shows the paper, its counter is ink again.
    EXPECT_TRUE(ink(standard, 8, 8));
    EXPECT_TRUE(paper(standard, 128, 188));  // crossbar
    EXPECT_TRUE(ink(standard, 128, 130));    // counter
    const QImage hand = render(
        {256, 288}, [&](gfx::Canvas& c) { K::drawRehearsalLetterA(c, frame, false, false, 6); });
    EXPECT_TRUE(paper(hand, 40, 64));    // inside the hand frame, outside the letter
    EXPECT_TRUE(ink(hand, 128, 8));      // the frame's top bar
    EXPECT_TRUE(paper(hand, 128, 140));  // the counter of the A is open
}

TEST(NotationPixels, EndMarkCounterIsOpen) {
    const QImage image = render({254, 93}, [](gfx::Canvas& c) {
        K::drawEndSymbol(c, {0, 0, 254, 93});
    });
    EXPECT_TRUE(paper(image, 0.82 * 254, 0.5 * 93));   // inside the D
    EXPECT_FALSE(paper(image, 0.05 * 254, 0.5 * 93));  // the E's stem
}

}  // namespace
