#include "chart/song_canvas.h"

#include "foundation/dispatch.h"
#include "gfx/recording_canvas.h"
#include "model/chart_geometry.h"

#include "recording_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>

#include <gtest/gtest.h>

namespace chart {
namespace {

using chart_test::near;
using chart_test::texts;
using Kind = gfx::RecordingCanvas::Kind;

model::Song song(const QString& chart) {
    model::Song s;
    s.title = QStringLiteral("Marked");
    s.keySignature = QStringLiteral("C");
    s.chordProgression = chart;
    return s;
}

// Fills drawn with a blend mode other than normal: the highlight boxes.
std::vector<gfx::RecordingCanvas::Entry> blended(const gfx::RecordingCanvas& rec) {
    std::vector<gfx::RecordingCanvas::Entry> out;
    for (const auto& e : rec.fills()) {
        if (e.state.blendMode != gfx::BlendMode::Normal) {
            out.push_back(e);
        }
    }
    return out;
}

std::vector<gfx::Rect> boxes(const gfx::RecordingCanvas& rec) {
    std::vector<gfx::Rect> out;
    for (const auto& e : blended(rec)) {
        out.push_back(e.devicePath().controlBounds());
    }
    return out;
}

// Records the hooks the interactive view overrides.
class HookedCanvas : public SongCanvas {
public:
    std::vector<gfx::Rect> markers;
    std::vector<gfx::Rect> circles;

protected:
    void willDrawPositionMarker(const gfx::Rect& marker, const gfx::Rect&) override {
        markers.push_back(marker);
    }
    void addSelectionCircles(const gfx::Rect& bar) override { circles.push_back(bar); }
};

ChartSettings playback() {
    ChartSettings settings;
    settings.showPlaybackLocation = true;
    return settings;
}

const QString kFifteenChords = QStringLiteral("|C,D,E,F,G,A,B,C,D,E,F,G,A,B,C,");
const float kRow2 = 38 + 48.3f;

TEST(PlaybackHighlight, BoxGeometry) {
    struct Case {
        const char* name;
        QString chart;
        std::vector<gfx::Rect> expected;
    };
    const std::vector<Case> cases = {
        {"one bar", QStringLiteral("|C |MF G |C |"), {{49, 38, 76, 33}}},
        // The last bar of a row, closed by the bar line beyond the right limit.
        {"last bar of a row", kFifteenChords + QStringLiteral("|MF,|G |"), {{296, 38, 19, 33}}},
        // A bar that runs over the row end is boxed on both rows, never over the bars
        // that open the next row.
        {"bar over the row end",
         QStringLiteral("|C,D,E,F,G,A,B,C,D,E,F,G,A,B,|MF,G,A,|C |"),
         {{277, 38, 39, 33}, {11, kRow2, 19, 33}}},
        {"two marked bars", QStringLiteral("|MC |MF |G |"), {{11, 38, 38, 33}, {49, 38, 38, 33}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongCanvas canvas;
        canvas.setSong(song(c.chart));
        canvas.setSettings(playback());
        canvas.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 320, 400});
        const auto found = boxes(rec);
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_TRUE(near(found[i], c.expected[i]))
                << found[i].x << " " << found[i].y << " " << found[i].width;
        }
    }
}

TEST(PlaybackHighlight, BlendModePrintingAndSwitchedOff) {
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("|MC |F |")));
    canvas.setSettings(playback());
    canvas.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
    canvas.setChorusText(QStringLiteral("Chorus 1/3"));
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 400});
    ASSERT_EQ(blended(rec).size(), 1u);
    EXPECT_EQ(blended(rec)[0].state.blendMode, gfx::BlendMode::Darken);

    canvas.setWhiteFont(true);
    rec.clear();
    canvas.draw(rec, {0, 0, 320, 400});
    ASSERT_EQ(blended(rec).size(), 1u);
    EXPECT_EQ(blended(rec)[0].state.blendMode, gfx::BlendMode::Lighten);

    // Printing: no box and no label, although the chart carries a marker.
    canvas.setPrinting(true);
    rec.clear();
    canvas.draw(rec, {0, 0, 320, 400});
    EXPECT_TRUE(blended(rec).empty());
    const auto t = texts(rec);
    EXPECT_TRUE(std::none_of(t.begin(), t.end(),
                             [](const auto& e) { return e.text == QStringLiteral("Chorus 1/3"); }));

    // Playback location off and no selection: no box, but the view still hears of the
    // marker (it scrolls the playing bar into view).
    HookedCanvas hooked;
    hooked.setSong(song(QStringLiteral("|C |MF |")));
    hooked.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
    rec.clear();
    hooked.draw(rec, {0, 0, 640, 400});
    EXPECT_TRUE(blended(rec).empty());
    ASSERT_EQ(hooked.markers.size(), 1u);
    EXPECT_TRUE(near(hooked.markers[0], {98, 76 - 20, 10, 106}));
    EXPECT_TRUE(hooked.circles.empty());
}

