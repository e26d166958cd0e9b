// Charts drawn into pixels at 1x and 2x, each drawn thing on its own: neighbours that
// used to touch on screen (a meter and its bar line, a chord and the bar line or chord
// after it, an ending and the chord name under it) keep clear room between their ink,
// and a jump text reads with its own row.
#include "chart/song_canvas.h"

#include "gfx/recording_canvas.h"

#include "ink_support.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace chart {
namespace {

using chart_test::clearGap;
using chart_test::describe;
using chart_test::Drawing;
using chart_test::Entry;
using chart_test::Ink;
using chart_test::inkOf;
using chart_test::itemAt;
using chart_test::ItemCanvas;
using chart_test::Kind;

// Two drawn things of a chart, each found by a point of its ink box in design units.
struct Pair {
    const char* what;
    gfx::Point a;
    gfx::Point b;
};

// The clear room between the two things of `pair`; < 0 when one is not drawn.
double gapOf(const Drawing& d, double scale, const Pair& pair, std::string& seen) {
    const std::vector<Ink> inks = inkOf(d, scale);
    const double u = d.width / 320;
    const Ink* a = itemAt(inks, u, scale, pair.a);
    const Ink* b = itemAt(inks, u, scale, pair.b);
    if (!a || !b || a == b) {
        seen = !a ? "nothing at the first point" : !b ? "nothing at the second point" : "one thing";
        return -1;
    }
    seen = describe(*a, u, scale) + " and " + describe(*b, u, scale);
    return clearGap(*a, *b, u, scale);
}

// No two drawn things of the chart touch: at least one clear pixel between their ink.
// With `sameRow`, only things of one row are held apart (a row's band starts where its
// names over diagrams start, 16 units over its bar lines; no vertical spaces).
void expectNothingTouches(const Drawing& d, double scale, bool sameRow = false) {
    const std::vector<Ink> inks = inkOf(d, scale);
    const double u = d.width / 320;
    const auto rowOf = [&](const Ink& ink) {
        const double middle = (ink.bounds.top() + ink.bounds.bottom() + 1) / 2.0 / (u * scale);
        return static_cast<int>(std::floor((middle - (38 - 16)) / 48.3));
    };
    for (std::size_t i = 0; i < inks.size(); ++i) {
        for (std::size_t j = i + 1; j < inks.size(); ++j) {
            if (!inks[i].bounds.adjusted(-1, -1, 1, 1).intersects(inks[j].bounds) ||
                (sameRow && rowOf(inks[i]) != rowOf(inks[j]))) {
                continue;
            }
            EXPECT_GT(clearGap(inks[i], inks[j], u, scale, 1), 0)
                << describe(inks[i], u, scale) << " touches " << describe(inks[j], u, scale);
        }
    }
}

// The vertical unit, as a part of the horizontal one, of a chart this tall on the tablet.
double squeezeOf(double sizeY) {
    return sizeY > 424 ? std::max(424 / sizeY, chart::SongCanvas::kLeastSqueeze) : 1;
}

// Every width and pixel density a case is drawn at.
struct Scene {
    double width;
    double scale;
};
constexpr Scene kScenes[] = {{640, 1}, {640, 2}, {1000, 1}, {1000, 2}};

std::string sceneName(const Drawing& d, double scale) {
    return std::to_string(static_cast<int>(d.width)) + " pt at " +
           std::to_string(static_cast<int>(scale)) + "x, mode " + std::to_string(d.mode);
}

// Neighbours keep more than a clear unit between their ink (two pixels at 640 points,
// which still reads as touching); the chart leaves one and a half.
constexpr double kLeastGap = 1.2;

void expectApart(const Drawing& d, const Pair& pair) {
    for (const Scene& scene : kScenes) {
        Drawing at = d;
        at.width = scene.width;
        SCOPED_TRACE(sceneName(at, scene.scale) + ": " + pair.what);
        std::string seen;
        const double gap = gapOf(at, scene.scale, pair, seen);
        EXPECT_GE(gap, kLeastGap) << seen;
    }
}

TEST(ChartInk, AMeterStandsClearOfItsBarLineAndTheFirstChord) {
    for (const char* opening : {"*A{T12", "[T12", "{T44", "[T44", "[T34"}) {
        const QString chart =
            QString::fromLatin1(opening) + QStringLiteral("F-7   |Gh7   |C7b9   ]");
        SCOPED_TRACE(chart.toStdString());
        for (int mode : {0, 6}) {
            expectApart({chart, 640, mode}, {"meter and bar line", {5, 55}, {11, 60}});
            expectApart({chart, 640, mode}, {"meter and first chord", {5, 55}, {20, 50}});
        }
        expectApart({chart, 640, 2}, {"meter and bar line over diagrams", {5, 55}, {11, 60}});
    }
}

// A chord in a bar's last cell, right before its bar line. Cells: D7b9 at 68, "|" at 87,
// Db at 144, "][" at 163, Db7 at 220, "Z" at 239.
TEST(ChartInk, AChordStandsClearOfTheBarLineAfterIt) {
    const QString chart = QStringLiteral("[C  D7b9,|C  Db,][C  Db7,Z");
    for (int mode : {0, 6}) {
        SCOPED_TRACE(mode);
        expectApart({chart, 640, mode}, {"D7b9 and the bar line", {74, 50}, {87.5, 55}});
        expectApart({chart, 640, mode}, {"Db and the double bar line", {150, 50}, {163.5, 55}});
        expectApart({chart, 640, mode}, {"Db7 and the final bar line", {226, 50}, {239.5, 55}});
    }
}

TEST(ChartInk, FourChordsInABarStandApart) {
    const QString chart =
        QStringLiteral("[C^7,D-7,E-7,F^7,|G7,A-7,Bh7,C7,|Eb^7,Eo7,C7b9,F7,|Bb^7,Ab7,G7b9,Db7,Z");
    const auto cell = [](int k) { return 11.0 + 19 * k; };
    for (int mode : {0, 6}) {
        for (int k = 0; k < 16; ++k) {
            const std::string name = "chord " + std::to_string(k + 1);
            if (k % 4 != 3) {
                expectApart({chart, 640, mode},
                            {name.c_str(), {cell(k) + 6, 50}, {cell(k + 1) + 6, 50}});
            } else {
                const double bar = k == 15 ? cell(k + 1) - 0.5 : cell(k + 1) + 0.5;
                expectApart({chart, 640, mode}, {name.c_str(), {cell(k) + 6, 50}, {bar, 55}});
            }
        }
    }
    // Over guitar and ukulele diagrams each chord with its name and diagram is one drawn
    // thing: the full-size diagrams, wider than a cell, used to run into each other.
    const std::pair<int, QString> diagrams[] = {{2, QStringLiteral("0=x32010")},
                                                {7, QStringLiteral("0=0003")}};
    for (const auto& [mode, code] : diagrams) {
        const Drawing d{chart, 640, mode, 0, QStringList(16, code)};
        for (int k = 0; k < 16; ++k) {
            if (k % 4 != 3) {
                const std::string name = "chord " + std::to_string(k + 1) + " with its diagram";
                expectApart(d, {name.c_str(), {cell(k) + 10, 30}, {cell(k + 1) + 10, 30}});
            }
        }
    }
}

// Over diagrams the chord's name stands as high as an ending's bracket: the bracket
// ends before the name instead of running across its top. Rows at 38 and 86.3.
TEST(ChartInk, AnEndingOverDiagramsStopsBeforeTheChordName) {
    const QString chart = QStringLiteral(
        "{C^7   |A-7   |D-7   |G7   |E-7   |A7   |N1C6   |G7   }|N2C6   |C6   |C6   |C6   Z");
    const Pair endings[] = {
        {"first ending and C6", {160, 76}, {175, 80}},
        {"second ending and C6", {8, 124.5}, {23, 128}},
    };
    for (int mode : {2, 3, 7}) {
        for (const Pair& pair : endings) {
            expectApart({chart, 640, mode}, pair);
            for (const Scene& scene : kScenes) {
                const Drawing d{chart, scene.width, mode};
                SCOPED_TRACE(sceneName(d, scene.scale) + ": " + pair.what);
                const std::vector<Ink> inks = inkOf(d, scene.scale);
                const double u = scene.width / 320;
                const Ink* ending = itemAt(inks, u, scene.scale, pair.a);
                const Ink* name = itemAt(inks, u, scene.scale, pair.b);
                ASSERT_TRUE(ending && name && ending != name);
                EXPECT_LT(ending->bounds.right() + kLeastGap * u * scene.scale, name->bounds.left())
                    << describe(*ending, u, scene.scale) << " runs over "
                    << describe(*name, u, scene.scale);
            }
        }
    }
}

// An alternate chord in parentheses stands small above the chord of its cell; the main
// chord keeps the size it has without it (it used to shrink into its own cell, as if the
// alternate were the next chord).
TEST(ChartInk, AnAlternateChordLeavesTheMainChordItsSize) {
    const struct {
        QString alone;
        QString withAlternate;
    } cases[] = {
        {QStringLiteral("[D-7 G7alt |C^7   Z"), QStringLiteral("[D-7(Db7) G7alt |C^7   Z")},
        {QStringLiteral("[D-7,G7alt  |C^7   Z"), QStringLiteral("[D-7(Db7)G7alt  |C^7   Z")},
        {QStringLiteral("[C-7/Bb F7 |C^7   Z"), QStringLiteral("[C-7/Bb(Ab^7) F7 |C^7   Z")},
    };
    for (const auto& c : cases) {
        for (int mode : {0, 6}) {
            for (const Scene& scene : kScenes) {
                const Drawing alone{c.alone, scene.width, mode};
                const Drawing with{c.withAlternate, scene.width, mode};
                SCOPED_TRACE(c.withAlternate.toStdString() + ", " + sceneName(with, scene.scale));
                const double u = scene.width / 320;
                const std::vector<Ink> plain = inkOf(alone, scene.scale);
                const std::vector<Ink> inks = inkOf(with, scene.scale);
                // The main chord's root, in the first cell.
                const Ink* expected = itemAt(plain, u, scene.scale, {18, 52});
                const Ink* main = itemAt(inks, u, scene.scale, {18, 52});
                ASSERT_TRUE(expected);
                ASSERT_TRUE(main) << "nothing drawn where " << describe(*expected, u, scene.scale)
                                  << " stands alone";
                EXPECT_EQ(main->bounds, expected->bounds)
                    << describe(*main, u, scene.scale) << " instead of "
                    << describe(*expected, u, scene.scale);
                // The alternate stands over the bar, not over the main chord's ink.
                const Ink* alternate = itemAt(inks, u, scene.scale, {20, 30});
                ASSERT_TRUE(alternate && alternate != main);
                EXPECT_LT(alternate->bounds.bottom(), main->bounds.top());
            }
        }
    }
}

// "D.C. al Coda" is read where it is written, at the end of its row's last bar: it hangs
// from that row, clear of it, and stands well away from the row below (the coda), whose
// last bar it would otherwise seem to belong to.
TEST(ChartInk, AJumpTextReadsWithTheBarItIsWrittenIn) {
    struct Case {
        const char* name;
        const char* text;
        QString chart;
    };
    const QString dc = QStringLiteral(
        "*A[T44G^7   |E-7   |A-7   |D7   ]*B[C^7   |F7   |B-7   "
        "|A-7 D7<D.C. al Coda> ][QC^7   |C-7 F7 |B-7 E7 |A-7 D7 ");
    const Case cases[] = {
        {"D.C. al Coda", "D.C. al Coda", dc + u'Z'},
        {"D.S. al Coda", "D.S. al Coda",
         QStringLiteral("*A[SF^7   |A-7 D7 |G-7   |C7   ]*B[A-7   |D7   |QF^7   "
                        "|C7 <D.S. al Coda>  ][QF^7   |D7 G7 |G-7 C7 |F6   Z")},
        // Rows squeezed as far as they go: the text's type shrinks with them.
        {"D.C. al Coda in a long chart", "D.C. al Coda",
         dc + QStringLiteral("|C   ").repeated(60) + u'Z'},
    };
    for (const Case& c : cases) {
        model::Song song;
        song.chordProgression = c.chart;
        const float sizeY = static_cast<float>(song.visualHeight());
        const double k = squeezeOf(sizeY);  // the vertical unit, in u
        for (const Scene& scene : kScenes) {
            const Drawing d{c.chart, scene.width, 0, sizeY};
            SCOPED_TRACE(std::string(c.name) + ", " + sceneName(d, scene.scale));
            const std::vector<Ink> inks = inkOf(d, scene.scale);
            const double u = scene.width / 320;
            const double below = (38 + 48.3 + 33) * k;  // the second row's bar lines end here
            const Ink* text = itemAt(inks, u, scene.scale, {300, below + 4 * k});
            const Ink* ownBar = itemAt(inks, u, scene.scale, {315.5, below - 10 * k});
            const Ink* nextBar = itemAt(inks, u, scene.scale, {315.5, below + 25 * k});
            ASSERT_TRUE(text && ownBar && nextBar);
            ASSERT_EQ(text->what, "text \"" + std::string(c.text) + "\"");
            const double own = clearGap(*text, *ownBar, u, scene.scale);
            const double next = clearGap(*text, *nextBar, u, scene.scale);
            // Its capitals hang half a vertical unit under the bar lines, which a squeeze
            // makes less than the clear unit neighbours keep elsewhere.
            if (k < 1) {
                EXPECT_GT(own, 0) << describe(*text, u, scene.scale);
            } else {
                EXPECT_GE(own, kLeastGap) << describe(*text, u, scene.scale);
            }
            EXPECT_GE(next, 1.5 * own) << describe(*text, u, scene.scale) << ": " << own
                                       << " units under its row, " << next << " over the next";
        }
    }
}

// Over diagrams a row's chord names stand right under the diagrams of the row above:
// a jump text at the end of a row used to run across the next row's last names. It
// reads clear of everything drawn around it, its own row's diagrams and closing bar
// line included, and stays above the next row's names.
TEST(ChartInk, AJumpTextOverDiagramsStandsClearOfBothRows) {
    const QString dc = QStringLiteral(
        "*A[T44G^7   |E-7   |A-7   |D7   ]*B[C^7   |F7   |B-7   "
        "|A-7 D7<D.C. al Coda> ][QC^7   |C-7 F7 |B-7 E7 |A-7 D7 ");
    const struct {
        const char* name;
        const char* text;
        QString chart;
        bool lastRow = false;  // nothing under it: the text keeps its full type
    } cases[] = {
        // The last bar's second diagram leaves no room beside it.
        {"D.C. al Coda", "D.C. al Coda", dc + u'Z'},
        // A bar of one chord leaves room beside its diagram.
        {"D.S. al Coda", "D.S. al Coda",
         QStringLiteral("*A[SF^7   |A-7 D7 |G-7   |C7   ]*B[A-7   |D7   |QF^7   "
                        "|C7 <D.S. al Coda>  ][QF^7   |D7 G7 |G-7 C7 |F6   Z")},
        // A bar of four chords stacks four keyboards down to the band under the row.
        {"D.C. al Coda after four chords", "D.C. al Coda",
         QStringLiteral("*A[T44G^7   |E-7   |A-7   |D7   ]*B[C^7   |F7   |B-7   "
                        "|A-7,D7,G^7,<D.C. al Coda>C7,][QC^7   |C-7 F7 |B-7 E7 |A-7 D7 Z")},
        // Rows squeezed as far as they go.
        {"D.C. al Coda in a long chart", "D.C. al Coda",
         dc + QStringLiteral("|C   ").repeated(60) + u'Z'},
        {"D.C. al Fine on the last row", "D.C. al Fine",
         QStringLiteral("*A[T44G^7   |E-7   |A-7   |D7   ]*B[C^7   |F7   |B-7   "
                        "|A-7 D7<D.C. al Fine> Z"),
         true},
        // Written right after the bar line that opens its bar.
        {"D.C. al Coda at the bar's start", "D.C. al Coda",
         QString(dc).replace(QStringLiteral("|A-7 D7<D.C. al Coda> ]"),
                             QStringLiteral("|<D.C. al Coda>A-7 D7 ]")) +
             u'Z'},
        // Wider than its bar at the band's type.
        {"a long text in the last bar", "Solos on AABA, then back to the top",
         QString(dc).replace(QStringLiteral("<D.C. al Coda>"),
                             QStringLiteral("<Solos on AABA, then back to the top>")) +
             u'Z'},
        // Accidentals rise above the next row's names, and a first ending over them.
        {"D.C. al Coda over flats", "D.C. al Coda",
         dc.left(dc.indexOf(u'Q')) + QStringLiteral("QC^7   |C-7 F7 |B-7 E7 |Bb-7 Eb7 Z")},
        {"D.C. al Coda over sharps", "D.C. al Coda",
         dc.left(dc.indexOf(u'Q')) + QStringLiteral("QC^7   |C-7 F7 |B-7 E7 |F#-7 C#7 Z")},
        {"D.C. al Coda over an ending", "D.C. al Coda",
         dc.left(dc.indexOf(u'Q') - 1) +
             QStringLiteral("{QC^7   |C-7 F7 |B-7 E7 |A-7,D7,E7,|N1D7,}|N2G6   Z")},
    };
    const std::pair<int, QString> diagrams[] = {{2, QStringLiteral("0=x32010")},
                                                {3, QStringLiteral("26-30-35-38")},
                                                {7, QStringLiteral("0=0003")}};
    for (const auto& c : cases) {
        model::Song song;
        song.chordProgression = c.chart;
        const float sizeY = static_cast<float>(song.visualHeight());
        const double k = squeezeOf(sizeY);  // the vertical unit, in u
        for (const auto& [mode, code] : diagrams) {
            for (const Scene& scene : kScenes) {
                const Drawing d{c.chart, scene.width, mode, sizeY, QStringList(40, code)};
                SCOPED_TRACE(std::string(c.name) + ", " + sceneName(d, scene.scale));
                const std::vector<Ink> inks = inkOf(d, scene.scale);
                const double u = scene.width / 320;
                const std::string what = "text \"" + std::string(c.text) + "\"";
                const auto text = std::find_if(inks.begin(), inks.end(),
                                               [&](const Ink& ink) { return ink.what == what; });
                ASSERT_NE(text, inks.end());
                for (const Ink& other : inks) {
                    if (other.item == text->item) {
                        continue;
                    }
                    const double gap = clearGap(*text, other, u, scene.scale);
                    // A squeeze brings the rows closer than the clear unit kept elsewhere.
                    if (k < 1) {
                        EXPECT_GT(gap, 0) << describe(*text, u, scene.scale) << " on "
                                          << describe(other, u, scene.scale);
                    } else {
                        EXPECT_GE(gap, kLeastGap) << describe(*text, u, scene.scale) << " near "
                                                  << describe(other, u, scene.scale);
                    }
                }
                // It stays with its own row and bar: above the next row's names (their
                // capitals start 12 units over the row), right of the bar line opening the
                // last bar and left of the one closing it.
                const double nextRow = (38 + 2 * 48.3) * k;
                if (!c.lastRow) {
                    EXPECT_LT(text->bounds.bottom() + 1, (nextRow - 12 * k) * u * scene.scale)
                        << describe(*text, u, scene.scale);
                }
                EXPECT_GT(text->bounds.left(), 240 * u * scene.scale)
                    << describe(*text, u, scene.scale);
                if (c.lastRow) {
                    // 13 units of type: about 9.5 units of capitals.
                    EXPECT_GT(text->bounds.height(), 9 * u * scene.scale)
                        << describe(*text, u, scene.scale);
                }
                EXPECT_LT(text->bounds.right() + 1, 314 * u * scene.scale)
                    << describe(*text, u, scene.scale);
            }
        }
    }
}

// Whole charts in every display mode: no two drawn things touch (at least one clear
// pixel between their ink at 1x and 2x). Each chart holds what ran together before: a
// segno and a coda opening rows under the bar lines of the row above, a repeat closed
// right before a meter change in mid-row (its piano keyboards ran into the sign), the
// raised flats of a first row over diagrams under the header's style line.
TEST(ChartInk, NothingTouchesInAnyDisplayMode) {
    const QString charts[] = {
        QStringLiteral("[T44C^7   |A-7   |D-7   |G7   ]S[C^7   |A-7   |D-7   |G7   ]"
                       "Q[C^7   |A-7   |D-7   |G7   Z"),
        QStringLiteral("{T44C^7   |A-7   }T128D-7   |G7   |T44C^7   |F7   |C^7   |G7   Z"),
        // A first row of flats under the style line.
        QStringLiteral("[T44Db7   |Gb^7   |Eb-7   |Ab7   Z"),
        // Alternate chords under a row of slash chords, and beside raised accidentals.
        QStringLiteral("[T44C/E   |Db^7/F   |G7/B   |A-7/G   ][C7(Db7)   |F#7(G7#9#11)   "
                       "|Bb7(Ab7alt)   |C7(F#7b9b13)   ][C#-7 F#7 |B^7(Bb^7) E7(Eb7) |A7 D7 "
                       "|G7 C7 Z"),
        // Bars of two chords leave an alternate no room beside its chord at full size:
        // above, it ran into the slash basses of the row above, into the main root's
        // raised accidental, and an alternate's own bass into its main chord.
        QStringLiteral("[T44C/E F/A |G/B C/E |D/F# G/B |A/C# D/F# ][C7(Db7) F7(Gb7) "
                       "|Bb7(B7) Eb7(E7) |F#7(G7#9#11) B7(C7) |Db7(D7alt) Gb7(G7b9b13) ]"
                       "[Bb-7/Db(B7/D#) Eb7/G(E7/G#) |A-7 D7 |G^7 |G^7 Z"),
        // Qualities drawn as text ran into the next chord, and over diagrams their bass
        // stood on the text.
        QStringLiteral("[T44Cfoobar/E Dbaz |C*lydian*/G F7 |Eb*add11* Ab7 |G7 C*phryg* Z"),
        // Qualities drawn as text too wide even at half their size crossed the bar line
        // and the next chord.
        QStringLiteral("[T44Fb7susadd3 G7 |Cmaj7sus4add13,D7,E-7,F |Fb7susadd3/E,"
                       "Cmaj7sus4add13,G, |C7susadd9 Cmaj7sus4add13 Z"),
    };
    const std::pair<int, QString> modes[] = {{0, {}},
                                             {4, {}},
                                             {6, {}},
                                             {2, QStringLiteral("0=x32010")},
                                             {3, QStringLiteral("26-30-35-38")},
                                             {7, QStringLiteral("0=0003")}};
    for (const QString& chart : charts) {
        for (const auto& [mode, code] : modes) {
            for (const double scale : {1.0, 2.0}) {
                const Drawing d{chart, 640, mode, 0,
                                code.isEmpty() ? QStringList() : QStringList(40, code)};
                SCOPED_TRACE(chart.left(24).toStdString() + ", " + sceneName(d, scale));
                expectNothingTouches(d, scale);
            }
        }
    }
}

// Bars of one to four chords, each chord in its own cell where there are three or four,
// drawn from roots with accidentals, slash chords and alternates (with their own
// accidentals and basses), rows of them under a first row of slash chords. Every chart
// is printed on failure; the chords of each, in walk order, with whether each is an
// alternate.
struct ChordBars {
    QString chart;
    std::vector<bool> alternates;
};

std::vector<ChordBars> barsWithAlternates(unsigned seed, int charts) {
    static const char* const kRoots[] = {"C",  "Db", "D",  "Eb", "E", "F",
                                         "F#", "G",  "Ab", "Bb", "B"};
    static const char* const kQualities[] = {"7", "-7", "^7", "7#9", "h7", "", "7b9", "-"};
    static const char* const kBasses[] = {"/E", "/G#", "/Bb", "/F", "/A", "/C#"};
    std::mt19937 random(seed);
    const auto pick = [&random](const auto& list) {
        return QString::fromLatin1(
            list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)]);
    };
    const auto chance = [&random](double p) {
        return std::uniform_real_distribution<double>(0, 1)(random) < p;
    };
    const auto chordText = [&](double bass) {
        return pick(kRoots) + pick(kQualities) + (chance(bass) ? pick(kBasses) : QString());
    };
    std::vector<ChordBars> out;
    for (int c = 0; c < charts; ++c) {
        ChordBars bars;
        bars.chart = QStringLiteral("[T44");
        for (int row = 0; row < 3; ++row) {
            for (int bar = 0; bar < 4; ++bar) {
                // The first row: slash chords whose basses hang towards the next row.
                const int count =
                    row == 0 ? 1 + bar % 2 : std::uniform_int_distribution<int>(1, 4)(random);
                QString text;
                for (int k = 0; k < count; ++k) {
                    text += chordText(row == 0 ? 1.0 : 0.35);
                    bars.alternates.push_back(false);
                    if (row > 0 && chance(0.6)) {
                        text += u'(' + chordText(0.3) + u')';
                        bars.alternates.push_back(true);
                    }
                    // Each chord its cell; two chords share four cells, one takes them all.
                    text += count >= 3   ? QStringLiteral(",")
                            : count == 2 ? QStringLiteral(" ")
                                         : QStringLiteral("   ");
                }
                if (count == 3) {
                    text += u' ';
                }
                bars.chart += text + (row == 2 && bar == 3 ? u'Z' : u'|');
            }
        }
        out.push_back(bars);
    }
    return out;
}

