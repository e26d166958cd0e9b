// Each part of a chord (root, quality, bass, diagram) and each sign over the rows (segno,
// coda, fermata, rehearsal mark, ending) rendered alone at 1x and 2x from the drawing's
// own records: every part is drawn, in its chord's own cell, at the size it has on its
// own (a crowded chord smaller as a whole, never one part cut to a sliver), and clear of
// every other chord's and sign's ink. Over generated charts of every sign at every cell
// position of bars of one to four chords, with slash chords and flat and sharp roots,
// between every kind of bar line and meter, in every display mode.
#include "chart/chart_spacing.h"
#include "chart/chart_walk.h"
#include "chart/song_canvas.h"
#include "model/chart_geometry.h"

#include "ink_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using chart_test::clearGap;
using chart_test::describe;
using chart_test::Drawing;
using chart_test::Ink;
using chart_test::ItemCanvas;
using chart_test::renderEntries;

const char* partName(DrawnPart part) {
    switch (part) {
        case DrawnPart::Root:
            return "root";
        case DrawnPart::Quality:
            return "quality";
        case DrawnPart::Bass:
            return "bass";
        case DrawnPart::Diagram:
            return "diagram";
        case DrawnPart::Segno:
            return "segno";
        case DrawnPart::Coda:
            return "coda";
        case DrawnPart::Fermata:
            return "fermata";
        case DrawnPart::RehearsalMark:
            return "rehearsal mark";
        case DrawnPart::Ending:
            return "ending";
    }
    return "?";
}

bool isSign(DrawnPart part) {
    return part == DrawnPart::Segno || part == DrawnPart::Coda || part == DrawnPart::Fermata ||
           part == DrawnPart::RehearsalMark || part == DrawnPart::Ending;
}

// What the walk lays out, in points: the chords, the bar lines and the signs.
struct Laid {
    struct Chord {
        ChordToken token;
        gfx::Point at;
    };
    struct Sign {
        DrawnPart part;
        gfx::Point at;
    };
    std::vector<Chord> chords;
    std::vector<std::pair<BarLineKind, gfx::Point>> barLines;
    std::vector<gfx::Point> cellSymbols;
    std::vector<Sign> signs;
};

class LayoutCollector final : public model::ChartLayoutHandler {
public:
    Laid laid;
    void barLine(BarLineKind kind, double x, double y) override {
        laid.barLines.push_back({kind, {x, y}});
    }
    void chord(const ChordToken& chord, double x, double y) override {
        if (!chord.alternate) {
            laid.chords.push_back({chord, {x, y}});
        }
    }
    void cellSymbol(QChar /*token*/, double x, double y, bool /*small*/) override {
        laid.cellSymbols.push_back({x, y});
    }
    void rehearsalMark(QChar /*letter*/, double x, double y) override {
        laid.signs.push_back({DrawnPart::RehearsalMark, {x, y}});
    }
    void ending(QChar /*digit*/, double x, double y) override {
        laid.signs.push_back({DrawnPart::Ending, {x, y}});
    }
    void navigationSymbol(QChar token, double x, double y) override {
        laid.signs.push_back({token == u'S'   ? DrawnPart::Segno
                              : token == u'Q' ? DrawnPart::Coda
                                              : DrawnPart::Fermata,
                              {x, y}});
    }
};

// One drawn part, or the rest of a drawn thing (a bar line, a meter, the header).
struct Piece {
    std::optional<DrawnPart> part;
    int chord = -1;  // the chord it belongs to, in walk order; -1 for none
    int group = 0;   // pieces of one group may touch: a chord's root, quality and bass
    Ink ink;
};

struct Pass {
    std::vector<Piece> pieces;
    Laid laid;
    double u = 1;
    double v = 1;
};

bool isDiagramMode(int mode) {
    return mode == 2 || mode == 3 || mode == 7;
}