TEST(PlaybackHighlight, NoPhantomBoxFromAnEarlierPass) {
    // A pass that ends inside the marked bar leaves no marker for the next pass.
    SongCanvas canvas;
    canvas.setSettings(playback());
    canvas.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
    canvas.setSong(song(QStringLiteral("|C |MF G")));
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 400});
    EXPECT_TRUE(blended(rec).empty());
    canvas.setSong(song(QStringLiteral("|C |F |")));
    rec.clear();
    canvas.draw(rec, {0, 0, 320, 400});
    EXPECT_TRUE(blended(rec).empty());
}

TEST(PlaybackHighlight, SelectionCirclesForEveryBoxedPart) {
    HookedCanvas canvas;
    canvas.setSelectionMode(true);
    canvas.setPositionMarkerColor(gfx::Color::rgba(1, 1, 0, 0.5));
    canvas.setSong(song(QStringLiteral("|C,D,E,F,G,A,B,C,D,E,F,G,A,B,|MF,G,A,|C |")));
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 400});
    ASSERT_EQ(canvas.circles.size(), 2u);
    EXPECT_TRUE(near(canvas.circles[0], {277, 38, 39, 33}));
    EXPECT_TRUE(near(canvas.circles[1], {11, kRow2, 19, 33}));
}

TEST(ChorusLabel, BoxAndTextAtTheTopRight) {
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("|C |")));
    canvas.setChorusText(QStringLiteral("Chorus 2/3"));
    gfx::RecordingCanvas rec;
    const double u = 2;
    canvas.draw(rec, {0, 0, 640, 400});
    const gfx::Font font = texts(rec).back().font;
    const gfx::TextMetrics m = rec.measureText(QStringLiteral("Chorus 2/3"), font);
    const auto t = texts(rec);
    ASSERT_EQ(t.back().text, QStringLiteral("Chorus 2/3"));
    EXPECT_DOUBLE_EQ(font.sizePt, 13 * u);
    const double boxX = 640 - m.width - 2 * u;
    EXPECT_DOUBLE_EQ(t.back().rect.x, boxX + u);
    EXPECT_DOUBLE_EQ(t.back().rect.y, -2 * u);
    // The box keeps its origin; the glyph kit rounds its size to whole points.
    bool boxFound = false;
    for (const auto& e : rec.fills()) {
        const gfx::Rect b = e.devicePath().controlBounds();
        boxFound = boxFound || (std::abs(b.x - boxX) < 1e-9 && b.y == 0 &&
                                std::abs(b.width - (m.width + 2 * u)) <= 0.5 &&
                                std::abs(b.height - 0.8 * m.height()) <= 0.5);
    }
    EXPECT_TRUE(boxFound);
}

// Pinned over a turned page, the label stands in the room a row keeps over its bar lines
// (16 units down): in a squeezed chart that room is squeezed too, and the label with it.
TEST(ChorusLabel, FitsOverTheRowsOfASqueezedChart) {
    const QString chart = QStringLiteral("|C |F |G |A |").repeated(12);
    struct Case {
        const char* name;
        double heightLimit;  // design units
        double squeeze;      // v over u
    };
    for (const Case& c : {Case{"not squeezed", 100000.0, 1.0},
                          Case{"squeezed", 100.0, SongCanvas::kLeastSqueeze}}) {
        SCOPED_TRACE(c.name);
        SongCanvas canvas;
        canvas.setSong(song(chart));
        canvas.setSizeY(float(model::visualHeight(chart)));
        canvas.setHeightLimit(c.heightLimit);
        canvas.setChorusText(QStringLiteral("2/3"));
        const double u = 2;
        const double v = c.squeeze * u;
        ASSERT_NEAR(canvas.unitYForWidth(640), v, 1e-4);
        canvas.setChorusLabelTop(500);
        gfx::RecordingCanvas rec;
        canvas.draw(rec, {0, 0, 640, 4000});
        const auto t = texts(rec);
        ASSERT_EQ(t.back().text, QStringLiteral("2/3"));
        EXPECT_NEAR(t.back().font.sizePt, 13 * std::min(u, v), 1e-4);  // in floats
        double labelHeight = -1;
        for (const auto& e : rec.fills()) {
            const gfx::Rect b = e.devicePath().controlBounds();
            if (std::abs(b.y - 500) < 1e-9 && b.x > 320) {
                labelHeight = b.height;
            }
        }
        ASSERT_GT(labelHeight, 0) << "the label's box";
        EXPECT_LE(labelHeight, 16 * v - 2) << "the label reaches the row's bar lines";
    }
}

