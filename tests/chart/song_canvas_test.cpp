#include "chart/song_canvas.h"

#include "gfx/recording_canvas.h"

#include "recording_support.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace chart {
namespace {

using chart_test::texts;

model::Song song(const QString& chart) {
    model::Song s;
    s.title = QStringLiteral("Blue Test");
    s.composer = QStringLiteral("Writer Some");
    s.style = QStringLiteral("Medium Swing");
    s.keySignature = QStringLiteral("C");
    s.chordProgression = chart;
    return s;
}

// Fills whose device bounds are exactly the rectangle: the bar lines.
int fillsWithBounds(const gfx::RecordingCanvas& canvas, const gfx::Rect& rect) {
    int count = 0;
    for (const auto& e : canvas.fills()) {
        if (chart_test::near(e.devicePath().controlBounds(), rect)) {
            ++count;
        }
    }
    return count;
}

TEST(SongCanvas, DrawsHeaderAndBarLinesOnTheGrid) {
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("*A{T44C^7   |A-7   |D-7   |G7   }[F^7   Z")));
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 640, 400});
    EXPECT_FLOAT_EQ(canvas.unitX(), 2);
    const auto t = texts(rec);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0].text, "Blue Test");
    EXPECT_EQ(t[1].text, "(Medium Swing)");
    EXPECT_EQ(t[2].text, "Some Writer");
    EXPECT_DOUBLE_EQ(t[1].rect.x, 6);
    EXPECT_DOUBLE_EQ(t[1].rect.y, 22);
    // Single bar lines 1 x 33 units at 87, 163, 239 (u = 2), row top 38.
    for (double x : {87.0, 163.0, 239.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(fillsWithBounds(rec, {2 * x, 76, 2, 66}), 1);
    }
    // The final bar line of the second row: thin and thick.
    const double row2 = 2 * static_cast<double>(38 + 48.3f);
    const double zx = 2 * 87.0;
    EXPECT_EQ(fillsWithBounds(rec, {zx - 2, row2, 2, 66}), 1);
    EXPECT_EQ(fillsWithBounds(rec, {zx + 2, row2, 4, 66}), 1);
}

TEST(SongCanvas, QualityWithoutGlyphIsDrawnAsText) {
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("|Cfoo   |C-7   |")));
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 400});
    const auto t = texts(rec);
    const auto foo =
        std::find_if(t.begin(), t.end(), [](const auto& e) { return e.text == "foo"; });
    ASSERT_NE(foo, t.end()) << "Cfoo must not show as C";
    EXPECT_DOUBLE_EQ(foo->rect.x, 11 + 16);
    EXPECT_DOUBLE_EQ(foo->rect.y, 38 + 15);
    EXPECT_DOUBLE_EQ(foo->font.sizePt, 12);
    // A known quality is a glyph, not text.
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const auto& e) { return e.text == "-7"; }), 0);
}

// What a chart draws, as the bounds of its fills and its texts.
std::vector<std::string> drawnShapes(const QString& chart, int mode) {
    SongCanvas canvas;
    canvas.setSong(song(chart));
    ChartSettings settings;
    settings.songViewFont = mode;
    canvas.setSettings(settings);
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 640, 800});
    std::vector<std::string> shapes;
    for (const auto& e : rec.entries()) {
        if (e.kind == gfx::RecordingCanvas::Kind::Fill) {
            const gfx::Rect r = e.devicePath().controlBounds();
            shapes.push_back("fill " + std::to_string(std::lround(r.x * 100)) + " " +
                             std::to_string(std::lround(r.y * 100)) + " " +
                             std::to_string(std::lround(r.width * 100)) + " " +
                             std::to_string(std::lround(r.height * 100)));
        } else if (e.kind == gfx::RecordingCanvas::Kind::Text) {
            shapes.push_back("text " + e.text.toStdString());
        }
    }
    return shapes;
}

// The spellings `zorvi help add` shows and musicians type ("Bbm7b5", "Dm6", "Cmaj7")
// draw the chart's glyphs of the qualities they spell, in every mode that draws chord
// symbols, with a bass where the chart's own spelling puts it; they used to be text.
TEST(SongCanvas, TypedSpellingsDrawTheGlyphsOfTheirQualities) {
    const struct {
        const char* written;
        const char* chart;
    } cases[] = {
        {"Dm6", "D-6"},   {"Bbm7b5", "Bbh7"},  {"Am7", "A-7"},         {"Cmaj7", "C^7"},
        {"Fdim7", "Fo7"}, {"Gsus4", "Gsus"},   {"EbMaj7", "Eb^7"},     {"Abmi7", "Ab-7"},
        {"Csus2", "C2"},  {"C\u03947", "C^7"}, {"Bbm7b5/E", "Bbh7/E"}, {"D-7(Dbmaj7)", "D-7(Db^7)"},
    };
    for (const auto& c : cases) {
        for (int mode : {0, 4, 6, 2}) {
            const QString written =
                QStringLiteral("[") + QString::fromUtf8(c.written) + QStringLiteral("   Z");
            const QString chart =
                QStringLiteral("[") + QString::fromUtf8(c.chart) + QStringLiteral("   Z");
            SCOPED_TRACE(written.toStdString() + ", mode " + std::to_string(mode));
            const std::vector<std::string> drawn = drawnShapes(written, mode);
            EXPECT_EQ(drawn, drawnShapes(chart, mode));
            EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                    [](const std::string& s) { return s.rfind("text ", 0) == 0; }),
                      3)
                << "only the title, style and composer are text";
        }
    }
}