// Every chord's drawing in walk order (each main chord and each alternate its own item),
// as the boxes of its fills, from a recording of the whole pass.
std::vector<std::vector<gfx::Rect>> chordItems(const Drawing& d) {
    model::Song song;
    song.title = QStringLiteral("Drawn Tune");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = d.chart;
    gfx::RecordingCanvas rec;
    ItemCanvas canvas(rec);
    canvas.setSong(song);
    ChartSettings settings;
    settings.songViewFont = d.mode;
    canvas.setSettings(settings);
    canvas.draw(rec, {0, 0, d.width, d.width * 1.2});
    const double u = d.width / 320;
    std::vector<std::vector<gfx::Rect>> items;
    std::size_t begin = 0;
    for (const std::size_t end : canvas.ends) {
        std::vector<gfx::Rect> fills;
        bool text = false;
        for (std::size_t i = begin; i < end; ++i) {
            const Entry& e = rec.entries()[i];
            text = text || e.kind == Kind::Text;
            if (e.kind == Kind::Fill) {
                fills.push_back(e.devicePath().controlBounds());
            }
        }
        begin = end;
        // Not a chord: the header (texts), the meter (left of the first cell), a bar line
        // (lines a unit or two wide, as tall as the row).
        const bool lines = std::all_of(fills.begin(), fills.end(), [&](const gfx::Rect& r) {
            return r.width <= 2.5 * u && r.height >= 30 * u;
        });
        const bool meter =
            !fills.empty() && std::all_of(fills.begin(), fills.end(),
                                          [&](const gfx::Rect& r) { return r.maxX() < 11 * u; });
        if (!text && !fills.empty() && !lines && !meter) {
            items.push_back(fills);
        }
    }
    return items;
}