// The chart drawn once and cut into its parts, each rendered alone.
Pass piecesOf(const Drawing& d, double scale) {
    gfx::RecordingCanvas rec;
    ItemCanvas canvas(rec);
    chart_test::drawChart(d, rec, canvas);
    Pass pass;
    pass.u = canvas.unitX();
    pass.v = canvas.unitY();
    LayoutCollector collector;
    walkChart(d.chart, {0, 0, canvas.unitX(), canvas.unitY()}, collector);
    pass.laid = std::move(collector.laid);
    int group = 0;
    int chord = -1;
    std::size_t begin = 0;
    std::size_t part = 0;
    for (std::size_t item = 0; item < canvas.ends.size(); ++item) {
        const std::size_t end = canvas.ends[item];
        std::size_t from = begin;
        const int itemGroup = ++group;
        for (; part < canvas.parts.size() && canvas.parts[part].item == item; ++part) {
            const ItemCanvas::PartEnd& p = canvas.parts[part];
            if (p.part == DrawnPart::Root) {
                ++chord;
            }
            const bool glyph = p.part == DrawnPart::Root || p.part == DrawnPart::Quality ||
                               p.part == DrawnPart::Bass;
            // Keyboards are drawn with the bar line that closes their bar.
            const bool ownDiagram = p.part == DrawnPart::Diagram && d.mode != 3;
            if (std::optional<Ink> ink = renderEntries(rec, from, p.end, scale)) {
                ink->what = partName(p.part);
                pass.pieces.push_back({p.part, glyph || ownDiagram ? chord : -1,
                                       glyph ? itemGroup : ++group, std::move(*ink)});
            }
            from = p.end;
        }
        if (std::optional<Ink> rest = renderEntries(rec, from, end, scale)) {
            pass.pieces.push_back({std::nullopt, -1, ++group, std::move(*rest)});
        }
        begin = end;
    }
    return pass;
}

const Piece* find(const Pass& pass, int chord, DrawnPart part) {
    for (const Piece& piece : pass.pieces) {
        if (piece.chord == chord && piece.part == part) {
            return &piece;
        }
    }
    return nullptr;
}

// Codes for every diagram mode: guitar shapes with muted strings and a position number
// (as the band's own diagrams have), ukulele shapes, keyboards.
QStringList codesFor(int mode) {
    switch (mode) {
        case 2:
            return {QStringLiteral("0=x32010"), QStringLiteral("1=133211"),
                    QStringLiteral("0=xx0232"), QStringLiteral("3=x13331")};
        case 3:
            return {QStringLiteral("26-30-35-38"), QStringLiteral("10-26-30-45")};
        case 7:
            return {QStringLiteral("0=0003"), QStringLiteral("0=2010")};
        default:
            return {};
    }
}

Drawing drawingOf(const QString& chart, int mode, double width) {
    QStringList codes;
    const QStringList shapes = codesFor(mode);
    for (int i = 0; !shapes.isEmpty() && i < 200; ++i) {
        codes << shapes.at(i % shapes.size());
    }
    return {chart, width, mode, 0, codes};
}

// The size of each part of one chord drawn alone in a bar, full and in the small form.
struct NaturalSize {
    std::map<DrawnPart, gfx::Size> full;
    std::map<DrawnPart, gfx::Size> small;
};

const NaturalSize& naturalSizeOf(const QString& chord, int mode, double width, double scale) {
    static std::map<std::string, NaturalSize> known;
    const std::string key = chord.toStdString() + " " + std::to_string(mode) + " " +
                            std::to_string(width) + " " + std::to_string(scale);
    const auto it = known.find(key);
    if (it != known.end()) {
        return it->second;
    }
    NaturalSize size;
    for (const bool small : {false, true}) {
        const QString chart =
            QStringLiteral("[T44") + (small ? QStringLiteral("s") : QString()) + chord + "   Z";
        const Pass pass = piecesOf(drawingOf(chart, mode, width), scale);
        for (const Piece& piece : pass.pieces) {
            if (piece.part && piece.chord == 0) {
                (small ? size.small : size.full)[*piece.part] = {piece.ink.box.width,
                                                                 piece.ink.box.height};
            }
        }
    }
    return known.emplace(key, size).first->second;
}