TEST(EditorSelectionPass, FillsTheCellsBetweenTheEndsInReadingOrder) {
    class Selecting : public SongCanvas {
    protected:
        bool shouldDrawEditorSelection() const override { return true; }
        QList<int> editorSpaceYarray() const override { return {17}; }  // before row 2
    };
    Selecting canvas;
    canvas.setSong(song(QStringLiteral("|C |F |")));
    canvas.setEditorSelection(2, 3, 15, 2);  // given end first: put in order
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 700});
    const auto fills = rec.fills();
    ASSERT_EQ(fills.size(), 4u);  // nothing else is drawn
    const double row2 = 48.3 * 2 - 14 + 20;
    const double row3 = 48.3 * 3 - 14 + 20;
    const std::vector<gfx::Rect> expected = {
        {19 * 15 - 7, row2, 20, 40},
        {19 * 16 - 7, row2, 20, 40},
        {19 * 1 - 7, row3, 20, 40},
        {19 * 2 - 7, row3, 20, 40},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(fills[i].devicePath().controlBounds(), expected[i])) << i;
    }
}

// A canvas in a diagram mode whose store already holds `codes` for its chart.
struct DiagramFixture {
    SongCanvas canvas;
    std::shared_ptr<ChordCodeStore> store;

    DiagramFixture(const QString& chart, int mode, QStringList codes, bool leftHanded = false) {
        canvas.setSong(song(chart));
        ChartSettings settings;
        settings.songViewFont = mode;
        settings.guitarChordsLeftHanded = leftHanded;
        canvas.setSettings(settings);
        store = std::make_shared<ChordCodeStore>([codes](const ChordCodeKey&) { return codes; });
        store->generateNow(ChordCodeKey::of(canvas.song(), mode, false, 0));
        canvas.setChordCodeStore(store);
    }
};

// The position numbers drawn, in order: which code each chord took.
QStringList positionNumbers(const gfx::RecordingCanvas& rec) {
    QStringList out;
    for (const auto& e : texts(rec)) {
        if (!e.text.isEmpty() && e.text.at(0).isDigit()) {
            out.append(e.text);
        }
    }
    return out;
}