double tallest(const std::vector<gfx::Rect>& boxes) {
    double h = 0;
    for (const gfx::Rect& r : boxes) {
        h = std::max(h, r.height);
    }
    return h;
}

// Regression: in bars of three and four chords each chord has one cell, and an alternate
// standing above its chord ran into the slash basses of the row above; a main chord whose
// root has a raised accidental shrank to about 40 % of its size, under its alternate's.
// Nothing touches, and an alternate is never drawn taller than its main chord.
TEST(ChartInk, AlternatesInBarsOfOneToFourChordsTouchNothing) {
    for (const ChordBars& bars : barsWithAlternates(67, 16)) {
        for (const int mode : {0, 4, 6}) {
            for (const Scene& scene : {kScenes[0], kScenes[1], kScenes[2]}) {
                const Drawing d{bars.chart, scene.width, mode};
                SCOPED_TRACE(bars.chart.toStdString() + ", " + sceneName(d, scene.scale));
                expectNothingTouches(d, scene.scale);
            }
            const Drawing d{bars.chart, 640, mode};
            const std::vector<std::vector<gfx::Rect>> items = chordItems(d);
            SCOPED_TRACE(bars.chart.toStdString() + ", mode " + std::to_string(mode));
            ASSERT_EQ(items.size(), bars.alternates.size());
            std::size_t main = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (!bars.alternates[i]) {
                    main = i;
                    continue;
                }
                EXPECT_LE(tallest(items[i]), tallest(items[main]) + 1e-6)
                    << "chord " << i << " is taller than its main chord " << main;
            }
        }
    }
}