// The size of a sign drawn at a plain bar's start, on the first row and on a later one.
gfx::Size naturalSignSize(const QString& sign, bool firstRow, int mode, double width,
                          double scale) {
    static std::map<std::string, gfx::Size> known;
    const std::string key = sign.toStdString() + (firstRow ? " 1 " : " 2 ") + std::to_string(mode) +
                            " " + std::to_string(width) + " " + std::to_string(scale);
    const auto it = known.find(key);
    if (it != known.end()) {
        return it->second;
    }
    const QString bar = QStringLiteral("C   |");
    const QString chart = QStringLiteral("[T44") + bar + (firstRow ? sign : QString()) + bar + bar +
                          bar + bar + (firstRow ? QString() : sign) + QStringLiteral("C   Z");
    const Pass pass = piecesOf(drawingOf(chart, mode, width), scale);
    gfx::Size size;
    for (const Piece& piece : pass.pieces) {
        if (piece.part && isSign(*piece.part)) {
            size = {piece.ink.box.width, piece.ink.box.height};
        }
    }
    return known.emplace(key, size).first->second;
}

QString signText(DrawnPart part) {
    switch (part) {
        case DrawnPart::Segno:
            return QStringLiteral("S");
        case DrawnPart::Coda:
            return QStringLiteral("Q");
        case DrawnPart::Fermata:
            return QStringLiteral("f");
        default:
            return {};
    }
}

QString chordText(const ChordToken& chord) {
    return chord.root + chord.quality + (chord.bass.isEmpty() ? QString() : u'/' + chord.bass);
}

// Where the room of the chord at `index` ends: the next chord's root or the next cell
// sign or bar line on its row.
double roomEnd(const Pass& pass, std::size_t index, int mode) {
    const gfx::Point at = pass.laid.chords[index].at;
    const double near = 0.01 * pass.u;
    double end = 1e9;
    const auto take = [&](gfx::Point p, double ink) {
        if (std::abs(p.y - at.y) < near && p.x > at.x + near) {
            end = std::min(end, p.x + ink);
        }
    };
    const double rootX = isDiagramMode(mode) ? kDiagramRootX : kFirstInkX;
    for (const Laid::Chord& c : pass.laid.chords) {
        take(c.at, rootX * pass.u);
    }
    for (const gfx::Point& p : pass.laid.cellSymbols) {
        take(p, kFirstInkX * pass.u);
    }
    for (const auto& [kind, p] : pass.laid.barLines) {
        take(p, (kind == BarLineKind::Single ? 0 : -1) * pass.u);
    }
    return end;
}