TEST(ChordDiagrams, CodeCursorFollowsTheChartsChords) {
    struct Case {
        const char* name;
        QString chart;
        QStringList drawn;
    };
    const QStringList codes = {"1=x1xxxx", "2=x1xxxx", "3=x1xxxx", "4=x1xxxx", "5=x1xxxx"};
    const std::vector<Case> cases = {
        // A repeat inside its bar takes no code; the same chord in the next bar does.
        {"repeats and bars", QStringLiteral("|C,C,F |F |G |"), {"1", "1", "2", "3", "4"}},
        // "x" skips the codes of the bar it repeats.
        {"one-bar repeat", QStringLiteral("|C |x |G |"), {"1", "3"}},
        // "n" and a leading beat slash take one code each.
        {"no chord and slash", QStringLiteral("|n |p,C |G |"), {"3", "4"}},
        // The cursor never goes below the first code: the invisible-root repeat and the
        // chord repeat of one bar would both step back.
        {"invisible root repeats", QStringLiteral("|W/C,W/C |G |"), {"1", "1", "2"}},
        {"past the codes", QStringLiteral("|C |D |E |F |G |A |B |"), {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramFixture f(c.chart, 2, codes);
        gfx::RecordingCanvas rec;
        f.canvas.draw(rec, {0, 0, 320, 600});
        EXPECT_EQ(positionNumbers(rec), c.drawn);
    }
}

// The code a chord takes is the one the code pass made for it, where the bars after a
// repeat sign and the chords the band hears twice in a row take no codes of their own.
// Regressions: an invisible root over the bass of the chord before stepped back twice,
// "r" counted the repeated bars' drawn chords rather than their codes, and a sign in a
// second ending skipped the codes of the first.
TEST(ChordDiagrams, CodeCursorFollowsTheCodePassOverRepeatSigns) {
    struct Case {
        const char* name;
        QString chart;
        QStringList drawn;
    };
    QStringList codes;
    for (int i = 1; i <= 10; ++i) {
        codes.append(QStringLiteral("%1=x1xxxx").arg(i));
    }
    const std::vector<Case> cases = {
        {"an invisible root repeating the chord before",
         QStringLiteral("|C,W/G,W/G |D |"),
         {"1", "2", "2", "3"}},
        {"a two-bar repeat after a repeated chord",
         QStringLiteral("|C,C |D |r   |   |E |"),
         {"1", "1", "2", "5"}},
        {"two-bar repeats one after the other",
         QStringLiteral("|C,D |E |r ]r   |   |F |"),
         {"1", "2", "3", "10"}},
        {"a one-bar repeat in the second ending",
         QStringLiteral("{C |D,E |N1F }N2x |G |"),
         {"1", "2", "3", "4", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiagramFixture f(c.chart, 2, codes);
        gfx::RecordingCanvas rec;
        f.canvas.draw(rec, {0, 0, 320, 600});
        EXPECT_EQ(positionNumbers(rec), c.drawn);
    }
}

TEST(ChordDiagrams, GuitarMarksNutAndMirror) {
    DiagramFixture open(QStringLiteral("|C |"), 2, {"0=x32010"});
    gfx::RecordingCanvas rec;
    open.canvas.draw(rec, {0, 0, 320, 400});
    const double w = 19 * 1.3 / 6;
    const double f = 19 * 1.4 / 6;
    const double x0 = 11 + 2 + 1.5 * w;
    const double top = 38 + 7;
    std::vector<std::pair<QString, double>> marks;
    for (const auto& e : texts(rec)) {
        if (e.text == "X" || e.text == "O") {
            marks.emplace_back(e.text, e.rect.x);
            EXPECT_DOUBLE_EQ(e.rect.y, top - 1.1 * f);
        }
    }
    const std::vector<std::pair<QString, double>> expected = {
        {"X", x0 - 0.3 * w}, {"O", x0 - 0.3 * w + 3 * w}, {"O", x0 - 0.3 * w + 5 * w}};
    ASSERT_EQ(marks.size(), expected.size());
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].first, expected[i].first);
        EXPECT_NEAR(marks[i].second, expected[i].second, 1e-9);
    }
    EXPECT_TRUE(positionNumbers(rec).isEmpty());
    // The nut, and dots in fret spaces 3, 2 and 1 on strings 2, 3 and 5.
    int nut = 0;
    std::vector<gfx::Rect> dots;
    for (const auto& e : rec.fills()) {
        const gfx::Rect b = e.devicePath().controlBounds();
        nut += near(b, {x0, top - 0.1 * f, 5.1 * w, 0.2 * f}) ? 1 : 0;
        if (std::abs(b.width - 0.7 * w) < 1e-6 && std::abs(b.height - 0.7 * w) < 1e-6) {
            dots.push_back(b);
        }
    }
    EXPECT_EQ(nut, 1);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[0].y, top + 0.2 * f + 2 * f, 1e-9);
    EXPECT_NEAR(dots[1].y, top + 0.2 * f + 1 * f, 1e-9);
    EXPECT_NEAR(dots[2].y, top + 0.2 * f, 1e-9);
    EXPECT_NEAR(dots[2].x, x0 - 0.3 * w + 4 * w, 1e-9);

    DiagramFixture mirrored(QStringLiteral("|C |"), 2, {"5=x13331"}, true);
    rec.clear();
    mirrored.canvas.draw(rec, {0, 0, 320, 400});
    for (const auto& e : texts(rec)) {
        if (e.text == "X") {
            EXPECT_NEAR(e.rect.x, x0 + 4.7 * w, 1e-9);  // the first string at the right
        }
        if (e.text == "5") {
            EXPECT_LT(e.rect.x + rec.measureText("5", e.font).width, x0);
        }
    }
    EXPECT_EQ(positionNumbers(rec), QStringList{"5"});
}

