// Glyph-sized fills on raster targets go through an image cache; what it draws must be
// what a fresh fill draws (up to antialiasing rounding, 8 of 255), wherever and however
// often the glyph is drawn.
#include "gfx/detail/fill_cache.h"
#include "gfx/painter_canvas.h"
#include "image_difference.h"
#include "qt_path_oracle.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// A curved glyph-like outline with a counter, enough elements to be cached.
gfx::Path glyph() {
    gfx::Path p;
    p.addEllipse({0, 0, 24, 30});
    p.moveTo({8, 8});
    p.cubicTo({8, 20}, {16, 20}, {16, 8});
    p.close();
    return p;
}

QPainterPath qtGlyph() {
    return gfx_test::toQtPath(glyph(), Qt::OddEvenFill);
}

QImage blank() {
    QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

using gfx_test::largestDifference;

TEST(FillCache, CachedGlyphsLookLikeFreshFillsAtEveryPlaceAndScale) {
    const QColor ink(30, 60, 200, 180);
    struct Place {
        double x, y, scale;
    };
    for (const Place place :
         {Place{10.25, 7.5, 1.0}, Place{60.0, 20.0, 1.5}, Place{3.7, 40.1, 0.8}}) {
        SCOPED_TRACE(place.x);
        QImage fresh = blank();
        {
            QPainter p(&fresh);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(place.x, place.y);
            p.scale(place.scale, place.scale);
            p.fillPath(qtGlyph(), ink);
        }
        // Twice: the first draw fills the cache, the second is served from it.
        for (int round = 0; round < 2; ++round) {
            const quint64 hits = gfx::detail::fillCacheHits();
            QImage cached = blank();
            {
                QPainter p(&cached);
                gfx::PainterCanvas canvas(p);
                canvas.translate(place.x, place.y);
                canvas.scale(place.scale, place.scale);
                canvas.setFillColor(
                    gfx::Color::rgba(30 / 255.0, 60 / 255.0, 200 / 255.0, 180 / 255.0));
                canvas.fillPath(glyph(), gfx::FillRule::EvenOdd);
            }
            EXPECT_LE(largestDifference(fresh, cached), 8) << "round " << round;
            EXPECT_EQ(gfx::detail::fillCacheHits() - hits, round == 0 ? 0U : 1U);
        }
    }
}

TEST(FillCache, ClipStillLimitsACachedGlyph) {
    QImage image = blank();
    {
        QPainter p(&image);
        gfx::PainterCanvas canvas(p);
        canvas.setFillColor(gfx::Color::rgba(0, 0, 0, 1));
        for (int i = 0; i < 2; ++i) {
            canvas.save();
            canvas.clipToRect({0, 0, 12, 80});
            canvas.translate(i * 60, 10);
            canvas.fillPath(glyph(), gfx::FillRule::EvenOdd);
            canvas.restore();
        }
    }
    EXPECT_NE(image.pixelColor(2, 25), QColor(Qt::white));   // inside the clip
    EXPECT_EQ(image.pixelColor(20, 25), QColor(Qt::white));  // glyph, but clipped away
    EXPECT_EQ(image.pixelColor(62, 25), QColor(Qt::white));  // second glyph wholly outside
}

}  // namespace