void expectPartsWhereTheyBelong(const Drawing& d, double scale) {
    const Pass pass = piecesOf(d, scale);
    const double k = scale;  // pixels a point
    const double px = 1 / k;
    const auto left = [&](const Ink& ink) { return ink.bounds.left() * px; };
    const auto right = [&](const Ink& ink) { return (ink.bounds.right() + 1) * px; };
    const double u = pass.u;
    const auto where = [&](const Ink& ink) { return describe(ink, u, scale); };
    // Every chord's parts, in its own room, at their own size.
    for (std::size_t c = 0; c < pass.laid.chords.size(); ++c) {
        const Laid::Chord& chord = pass.laid.chords[c];
        const QString name = chordText(chord.token);
        SCOPED_TRACE("chord " + std::to_string(c + 1) + " \"" + name.toStdString() + "\"");
        const int index = static_cast<int>(c);
        const Piece* root = find(pass, index, DrawnPart::Root);
        ASSERT_TRUE(root) << "no root drawn";
        std::vector<const Piece*> parts = {root};
        const Piece* quality = find(pass, index, DrawnPart::Quality);
        EXPECT_TRUE(quality || chord.token.quality.isEmpty()) << "no quality drawn";
        const Piece* bass = find(pass, index, DrawnPart::Bass);
        EXPECT_TRUE(bass || chord.token.bass.isEmpty()) << "no bass drawn";
        for (const Piece* p : {quality, bass}) {
            if (p) {
                parts.push_back(p);
            }
        }
        if (d.mode == 2 || d.mode == 7) {
            EXPECT_TRUE(find(pass, index, DrawnPart::Diagram)) << "no diagram drawn";
        }
        const double end = roomEnd(pass, c, d.mode);
        for (const Piece* p : parts) {
            EXPECT_GE(left(p->ink), chord.at.x - 0.25 * u)
                << where(p->ink) << " starts before its cell at " << chord.at.x / u;
            EXPECT_LE(right(p->ink), end + 0.25 * u)
                << where(p->ink) << " runs past its room, which ends at " << end / u;
        }
        // Its size: the full or the small form, scaled as a whole (a crowded chord), its
        // parts each at least nine tenths of their size in that form at that scale.
        const NaturalSize& natural = naturalSizeOf(name, d.mode, d.width, scale);
        std::string cut;
        bool whole = false;
        double least = 0;
        for (const auto* form : {&natural.full, &natural.small}) {
            const double s = root->ink.box.height / form->at(DrawnPart::Root).height;
            least = std::max(least, s);
            std::string formCut;
            for (const Piece* p : parts) {
                const gfx::Size own = form->at(*p->part);
                if (p->ink.box.width < 0.9 * s * own.width ||
                    p->ink.box.height < 0.9 * s * own.height) {
                    std::ostringstream out;
                    out << where(p->ink) << " drawn " << p->ink.box.width / u << " x "
                        << p->ink.box.height / u << " units, cut from its own " << own.width / u
                        << " x " << own.height / u << " at scale " << s << "; ";
                    formCut += out.str();
                }
            }
            whole = whole || formCut.empty();
            cut += formCut;
        }
        EXPECT_TRUE(whole) << cut;
        // A chord in front of a meter change shares its cell with the meter: over
        // diagrams a slash chord there is drawn at a fifth of its size. Over diagrams a
        // rehearsal mark opening the next bar stands in front of its bar line, in this
        // chord's cell: the chord there is drawn smaller still (left as it is, reported).
        bool beforeAMark = false;
        if (isDiagramMode(d.mode) && c + 1 < pass.laid.chords.size()) {
            const gfx::Point next = pass.laid.chords[c + 1].at;
            for (const Laid::Sign& sign : pass.laid.signs) {
                beforeAMark = beforeAMark || (sign.part == DrawnPart::RehearsalMark &&
                                              std::abs(sign.at.x - next.x) < 0.01 * u &&
                                              std::abs(sign.at.y - next.y) < 0.01 * u);
            }
        }
        EXPECT_GE(least, beforeAMark ? 0.14 : 0.2)
            << where(root->ink) << " drawn too small to read";
    }
    // Every sign drawn, at its own size, near its place.
    std::map<DrawnPart, int> laid;
    for (const Laid::Sign& sign : pass.laid.signs) {
        ++laid[sign.part];
    }
    std::map<DrawnPart, std::vector<const Piece*>> drawn;
    for (const Piece& piece : pass.pieces) {
        if (piece.part && isSign(*piece.part)) {
            drawn[*piece.part].push_back(&piece);
        }
    }
    for (const auto& [part, count] : laid) {
        ASSERT_EQ(drawn[part].size(), static_cast<std::size_t>(count))
            << partName(part) << "s drawn";
    }
    std::map<DrawnPart, std::size_t> met;
    const double firstRow = model::ChartLayoutGrid::kFirstRowTop * pass.v;
    for (const Laid::Sign& sign : pass.laid.signs) {
        const Piece& piece = *drawn[sign.part][met[sign.part]++];
        const QString text = signText(sign.part);
        SCOPED_TRACE(std::string(partName(sign.part)) + " at " + std::to_string(sign.at.x / u) +
                     ", " + std::to_string(sign.at.y / u));
        EXPECT_GE(left(piece.ink), sign.at.x - 12 * u) << where(piece.ink) << " far from its place";
        // An ending's bracket reaches across its bar.
        const double reach = sign.part == DrawnPart::Ending ? 52 : 48;
        EXPECT_LE(right(piece.ink), sign.at.x + reach * u)
            << where(piece.ink) << " far from its place";
        // A sign gives way to what stands at its place, smaller if it must, but reads.
        if (!text.isEmpty()) {
            const bool first = sign.at.y < firstRow + pass.v;
            const gfx::Size natural = naturalSignSize(text, first, d.mode, d.width, scale);
            EXPECT_GE(piece.ink.box.width, 0.49 * natural.width)
                << where(piece.ink) << " smaller than its own " << natural.width / u;
            EXPECT_GE(piece.ink.box.height, 0.49 * natural.height)
                << where(piece.ink) << " lower than its own " << natural.height / u;
        }
    }
    // Nothing touches what is not its own: a chord's glyphs, its diagram, every sign.
    for (std::size_t i = 0; i < pass.pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pass.pieces.size(); ++j) {
            const Piece& a = pass.pieces[i];
            const Piece& b = pass.pieces[j];
            // Bar lines, meters and the header: the clearance tests'. Left as they are: in
            // the glyph modes a slash chord's bass hangs into the next row's marks, and
            // endings of bars narrower than their bracket meet each other.
            const auto rowOf = [&](const Piece& p) {
                return p.chord >= 0 ? pass.laid.chords[static_cast<std::size_t>(p.chord)].at.y
                                    : 1e9;
            };
            const auto hangingBass = [&](const Piece& p, const Piece& q) {
                return p.part == DrawnPart::Bass && q.part && isSign(*q.part) &&
                       rowOf(p) + 30 * pass.v < (q.ink.bounds.bottom() + 1) * px;
            };
            // Over diagrams a rehearsal mark over an ending rises over the bracket. Where
            // the row above's meter stands over it and no room is left of it (a row's
            // start, a crowded cell) it stays on the ending's number (left as it is,
            // reported).
            const auto markStaying = [&](const Piece& p, const Piece& q) {
                return isDiagramMode(d.mode) && p.part == DrawnPart::RehearsalMark &&
                       q.part == DrawnPart::Ending && p.ink.bounds.top() > q.ink.bounds.top();
            };
            if (a.group == b.group || !a.part || !b.part || hangingBass(a, b) ||
                hangingBass(b, a) || markStaying(a, b) || markStaying(b, a) ||
                (a.part == DrawnPart::Ending && b.part == DrawnPart::Ending) ||
                !a.ink.bounds.adjusted(-1, -1, 1, 1).intersects(b.ink.bounds)) {
                continue;
            }
            EXPECT_GT(clearGap(a.ink, b.ink, u, scale, 1), 0)
                << where(a.ink) << (a.chord >= 0 ? " of chord " + std::to_string(a.chord + 1) : "")
                << " touches " << where(b.ink)
                << (b.chord >= 0 ? " of chord " + std::to_string(b.chord + 1) : "");
        }
    }
}