// Regression: the hand-written title stands two units higher than the standard one, into
// the room its face leaves above the capitals; a long title shrunk to fit has less of it,
// and its capitals were cut flat at the top of the page.
TEST(ChartInk, AHandWrittenTitleStaysWholeOnThePage) {
    const QString titles[] = {
        QStringLiteral("Blue Bossa"),
        // Accents over capitals rise above the capitals' room.
        QStringLiteral("\u00c9\u00c2\u00c7 Gypsy Jig"),
        QStringLiteral("The Very Long Title Of A Song That Goes On Across The Page"),
        QStringLiteral("The Very Long Title Of A Song That Goes On And On Across The Whole "
                       "Page Width Of The Chart"),
    };
    for (const QString& title : titles) {
        for (const Scene& scene : {Scene{640, 1}, Scene{640, 2}, Scene{1000, 1}, Scene{2560, 1}}) {
            Drawing d{QStringLiteral("[T44C   |F   |G   |C   Z"), scene.width, 6};
            d.title = title;
            SCOPED_TRACE(title.toStdString() + ", " + sceneName(d, scene.scale));
            const std::vector<Ink> inks = inkOf(d, scene.scale);
            const std::string what = "text \"" + title.toStdString() + "\"";
            const auto ink = std::find_if(inks.begin(), inks.end(),
                                          [&](const Ink& i) { return i.what == what; });
            ASSERT_NE(ink, inks.end());
            EXPECT_GE(ink->bounds.top(), 1) << describe(*ink, scene.width / 320, scene.scale);
        }
    }
}