TEST(SongCanvas, StaffTextStaysInsideTheChart) {
    struct Case {
        const char* name;
        QString chart;
        QString text;
        double x;  // where the text starts; < 0: it ends at the right margin
    };
    QString lastCell = QStringLiteral("|");
    for (int i = 0; i < 15; ++i) {
        lastCell += QStringLiteral("C,");
    }
    lastCell += QStringLiteral("<D.C. al Coda>C |");
    const Case cases[] = {
        {"first cell", QStringLiteral("|<D.C. al Coda>C |"), QStringLiteral("D.C. al Coda"), 11},
        {"last cell of a row", lastCell, QStringLiteral("D.C. al Coda"), -1},
        {"wider than the chart", QStringLiteral("|<") + QString(60, u'W') + QStringLiteral(">C |"),
         QString(60, u'W'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongCanvas canvas;
        canvas.setSong(song(c.chart));
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 320, 400});
        const auto t = texts(rec);
        const auto staff =
            std::find_if(t.begin(), t.end(), [&](const auto& e) { return e.text == c.text; });
        ASSERT_NE(staff, t.end());
        const double width = rec.measureText(c.text, staff->font).width;
        if (c.x >= 0) {
            EXPECT_DOUBLE_EQ(staff->rect.x, c.x);
        } else {
            EXPECT_NEAR(staff->rect.x + width, 317, 1e-6);
        }
        // Its capitals start half a unit below the bar lines' foot (38 + 33), clear of
        // the line it would otherwise touch at 31 units.
        const double capTop = rec.measureText(c.text, staff->font).ascent - 0.72 * 13;
        EXPECT_NEAR(staff->rect.y + capTop, 38 + 33.5, 1e-6);
        EXPECT_GT(staff->rect.y, 38 + 31);
    }
}

TEST(SongCanvas, UnknownDisplayModesReadAsStandardGlyphs) {
    struct Case {
        int stored;
        int used;
    };
    for (const Case c :
         {Case{0, 0}, {1, 0}, {5, 0}, {9, 0}, {-3, 0}, {2, 2}, {3, 3}, {4, 4}, {6, 6}, {7, 7}}) {
        SCOPED_TRACE(c.stored);
        SongCanvas canvas;
        canvas.setSong(song(QStringLiteral("|C7   |")));
        ChartSettings settings;
        settings.songViewFont = c.stored;
        canvas.setSettings(settings);
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 320, 200});
        EXPECT_EQ(canvas.chordFont(), c.used);
        EXPECT_EQ(canvas.settings().songViewFont, c.stored);
        EXPECT_GT(rec.fills().size(), 2u);  // bar lines and the chord
    }
}

TEST(SongCanvas, TranspositionValues) {
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("|F   |")));
    canvas.setChosenKey(2);
    ChartSettings settings;
    settings.transpositionPreference = QStringLiteral("Eb");
    canvas.setSettings(settings);
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 200});
    EXPECT_EQ(canvas.transposedKeySignatureName(), "D");
    EXPECT_EQ(canvas.totalTransposition(), 11);
    const auto t = texts(rec);
    EXPECT_EQ(t[1].text, "(Medium Swing) Eb-Part");

    canvas.setEditMode(true);
    canvas.draw(rec, {0, 0, 320, 200});
    EXPECT_EQ(canvas.totalTransposition(), 2);
    canvas.setChosenKey(12);  // a stored 12 counts as none
    canvas.draw(rec, {0, 0, 320, 200});
    EXPECT_EQ(canvas.transposedKeySignatureName(), "C");
    EXPECT_EQ(SongCanvas::normalizedTranspositionOf(-13), 11);
    EXPECT_EQ(SongCanvas::normalizedTranspositionOf(25), 1);
}