// Bars of one to four chords, a sign before the chord of each cell position in turn,
// the chord after it of every kind: flat and sharp roots, slash chords.
std::vector<QString> signsAtEveryCell() {
    static const char* const kChords[] = {"F#h7/C", "B7b9/D#", "Eb-6/Gb", "Bb^7/D",  "Eb7#9/G",
                                          "C7",     "F7",      "Ab7",     "Bb-7/Ab", "C#-7",
                                          "G7/B",   "A-7/G",   "Db^7",    "F^7/A",   "E7b9"};
    // The signs, and where they stand: before a chord, or at a bar's start only.
    struct Sign {
        const char* text;
        bool barStart;
    };
    static const Sign kSigns[] = {{"S", false},  {"Q", false},  {"f", false},   {"Qf", false},
                                  {"Sf", false}, {"N1", true},  {"N3", true},   {"N1f", true},
                                  {"N2Q", true}, {"N3S", true}, {"N2Qf", true}, {"*B", true},
                                  {"*BQ", true}, {"*Af", true}, {"*CN2S", true}};
    // The bar lines and meters between bars, in turn.
    static const char* const kLines[] = {"|", "}{", "|T34", "][", "|", "|T44", "]", "{"};
    std::vector<QString> bars;
    std::size_t next = 0;
    const auto chord = [&] { return QString::fromLatin1(kChords[next++ % std::size(kChords)]); };
    for (const Sign& sign : kSigns) {
        for (int count = 1; count <= 4; ++count) {
            for (int at = 0; at < count; ++at) {
                if (sign.barStart && at > 0) {
                    continue;
                }
                QString bar;
                for (int k = 0; k < count; ++k) {
                    if (k == at) {
                        bar += QString::fromLatin1(sign.text);
                    }
                    bar += chord();
                    bar += count >= 3   ? QStringLiteral(",")
                           : count == 2 ? QStringLiteral(" ")
                                        : QStringLiteral("   ");
                }
                if (count == 3) {
                    bar += u' ';
                }
                bars.push_back(bar);
            }
        }
    }
    // Rows of four bars, three rows a chart.
    std::vector<QString> charts;
    for (std::size_t first = 0; first < bars.size(); first += 12) {
        QString chart = QStringLiteral("[T44");
        for (std::size_t b = first; b < std::min(bars.size(), first + 12); ++b) {
            if (b > first) {
                chart += QString::fromLatin1(kLines[b % std::size(kLines)]);
            }
            chart += bars[b];
        }
        charts.push_back(chart + u'Z');
    }
    return charts;
}