// Regression: a "|" closing a row's last bar before the line that opens the next row
// ("|[", and in the editor "|YYY[" with a vertical space between) was drawn at the next
// row's start, over that line: "[" read as one heavy line. The opening line is drawn
// alone, as the chart's first row opens.
TEST(ChartInk, ALineOpeningARowAfterAVerticalSpaceIsDrawnAlone) {
    const QString row = QStringLiteral("C   |D   |E   |F   ");
    // The ink across the second row's first line, above the repeat sign's dots: where
    // each stretch of ink starts and how wide it is, in pixels.
    const auto across = [](const Drawing& d, double scale, double rowTop) {
        const std::vector<Ink> inks = inkOf(d, scale);
        const double k = d.width / 320 * scale;
        const int y = static_cast<int>((rowTop + 5) * k);
        std::vector<std::pair<int, int>> runs;
        for (int x = static_cast<int>(6 * k); x < 16 * k; ++x) {
            const bool ink = std::any_of(inks.begin(), inks.end(), [&](const Ink& i) {
                return i.bounds.contains(x, y) && i.inkAt(x, y);
            });
            if (ink && (runs.empty() || runs.back().first + runs.back().second != x)) {
                runs.push_back({x, 0});
            }
            if (ink) {
                ++runs.back().second;
            }
        }
        return runs;
    };
    for (const char* run : {"", "Y", "YYY"}) {
        for (const char* opening : {"[", "{"}) {
            const QString chart = QString::fromLatin1(opening) + row + QStringLiteral("|") +
                                  QString::fromLatin1(run) + QString::fromLatin1(opening) + row +
                                  QStringLiteral("Z");
            for (const double scale : {1.0, 2.0}) {
                Drawing d{chart, 640, 0};
                d.editMode = true;
                SCOPED_TRACE(chart.toStdString() + ", " + sceneName(d, scale));
                EXPECT_EQ(across(d, scale, 38 + 48.3 + 20.0 * std::strlen(run)),
                          across(d, scale, 38));
            }
        }
    }
}