// A chord with no diagram (a free quality, the placeholder) gets none: an all-muted grid
// or a keyboard with no key marked would read as a chord not to play. The next chord
// still takes its own code.
TEST(ChordDiagrams, AChordWithNoDiagramGetsNone) {
    DiagramFixture guitar(QStringLiteral("|C |C*sus2* |G |"), 2,
                          {"0=x32010", "=xxxxxx", "3=320003"});
    gfx::RecordingCanvas rec;
    guitar.canvas.draw(rec, {0, 0, 320, 400});
    qsizetype mutes = 0;
    for (const auto& e : texts(rec)) {
        mutes += e.text == "X" ? 1 : 0;
    }
    EXPECT_EQ(mutes, 1);  // C's muted string, none of a blank grid
    EXPECT_EQ(positionNumbers(rec), QStringList{"3"});
    DiagramFixture piano(QStringLiteral("|C |C*sus2* |G |"), 3, {"14-18-22", "", "19-23-26"});
    rec.clear();
    piano.canvas.draw(rec, {0, 0, 320, 400});
    qsizetype keyboards = 0;
    for (const auto& e : rec.entries()) {
        keyboards += e.kind == Kind::Stroke ? 1 : 0;
    }
    EXPECT_EQ(keyboards, 2);
}

TEST(ChordDiagrams, PianoKeyboardsAtTheClosingBarLine) {
    DiagramFixture f(QStringLiteral("|C,F |G |"), 3, {"14-18-22", "20-25-28", "19-23-26"});
    gfx::RecordingCanvas rec;
    f.canvas.draw(rec, {0, 0, 320, 400});
    std::vector<gfx::Rect> outlines;
    std::vector<gfx::Rect> tinted;
    for (const auto& e : rec.entries()) {
        if (e.kind == Kind::Stroke) {
            outlines.push_back(e.devicePath().controlBounds());
        }
        if (e.kind == Kind::Fill &&
            e.state.fillColor == gfx::Color::rgba(0.917, 0.917, 0.957, 0.95)) {
            tinted.push_back(e.devicePath().controlBounds());
        }
    }
    // Two keyboards in the first bar, one below the other, then the second bar's one.
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_NEAR(outlines[2].height, 22, 1e-4);
    const double h = 22.0 / 2 * 0.85;
    EXPECT_NEAR(outlines[0].y, 38 + 6, 1e-4);
    EXPECT_NEAR(outlines[1].y, 38 + 6 + h * 1.35, 1e-4);
    EXPECT_NEAR(outlines[0].height, h, 1e-4);
    // One hand: 14 white keys from position 14, the eighth (position 28) tinted.
    const double barWidth = 68 - 11;  // C, F and one blank cell
    const double k = 0.83 * barWidth;
    const double left = 11 + 2 + 0.065 * barWidth;
    ASSERT_EQ(tinted.size(), 3u);
    EXPECT_NEAR(tinted[0].x, left + 7 * k / 14, 1e-4);
}