// The second line of the header for a song with and without a style: an empty style
// draws nothing in its place (it drew "()"); the composer keeps its place either way.
TEST(SongCanvas, HeaderStyleTextOfASongWithoutStyle) {
    const struct {
        const char* style;
        const char* instrument;
        QStringList expected;
    } cases[] = {
        {"Medium Swing", "C", {"Blue Test", "(Medium Swing)", "Some Writer"}},
        {"", "C", {"Blue Test", "Some Writer"}},
        {"", "Bb", {"Blue Test", "Bb-Part", "Some Writer"}},
    };
    std::optional<double> composerX;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + ", " + c.instrument);
        model::Song s = song(QStringLiteral("|F   |"));
        s.style = QString::fromLatin1(c.style);
        SongCanvas canvas;
        canvas.setSong(s);
        ChartSettings settings;
        settings.transpositionPreference = QString::fromLatin1(c.instrument);
        canvas.setSettings(settings);
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 320, 200});
        QStringList drawn;
        for (const auto& t : texts(rec)) {
            if (!t.text.isEmpty()) {
                drawn.append(t.text);
            }
        }
        EXPECT_EQ(drawn.mid(0, c.expected.size()).join(u'/').toStdString(),
                  c.expected.join(u'/').toStdString());
        for (const auto& t : texts(rec)) {
            if (t.text == QStringLiteral("Some Writer")) {
                EXPECT_DOUBLE_EQ(t.rect.x, composerX.value_or(t.rect.x));
                composerX = t.rect.x;
            }
        }
    }
}

// A chart taller than its height limit (the tablet's 424 units, or the room its view
// gives) is squeezed to fit, but not below a readable floor; printing never squeezes.
TEST(SongCanvas, TallChartIsSqueezedToItsLimitButNotBelowTheFloor) {
    struct Case {
        float sizeY;
        std::optional<double> limit;
        float unitY;  // at 320 points wide
    };
    const Case cases[] = {
        {400, std::nullopt, 1},      // under the tablet's limit
        {530, std::nullopt, 0.8f},   // 424 / 530
        {848, std::nullopt, 0.7f},   // would be 0.5: the floor
        {3000, std::nullopt, 0.7f},  // a very long chart keeps the floor
        {500, 250.0, 0.7f},          // the room of a small pane
        {300, 250.0, 250.0f / 300},  // fits that room after a moderate squeeze
        {240, 250.0, 1},             // fits unsqueezed
        {500, 800.0, 1},             // a tall pane: no squeeze at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "height " << c.sizeY << ", limit " << (c.limit ? *c.limit : 424));
        SongCanvas canvas;
        canvas.setSong(song(QStringLiteral("|C   |")));
        canvas.setSizeY(c.sizeY);
        canvas.setHeightLimit(c.limit);
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 320, 900});
        EXPECT_FLOAT_EQ(canvas.unitY(), c.unitY);
        EXPECT_FLOAT_EQ(canvas.unitX(), 1) << "the cells keep their width";
        canvas.setPrinting(true);
        canvas.draw(rec, {0, 0, 320, 900});
        EXPECT_FLOAT_EQ(canvas.unitY(), 1) << "printing";
    }
}

// A keyboard diagram marks every note of its chord on the keys it draws: one hand shows
// white keys 7 to 20, and a note above them (the top C of "Db^9", 29-31-34-42) is marked
// an octave lower on them instead of beside the keyboard.
TEST(SongCanvas, APianoDiagramMarksEveryNoteOnItsKeys) {
    for (const QString& code : {QStringLiteral("29-31-34-42"), QStringLiteral("10-17-21-24"),
                                QStringLiteral("26-30-35-38")}) {
        SCOPED_TRACE(code.toStdString());
        SongCanvas canvas;
        canvas.setSong(song(QStringLiteral("[T44Db^9   |Db^9   Z")));
        ChartSettings settings;
        settings.songViewFont = 3;
        canvas.setSettings(settings);
        canvas.setChordCodeStore(std::make_shared<ChordCodeStore>(
            [code](const ChordCodeKey&) { return QStringList(4, code); }));
        canvas.prepareChordCodes();
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 640, 800});
        std::vector<gfx::Rect> keyboards;
        std::vector<gfx::Rect> dots;
        for (const auto& e : rec.fills()) {
            const gfx::Rect r = e.devicePath().controlBounds();
            if (r.height > 20 && r.width > 40 && r.y > 60) {
                keyboards.push_back(r);
            } else if (std::abs(r.width - r.height) < 0.01 && r.width < 10 && r.y > 60) {
                dots.push_back(r);
            }
        }
        ASSERT_EQ(keyboards.size(), 2u);
        ASSERT_EQ(dots.size(), 8u) << "four notes on each keyboard";
        for (const gfx::Rect& dot : dots) {
            const auto on =
                std::find_if(keyboards.begin(), keyboards.end(), [&](const gfx::Rect& k) {
                    return dot.x >= k.x && dot.x + dot.width <= k.x + k.width;
                });
            EXPECT_NE(on, keyboards.end()) << "a dot at x " << dot.x << " lies off the keys";
        }
    }
}

}  // namespace
}  // namespace chart