// Rows of four bars of four cells, with notation between the bars in mid-row and at the
// rows' ends: meter changes, repeats, double bars, rehearsal marks and endings; bars whose
// last cell holds a chord, repeat and no-chord signs. Each chart printed on failure.
std::vector<QString> rowsWithNotation(unsigned seed, int charts) {
    static const char* const kBars[] = {"C^7   ",           "D-7 G7 ",   "A-7,D7,G^7 ", "F7  Bb7",
                                        "Bb7,Eb7,Ab7,Db7,", "C#-7 F#7 ", "E-7   ",      "x   ",
                                        "Gb^7 n ",          "n C7 "};
    // One bar line at each junction: "}{" and "][" draw their signs back to back.
    static const char* const kBetween[] = {"|", "|T34", "|T44", "}",    "]",   "]*B",
                                           "{", "[",    "|N1",  "}T34", "]T54"};
    static const char* const kRowEnds[][2] = {{"|", ""}, {"]", "["}, {"}", "{"},
                                              {"]", ""}, {"}", ""},  {"|", "T34"}};
    std::mt19937 random(seed);
    const auto pick = [&random](const auto& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    std::vector<QString> out;
    for (int c = 0; c < charts; ++c) {
        QString chart = QStringLiteral("*A[T44");
        for (int row = 0; row < 3; ++row) {
            for (int bar = 0; bar < 4; ++bar) {
                if (bar > 0) {
                    chart += QString::fromLatin1(pick(kBetween));
                }
                chart += QString::fromLatin1(pick(kBars));
            }
            if (row < 2) {
                const auto& end = pick(kRowEnds);
                chart += QString::fromLatin1(end[0]) + QString::fromLatin1(end[1]);
            }
        }
        out.push_back(chart + u'Z');
    }
    return out;
}

// Regression: a meter change in mid-row stood over the last keys of the keyboard before
// it, and over the last string of a guitar diagram in the cell before it. No diagram
// touches the notation of its row, nor anything else drawn in it.
TEST(ChartInk, DiagramsKeepClearOfTheNotationOfTheirRows) {
    // The glyph modes too: a chord or sign in the cell before a meter met its digits.
    const std::tuple<int, bool, QString> modes[] = {{2, false, QStringLiteral("0=x32010")},
                                                    {3, false, QStringLiteral("26-30-35-38")},
                                                    {3, true, QStringLiteral("10-26-30-45")},
                                                    {7, false, QStringLiteral("0=0003")},
                                                    {0, false, QString()},
                                                    {6, false, QString()}};
    for (const QString& chart : rowsWithNotation(67, 12)) {
        for (const auto& [mode, twoHands, code] : modes) {
            for (const double scale : {1.0, 2.0}) {
                Drawing d{chart, 640, mode, 0,
                          code.isEmpty() ? QStringList() : QStringList(60, code)};
                d.twoHands = twoHands;
                SCOPED_TRACE(chart.toStdString() + ", " + sceneName(d, scale) +
                             (twoHands ? ", two hands" : ""));
                expectNothingTouches(d, scale, true);
            }
        }
    }
}

}  // namespace
}  // namespace chart

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