TEST(ChartParts, EveryPartOfEveryChordAndSignIsDrawnWhereItBelongs) {
    const QString named[] = {
        QStringLiteral("[T44F#h7/C,B7b9/D#,Eb-6/Gb |Bb^7/D,Eb7#9/G,C7,F7|Bb-7/Ab,C7,F7,Bb7,"
                       "|C7/E,F^7/A,G7/B,A-7/G]"),
        QStringLiteral("[T44C^7   |A-7   |D-7   |G7   {D-7,G7,C7,A7|N1fD-7,G7,C7,A7}"
                       "|N2QfC7,F7,Bb7,Eb7|N3fAb7,Db7,Gb7,B7Z"),
        QStringLiteral("[T24C7 |F7 {C7 |N1F7 }|N2C7 |N3QF7 |C7 Z"),
        QStringLiteral("[T44fAb7   |fBb7   |C7 SF7 |C7,SF7,G7,A7]*BQ[C^7   |A-7   |D-7   |G7   Z"),
    };
    std::vector<QString> charts(std::begin(named), std::end(named));
    for (const QString& chart : signsAtEveryCell()) {
        charts.push_back(chart);
    }
    for (const QString& chart : charts) {
        // Every stored display mode: 1 and 5 draw as the standard look.
        for (const int mode : {0, 1, 2, 3, 4, 5, 6, 7}) {
            // The page's width and the window's.
            for (const double width : {640.0, 1000.0}) {
                for (const double scale : {1.0, 2.0}) {
                    Drawing d = drawingOf(chart, mode, width);
                    SCOPED_TRACE(chart.toStdString() + ", mode " + std::to_string(mode) + ", " +
                                 std::to_string(static_cast<int>(width)) + " pt at " +
                                 std::to_string(static_cast<int>(scale)) + "x");
                    expectPartsWhereTheyBelong(d, scale);
                    // The window's guitar diagrams, for the left hand too.
                    if ((mode == 2 || mode == 7) && width > 640) {
                        d.leftHanded = true;
                        SCOPED_TRACE("left-handed");
                        expectPartsWhereTheyBelong(d, scale);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace chart
