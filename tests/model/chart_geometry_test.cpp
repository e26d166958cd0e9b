#include <gtest/gtest.h>

#include "model/chart_geometry.h"
#include "test_support.h"

namespace model {
namespace {

QString cells(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += i % 2 == 0 ? QStringLiteral("C") : QStringLiteral(" ");
    }
    return text;
}

TEST(ChartGeometry, VisualHeight) {
    struct Case {
        const char* name;
        QString chart;
        double height;
    };
    const Case cases[] = {
        {"empty", QString(), 0},
        {"eight cells", QStringLiteral("[C7 |D7 |E7 |F7 ]"), 96.3},
        {"one cell in the last row adds nothing",
         QStringLiteral("[") + cells(16) + QStringLiteral("|D]"), 96.3},
        {"two rows", QStringLiteral("[") + cells(16) + QStringLiteral("|D |"), 48 + 48.3 + 48.3},
        {"spacers", QStringLiteral("[C |YYD ]"), 48 + 40 + 48.3},
        {"staff text below the last row", QStringLiteral("[") + cells(16) + QStringLiteral("<x>]"),
         48 + 48.3 + 48.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(visualHeight(c.chart), c.height, 1e-9);
    }
    Song song = test::songWithChart(QStringLiteral("[C7 |D7 |E7 |F7 ]"));
    EXPECT_NEAR(song.visualHeight(), 96.3, 1e-9);
}

TEST(ChartGeometry, PointStrings) {
    EXPECT_EQ(pointStringForMarkedChordProgression(QStringLiteral("[MC |")),
              QStringLiteral("{12.000000, 52.000000}"));
    EXPECT_EQ(pointStringForMarkedChordProgression(QStringLiteral("[C |MD |")),
              QStringLiteral("{50.000000, 52.000000}"));
    EXPECT_EQ(pointStringForMarkedChordProgression(QStringLiteral("[C |*A T44 <x>(MD |")),
              QStringLiteral("{69.000000, 52.000000}"));
    EXPECT_FALSE(pointStringForMarkedChordProgression(QStringLiteral("[C |D |")).has_value());
    // A full row: the bar line after the sixteenth cell starts the next row.
    const QString full = QStringLiteral("[") + cells(16) + QStringLiteral("|MD |");
    EXPECT_EQ(pointStringForMarkedChordProgression(full),
              QStringLiteral("{12.000000, 100.300000}"));
}

TEST(ChartGeometry, HitTest) {
    const QSizeF view(320, 1000);
    const QString chart = QStringLiteral("[C |MD E |F ]");
    struct Case {
        QPointF touch;
        bool inside;
    };
    // The bar "D E " spans x 50 to 126 on the first row (y 38 to 88).
    const Case cases[] = {{{50, 38}, true},  {{125, 87}, true}, {{126, 50}, false},
                          {{49, 50}, false}, {{60, 88}, false}, {{60, 37}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch.x());
        EXPECT_EQ(pointIsInBarProgression(c.touch, view, chart, 100), c.inside);
    }
    // A view half as wide scales the touch by 2.
    EXPECT_TRUE(pointIsInBarProgression({30, 25}, QSizeF(160, 1000), chart, 100));
    // A chart taller than the view is squeezed into it.
    EXPECT_TRUE(pointIsInBarProgression({60, 20}, QSizeF(320, 100), chart, 200));
    EXPECT_FALSE(pointIsInBarProgression({60, 50}, view, QString(), 100));
    EXPECT_FALSE(pointIsInBarProgression({60, 50}, view, QStringLiteral("[C |MD E "), 100));
    // The sixteenth cell ends at 316, and the bar it closes is hit there.
    const QString full = QStringLiteral("[C |M") + cells(14) + QStringLiteral("|D |");
    EXPECT_TRUE(pointIsInBarProgression({315, 50}, view, full, 200));
}

// The hit box closes where the drawn bar does: at the bar line as it is met, before the
// row wraps; a bar that runs over a row end is hit on both rows and nowhere else.
TEST(ChartGeometry, BarOverARowEndIsHitWhereItIsDrawn) {
    const QSizeF view(320, 1000);
    struct Case {
        const char* name;
        QString chart;
        QPointF inside;
        QPointF outside;
    };
    const Case cases[] = {
        {"an alternate chord fills the row",
         QStringLiteral("[C |M") + cells(12) + QStringLiteral("C,E(F)|G |"),
         {315, 50},
         {30, 100}},
        {"a section start closes the bar on the next row",
         QStringLiteral("[C |M") + cells(14) + QStringLiteral("[D |"),
         {315, 50},
         {30, 50}},
        {"the bar goes on over the row end",
         QStringLiteral("[C |M") + cells(16) + QStringLiteral("D |E |"),
         {20, 100},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pointIsInBarProgression({200, 50}, view, c.chart, 200));
        EXPECT_TRUE(pointIsInBarProgression(c.inside, view, c.chart, 200));
        EXPECT_FALSE(pointIsInBarProgression(c.outside, view, c.chart, 200));
    }
}

TEST(ChartGeometry, TappedBars) {
    const QSizeF view(320, 1000);
    const QString chart = QStringLiteral("{C |D }E |F |");
    // Bars in playing order: C D C D E F; a tap on D finds its first occurrence.
    const auto d = tappedBarAtPoint({60, 50}, view, chart, 0);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->barNumber, 2);
    EXPECT_EQ(d->markedChordProgression, u"{C |MD }E |F |");
    const auto f = tappedBarAtPoint({140, 50}, view, chart, 0);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->barNumber, 6);
    // A loop from bar 2 to F marks D, E and F; the repeated C and D are skipped.
    const auto loop = tappedBarAtPoint({140, 50}, view, chart, 2);
    ASSERT_TRUE(loop.has_value());
    EXPECT_EQ(loop->barNumber, 6);
    EXPECT_EQ(loop->markedChordProgression, u"{C |MD }ME |MF |");
    // A loop start after the tapped bar merges from the tapped bar to the loop start.
    const auto back = tappedBarAtPoint({20, 50}, view, QStringLiteral("[C |D |E |"), 3);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->barNumber, 1);
    EXPECT_EQ(back->markedChordProgression, u"[MC |MD |ME |");
    EXPECT_FALSE(tappedBarAtPoint({10, 500}, view, chart, 0).has_value());
    EXPECT_FALSE(tappedBarAtPoint({10, 50}, view, QString(), 0).has_value());
}

TEST(ChartGeometry, CombineAndBarlines) {
    EXPECT_EQ(
        combineChordProgressions({QStringLiteral("[MC |D |E |"), QStringLiteral("[C |MD |E |"),
                                  QStringLiteral("[C |D |ME |")}),
        u"[MC |MD |ME |");
    EXPECT_EQ(combineChordProgressions({QStringLiteral("[C |MD |")}), u"[C |MD |");
    const QString set = QStringLiteral("|]}Z(,lsM");
    for (ushort u = 0; u < 128; ++u) {
        EXPECT_EQ(isBarline(QChar(u)), set.contains(QChar(u))) << u;
    }
}

}  // namespace
}  // namespace model