// Regression: a row opened after "]" or "}" took its queue from the closing line's x on
// the row before (315), so its first bar came out one unit wide and its keyboards stood
// past the row's right bar line. Every bar line that ends a row starts the next row's
// queue at the row's start, as "|" always did.
TEST(ChordDiagrams, PianoKeyboardsOfARowOpenedAfterAnyClosingBarLine) {
    // Rows of four bars, four cells each: bar lines at 11, 87, 163, 239 and 315.
    const QString row = QStringLiteral("C   |D   |E   |F   ");
    const struct {
        const char* closing;
        const char* opening;
    } kinds[] = {{"|", ""},   {"]", ""}, {"][", "["}, {"}", ""},
                 {"}{", "{"}, {"Z", ""}, {"|Y", ""},  {"]Y", ""}};
    for (const auto& kind : kinds) {
        for (const bool twoHands : {false, true}) {
            for (const bool night : {false, true}) {
                const QString chart = u'{' + row + QString::fromLatin1(kind.closing) +
                                      QStringLiteral("G   |A   |B   |C   Z");
                SCOPED_TRACE(chart.toStdString() + (twoHands ? ", two hands" : ", one hand") +
                             (night ? ", night" : ""));
                DiagramFixture f(chart, 3, QStringList(8, QStringLiteral("26-30-35-38")));
                ChartSettings settings = f.canvas.settings();
                settings.pianoChordsTwoHands = twoHands;
                f.canvas.setSettings(settings);
                f.store->generateNow(ChordCodeKey::of(f.canvas.song(), 3, twoHands, 0));
                f.canvas.setWhiteFont(night);
                gfx::RecordingCanvas rec;
                f.canvas.draw(rec, {0, 0, 320, 400});
                std::vector<gfx::Rect> keyboards;
                for (const auto& e : rec.entries()) {
                    if (e.kind == Kind::Stroke) {
                        keyboards.push_back(e.devicePath().controlBounds());
                    }
                }
                // One keyboard a bar, each inside its own bar and nearly as wide.
                ASSERT_EQ(keyboards.size(), 8u);
                for (std::size_t i = 0; i < keyboards.size(); ++i) {
                    const gfx::Rect& k = keyboards[i];
                    const double barLeft = 11 + 76 * static_cast<double>(i % 4);
                    EXPECT_GT(k.x, barLeft) << "keyboard " << i;
                    EXPECT_LT(k.x + k.width, barLeft + 76) << "keyboard " << i;
                    EXPECT_GT(k.width, 0.7 * 76) << "keyboard " << i;
                }
            }
        }
    }
}

TEST(ChordCodeStore, OneGenerationInFlightAndNoneRepeated) {
    std::atomic<int> runs = 0;
    ChordCodeStore store([&runs](const ChordCodeKey&) {
        ++runs;
        return QStringList();
    });
    const ChordCodeKey key = ChordCodeKey::of(song(QStringLiteral("|C |")), 2, false, 0);
    EXPECT_TRUE(store.request(key, {}));
    foundation::waitForBackgroundWork();
    // The chart gave no codes: redraws of the same chart, mode and song start nothing.
    EXPECT_FALSE(store.request(key, {}));
    EXPECT_FALSE(store.request(key, {}));
    EXPECT_EQ(runs.load(), 1);
    // Another mode is another list.
    ChordCodeKey piano = key;
    piano.font = 3;
    EXPECT_TRUE(store.codesFor(piano)->isEmpty());
    EXPECT_TRUE(store.request(piano, {}));
    foundation::waitForBackgroundWork();
    EXPECT_EQ(runs.load(), 2);
}

// The player marks the playing bar (and a loop selection its bars) in the shown chart:
// the diagrams stay, and no generation starts at every bar.
TEST(ChordCodeStore, AMarkedBarKeepsTheChartsCodes) {
    DiagramFixture fixture(QStringLiteral("[C |F |G |"), 2, {"3=x1xxxx", "5=x1xxxx", "7=x1xxxx"});
    for (const char* marked : {"[MC |F |G |", "[C |MF |G |", "[C |F |MG |"}) {
        SCOPED_TRACE(marked);
        fixture.canvas.setSong(song(QString::fromLatin1(marked)));
        gfx::RecordingCanvas rec;
        fixture.canvas.draw(rec, {0, 0, 320, 400});
        EXPECT_FALSE(fixture.store->isGenerating());
        EXPECT_EQ(positionNumbers(rec), (QStringList{"3", "5", "7"}));
    }
}

TEST(ChordCodeStore, AnEmptyListStartsTheGenerationAndTheNextPassDrawsIt) {
    // The generation waits until the first pass is over, so that pass never sees its
    // result, however fast the background thread is.
    auto firstPassDone = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = firstPassDone->get_future().share();
    auto store = std::make_shared<ChordCodeStore>([released](const ChordCodeKey&) {
        released.wait();
        return QStringList{"3=x1xxxx"};
    });
    SongCanvas canvas;
    canvas.setSong(song(QStringLiteral("|C |")));
    ChartSettings settings;
    settings.songViewFont = 2;
    canvas.setSettings(settings);
    canvas.setChordCodeStore(store);
    gfx::RecordingCanvas rec;
    canvas.draw(rec, {0, 0, 320, 400});
    EXPECT_TRUE(positionNumbers(rec).isEmpty());
    firstPassDone->set_value();
    foundation::waitForBackgroundWork();
    rec.clear();
    canvas.draw(rec, {0, 0, 320, 400});
    EXPECT_EQ(positionNumbers(rec), QStringList{"3"});
}

}  // namespace
}  // namespace chart
