#include "chart/song_canvas.h"

#include "chart/chart_spacing.h"
#include "chart/chart_walk.h"
#include "chart/glyph_fit.h"
#include "foundation/log.h"
#include "glyphs/glyph_kit.h"
#include "model/chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace chart {
namespace {

using Kit = glyphs::ZuzaDazazIzi;
// The least part of its size a meter is drawn at, where what stands before it in the
// bar's last cell takes the rest.
constexpr double kMeterLeastShare = 0.5;
// The room a "Y" opens over its row, in vertical units.
constexpr double kVerticalSpaceHeight = model::ChartLayoutGrid::kSpacerHeight;
using NotationMember = void (*)(gfx::Canvas&, const gfx::Rect&, bool, bool, float);

template <std::size_t N>
NotationMember find(const std::pair<const char16_t*, NotationMember> (&table)[N],
                    const QString& key) {
    for (const auto& [name, member] : table) {
        if (key == QString::fromUtf16(name)) {
            return member;
        }
    }
    return nullptr;
}

NotationMember rehearsalMember(QChar letter) {
    static const std::pair<const char16_t*, NotationMember> kLetters[] = {
        {u"A", &Kit::drawRehearsalLetterA}, {u"B", &Kit::drawRehearsalLetterB},
        {u"C", &Kit::drawRehearsalLetterC}, {u"D", &Kit::drawRehearsalLetterD},
        {u"v", &Kit::drawRehearsalLetterV}, {u"i", &Kit::drawRehearsalLetterIn},
    };
    return find(kLetters, QString(letter));
}

NotationMember endingMember(QChar digit) {
    static const std::pair<const char16_t*, NotationMember> kEndings[] = {
        {u"1", &Kit::drawEnding1},
        {u"2", &Kit::drawEnding2},
        {u"3", &Kit::drawEnding3},
        {u"0", &Kit::drawEnding0},
    };
    return find(kEndings, QString(digit));
}

// A sign that meets what stands around it is tried at these places, nearest first: moved
// by (dx, dy) units and scaled about its ink's bottom middle. A unit sideways costs as
// much as half a unit up or down, or a sixtieth of its size.
struct SignShift {
    double dx = 0;
    double dy = 0;
    double scale = 1;
};

// How far a sign may move, in units.
constexpr double kShiftLeft = 10;
constexpr double kShiftRight = 24;
constexpr double kShiftUp = 6;
constexpr double kShiftDown = 3;

const std::vector<SignShift>& signShifts() {
    static const std::vector<SignShift> shifts = [] {
        constexpr double kStep = 0.5;
        constexpr double kLeastScale = 0.5;
        std::vector<SignShift> out;
        for (double scale = 1; scale >= kLeastScale - 1e-9; scale -= 0.05) {
            for (double dx = -kShiftLeft; dx <= kShiftRight + 1e-9; dx += kStep) {
                for (double dy = -kShiftUp; dy <= kShiftDown + 1e-9; dy += kStep) {
                    out.push_back({dx, dy, scale});
                }
            }
        }
        const auto cost = [](const SignShift& s) {
            return std::abs(s.dx) + 2 * std::abs(s.dy) + 60 * (1 - s.scale);
        };
        std::stable_sort(out.begin(), out.end(),
                         [&](const SignShift& a, const SignShift& b) { return cost(a) < cost(b); });
        return out;
    }();
    return shifts;
}

gfx::Rect unionOf(const std::vector<gfx::Rect>& boxes) {
    gfx::Rect box = boxes.front();
    for (const gfx::Rect& r : boxes) {
        const double x0 = std::min(box.x, r.x);
        const double y0 = std::min(box.y, r.y);
        box = {x0, y0, std::max(box.maxX(), r.maxX()) - x0, std::max(box.maxY(), r.maxY()) - y0};
    }
    return box;
}

}  // namespace

void SongCanvas::rehearsalMark(QChar letter, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const NotationMember member = rehearsalMember(letter);
    if (!member) {
        foundation::log("ERROR!!! rehearsal letter: %@", QString(letter));
        return;
    }
    const double v = m_unitY;
    gfx::Rect rect = m_rehearsalMarksMet < m_rehearsalMarkRects.size()
                         ? m_rehearsalMarkRects[m_rehearsalMarksMet++]
                         : rehearsalMarkRect(x, y);
    // A repeat sign's line rises above the row: the mark on it ends a unit higher.
    if (m_overRepeat) {
        rect.height -= 1 * v;
    }
    member(*m_target, rect, m_whiteFont, m_highlight, font());
    reportPart(DrawnPart::RehearsalMark);
}

gfx::Rect SongCanvas::rehearsalMarkRect(double xPoints, double yPoints) const {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const double u = m_unitX;
    const double v = m_unitY;
    return isUsingChordDiagramFont() ? gfx::Rect{x - 8 * u, y - 12 * v, 9.142857 * u, 10.285714 * v}
                                     : gfx::Rect{x - 8 * u, y - 13 * v, 10.666667 * u, 12 * v};
}

gfx::Rect SongCanvas::navigationSymbolRect(QChar token, double xPoints, double yPoints) const {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const double u = m_unitX;
    const double v = m_unitY;
    const bool diagram = isUsingChordDiagramFont();
    if (token == u'f') {
        return diagram ? gfx::Rect{x + 10 * u, y - 20 * v, 10.5 * u, 10.8 * v}
                       : gfx::Rect{x + 2 * u, y - 15 * v, 20 * u, 18 * v};
    }
    if (!diagram) {
        return {x + 2 * u, y - 15 * v, 14 * u, 18 * v};
    }
    gfx::Rect rect{x - 2 * u, y - 18 * v, 8.4 * u, 12 * v};
    // Over diagrams the sign rises into the band of the row above, whose bar lines end
    // 15.3 units over this row: under a row it starts below them, as tall as is left,
    // its shape kept.
    namespace grid = model::ChartLayoutGrid;
    const double firstRow = m_drawn.y + grid::kFirstRowTop * v;
    const double above = y - (grid::kRowPitch - grid::kBarLineHeight - 1) * v;
    if (y > firstRow + v && rect.y < above) {
        const double bottom = rect.y + rect.height;
        const double k = (bottom - above) / rect.height;
        rect = {rect.x, above, rect.width * k, bottom - above};
    }
    return rect;
}

void SongCanvas::collectMarksAndBarLines() {
    // The walk places tokens without asking its handler: a first walk that only
    // listens finds every mark before anything is drawn.
    class Collector final : public model::ChartLayoutHandler {
    public:
        explicit Collector(const SongCanvas& canvas) : m_canvas(canvas) {}
        std::vector<BarLineAt> barLines;
        std::vector<CellTaken> cells;
        std::vector<gfx::Rect> rising;
        std::vector<gfx::Rect> basses;
        std::vector<std::size_t> textClosings;
        LaidOut laid;
        void rehearsalMark(QChar letter, double x, double y) override {
            laid.letters.push_back({letter, x, y});
        }
        void navigationSymbol(QChar token, double x, double y) override {
            laid.navigations.push_back({token, x, y});
        }
        void barLine(BarLineKind kind, double x, double y) override {
            barLines.push_back({kind, x, y});
        }
        void chord(const ChordToken& chord, double x, double y) override {
            if (chord.alternate) {
                return;  // not drawn over diagrams, and takes no cell
            }
            cells.push_back({x, y, true});
            laid.chords.push_back({chord, x, y});
            const double u = m_canvas.m_unitX;
            const double v = m_canvas.m_unitY;
            // An accidental rises above the root's capital, from its stem to its right.
            if (m_canvas.shownNote(chord.root, false).size() > 1) {
                rising.push_back({x + 11.5 * u, y - 16 * v, 7 * u, 4.5 * v});
            }
            // The slash from under the root, and the bass to its right.
            if (!chord.bass.isEmpty()) {
                basses.push_back({x + 3 * u, y + 23 * v, 24 * u, 19 * v});
            }
        }
        void ending(QChar digit, double x, double y) override {
            rising.push_back(m_canvas.endingRect(x, y));
            endings.push_back({x, y});
            laid.endings.push_back({digit, x, y});
        }
        std::vector<gfx::Point> endings;
        void cellSymbol(QChar /*token*/, double x, double y, bool /*small*/) override {
            cells.push_back({x, y, false});
        }
        void timeSignature(const QString& /*pair*/, double x, double y) override {
            meters.push_back({x, y});
        }
        std::vector<gfx::Point> meters;
        // A staff text belongs to the bar the next bar line closes, even where that line
        // stands at the text's own place.
        void staffText(const QString& /*text*/, int /*raise*/, double /*x*/,
                       double /*y*/) override {
            textClosings.push_back(barLines.size());
        }

    private:
        const SongCanvas& m_canvas;
    };
    Collector collector(*this);
    const WalkGrid grid{static_cast<float>(m_drawn.x), static_cast<float>(m_drawn.y), m_unitX,
                        m_unitY};
    walkChart(m_song.chordProgression, grid, collector);
    m_barLines = std::move(collector.barLines);
    m_cellsTaken = std::move(collector.cells);
    m_staffTextClosings = std::move(collector.textClosings);
    m_meters = std::move(collector.meters);
    m_endings = std::move(collector.endings);
    m_staffTextsMet = 0;
    m_rehearsalMarkRects = placeRehearsalMarks(collector.laid);
    m_rehearsalMarkCursors.clear();
    for (const LaidToken& l : collector.laid.letters) {
        m_rehearsalMarkCursors.push_back({l.x, l.y});
    }
    m_rehearsalMarksMet = 0;
    m_navigationRects = placeNavigationSymbols(collector.laid);
    m_navigationsMet = 0;
    m_barLinesMet = 0;
    m_marksAboveRows = m_rehearsalMarkRects;
    m_marksAboveRows.insert(m_marksAboveRows.end(), m_navigationRects.begin(),
                            m_navigationRects.end());
    m_risingInk =
        isUsingChordDiagramFont() ? std::move(collector.rising) : std::vector<gfx::Rect>{};
    m_slashBasses =
        isUsingChordDiagramFont() ? std::vector<gfx::Rect>{} : std::move(collector.basses);
    m_mainChord.reset();
    m_chordInk.clear();
    m_besideRefused = false;
}

gfx::Rect SongCanvas::placedNavigationSymbolRect(QChar token, double x, double y,
                                                 const std::vector<gfx::Rect>& marks) const {
    gfx::Rect rect = navigationSymbolRect(token, x, y);
    for (const gfx::Rect& mark : marks) {
        const bool meets = rect.x < mark.x + mark.width && mark.x < rect.x + rect.width &&
                           rect.y < mark.y + mark.height && mark.y < rect.y + rect.height;
        if (meets) {
            rect.x = mark.x + mark.width + 0.5 * m_unitX;
        }
    }
    return rect;
}

void SongCanvas::ending(QChar digit, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    // The second ending is played after the bars before the first: a repeat sign there
    // plays those again, and skips their codes.
    if (digit == u'1') {
        m_countsBeforeFirstEnding = {m_prePreviousBarChordsCount, m_previousBarChordsCount};
    } else if (digit == u'2' && m_countsBeforeFirstEnding) {
        m_prePreviousBarChordsCount = m_countsBeforeFirstEnding->first;
        m_previousBarChordsCount = m_countsBeforeFirstEnding->second;
    }
    if (!endingMember(digit)) {
        foundation::log("ERROR!!! Ending: %@", QString(digit));
        return;
    }
    drawEndingGlyph(*m_target, digit, x, y);
    reportPart(DrawnPart::Ending);
}

void SongCanvas::drawEndingGlyph(gfx::Canvas& canvas, QChar digit, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const NotationMember member = endingMember(digit);
    if (!member) {
        return;
    }
    const double u = m_unitX;
    const double v = m_unitY;
    if (!isUsingChordDiagramFont()) {
        member(canvas, {x + 1 * u, y - 12 * v, 50 * u, 10 * v}, m_whiteFont, m_highlight, font());
        return;
    }
    // Over diagrams the chord's name stands as high as the bracket: the bracket's line
    // would run across the name's top, its number right against it. Its number stands a
    // unit further left and its line stops clear of the name.
    const gfx::Rect clip = endingRect(x, y);
    const gfx::Rect rect{clip.x, clip.y, 33.333333 * u, 7.5 * v};
    canvas.save();
    canvas.clipToRect(clip);
    member(canvas, rect, m_whiteFont, m_highlight, font());
    canvas.restore();
}

gfx::Rect SongCanvas::endingRect(double xPoints, double yPoints) const {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const double u = m_unitX;
    const double v = m_unitY;
    const double left = x - 3.5 * u;
    const double end = x + (kDiagramRootX - kInkClearance) * u;
    return {left, y - 14 * v, end - left, 7.5 * v * 1.1};  // the dot overhangs
}

void SongCanvas::navigationSymbol(QChar token, double xPoints, double yPoints) {
    const gfx::Rect rect =
        m_navigationsMet < m_navigationRects.size()
            ? m_navigationRects[m_navigationsMet++]
            : placedNavigationSymbolRect(token, xPoints, yPoints, m_rehearsalMarkRects);
    drawNavigationSymbol(*m_target, token, rect);
    reportPart(token == u'f'   ? DrawnPart::Fermata
               : token == u'Q' ? DrawnPart::Coda
                               : DrawnPart::Segno);
}

void SongCanvas::drawNavigationSymbol(gfx::Canvas& canvas, QChar token, const gfx::Rect& rect) {
    if (token == u'f') {
        Kit::drawFermata(canvas, rect, m_whiteFont, m_highlight, font());
        return;
    }
    const NotationMember member = token == u'Q' ? &Kit::drawCoda : &Kit::drawSegno;
    member(canvas, rect, m_whiteFont, m_highlight, font());
}

std::vector<gfx::Rect> SongCanvas::endingInk(QChar digit, double x, double y) {
    const double u = m_unitX;
    const double v = m_unitY;
    std::vector<gfx::Rect> out;
    // The bracket's box spans the room under it: the bracket is its two lines.
    for (const gfx::Rect& r :
         inkBoxes([&](gfx::Canvas& canvas) { drawEndingGlyph(canvas, digit, x, y); })) {
        constexpr double kLine = 2;
        if (r.width > 20 * u) {
            out.push_back({r.x, r.y, r.width, kLine * v});
            out.push_back({r.x, r.y, kLine * u, r.height});
        } else {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<gfx::Rect> SongCanvas::placeRehearsalMarks(const LaidOut& laid) {
    const double near = 0.01 * m_unitX;
    const double clearX = 0.75 * m_unitX;
    const double clearY = 0.75 * m_unitY;
    const bool diagram = isUsingChordDiagramFont();
    std::vector<std::optional<std::vector<gfx::Rect>>> chordInk(laid.chords.size());
    std::vector<gfx::Rect> placed;
    for (const LaidToken& l : laid.letters) {
        gfx::Rect rect = rehearsalMarkRect(l.x, l.y);
        const NotationMember member = rehearsalMember(l.token);
        for (const LaidToken& e : laid.endings) {
            if (!member || std::abs(e.x - l.x) >= near || std::abs(e.y - l.y) >= near) {
                continue;
            }
            const std::vector<gfx::Rect> ending = endingInk(e.token, e.x, e.y);
            const std::vector<gfx::Rect> mark = inkBoxes(
                [&](gfx::Canvas& c) { member(c, rect, m_whiteFont, m_highlight, font()); });
            double left = 0;
            double up = 0;
            for (const gfx::Rect& m : mark) {
                for (const gfx::Rect& r : ending) {
                    if (m.y < r.maxY() + clearY && r.y - clearY < m.maxY() &&
                        m.maxX() + clearX > r.x && r.maxX() + clearX > m.x) {
                        left = std::max(left, m.maxX() + clearX - r.x);
                        up = std::max(up, m.maxY() + clearY - r.y);
                    }
                }
            }
            if (mark.empty() || (left <= 0 && up <= 0)) {
                continue;
            }
            // In the glyph looks the mark moves left of the number. Over diagrams the
            // mark stands in front of its bar line as high as the names, the number
            // right against the name: the mark rises over the bracket where the row
            // above leaves it room, else moves left where that is clear and on the page,
            // else stays.
            if (!diagram) {
                rect.x -= left;
                continue;
            }
            const gfx::Rect own = unionOf(mark);
            std::vector<gfx::Rect> around;
            const gfx::Rect reach{own.x - left - clearX, own.y - up - clearY,
                                  own.width + left + 2 * clearX, own.height + up + 2 * clearY};
            for (const gfx::Rect& r : inkAroundSign(laid, l.x, l.y, reach, chordInk)) {
                const bool itsOwn = r.x >= own.x - near && r.maxX() <= own.maxX() + near &&
                                    r.y >= own.y - near && r.maxY() <= own.maxY() + near;
                if (!itsOwn && !r.intersected(reach).isEmpty()) {
                    around.push_back(r);
                }
            }
            const auto clear = [&](double dx, double dy) {
                for (const gfx::Rect& m : mark) {
                    const gfx::Rect moved{m.x - dx - clearX, m.y - dy - clearY,
                                          m.width + 2 * clearX, m.height + 2 * clearY};
                    for (const gfx::Rect& r : around) {
                        if (!moved.intersected(r).isEmpty()) {
                            return false;
                        }
                    }
                }
                return true;
            };
            if (clear(0, up)) {
                rect.y -= up;
            } else if (own.x - left >= m_drawn.x && clear(left, 0)) {
                rect.x -= left;
            }
        }
        placed.push_back(rect);
    }
    return placed;
}

std::vector<gfx::Rect> SongCanvas::placeNavigationSymbols(const LaidOut& laid) {
    std::vector<gfx::Rect> placed;
    std::vector<gfx::Rect> signs;  // the ink of the signs placed so far
    std::vector<std::optional<std::vector<gfx::Rect>>> chordInk(laid.chords.size());
    const double u = m_unitX;
    const double v = m_unitY;
    // The clear room a sign keeps: a pixel at the smallest size a chart is drawn at.
    const double clearX = 0.75 * u;
    const double clearY = 0.75 * v;
    for (const LaidToken& sign : laid.navigations) {
        const gfx::Rect base =
            placedNavigationSymbolRect(sign.token, sign.x, sign.y, m_rehearsalMarkRects);
        const std::vector<gfx::Rect> ink =
            inkBoxes([&](gfx::Canvas& c) { drawNavigationSymbol(c, sign.token, base); });
        if (ink.empty()) {
            placed.push_back(base);
            continue;
        }
        const gfx::Rect whole = unionOf(ink);
        // Only what the sign can reach from its place matters.
        const gfx::Rect reach{whole.x - (kShiftLeft + 1) * u, whole.y - (kShiftUp + 1) * v,
                              whole.width + (kShiftLeft + kShiftRight + 2) * u,
                              whole.height + (kShiftUp + kShiftDown + 2) * v};
        std::vector<gfx::Rect> around;
        for (const std::vector<gfx::Rect>& list :
             {inkAroundSign(laid, sign.x, sign.y, reach, chordInk), signs}) {
            for (const gfx::Rect& r : list) {
                if (!r.intersected(reach).isEmpty()) {
                    around.push_back(r);
                }
            }
        }
        const gfx::Point anchor{whole.x + whole.width / 2, whole.maxY()};
        const auto moved = [&](const gfx::Rect& r, const SignShift& s) {
            return gfx::Rect{anchor.x + s.dx * u + s.scale * (r.x - anchor.x),
                             anchor.y + s.dy * v + s.scale * (r.y - anchor.y), s.scale * r.width,
                             s.scale * r.height};
        };
        // How much of the sign's ink, moved by `s`, meets what is around it.
        const auto overlap = [&](const SignShift& s) {
            double area = 0;
            for (const gfx::Rect& b : ink) {
                const gfx::Rect r = moved(b, s);
                for (const gfx::Rect& o : around) {
                    const double w =
                        std::min(r.maxX(), o.maxX() + clearX) - std::max(r.x, o.x - clearX);
                    const double h =
                        std::min(r.maxY(), o.maxY() + clearY) - std::max(r.y, o.y - clearY);
                    if (w > 0 && h > 0) {
                        area += w * h;
                    }
                }
            }
            return area;
        };
        gfx::Rect rect = base;
        double least = overlap({});
        if (least > 0) {
            // Nothing clear: where it meets the least.
            SignShift best;
            for (const SignShift& s : signShifts()) {
                const double area = overlap(s);
                if (area < least) {
                    least = area;
                    best = s;
                    if (area <= 0) {
                        break;
                    }
                }
            }
            rect = moved(base, best);
        }
        placed.push_back(rect);
        const std::vector<gfx::Rect> drawn =
            inkBoxes([&](gfx::Canvas& c) { drawNavigationSymbol(c, sign.token, rect); });
        signs.insert(signs.end(), drawn.begin(), drawn.end());
    }
    return placed;
}

std::vector<gfx::Rect> SongCanvas::inkAroundSign(
    const LaidOut& laid, double x, double y, const gfx::Rect& reach,
    std::vector<std::optional<std::vector<gfx::Rect>>>& chordInk) {
    const double u = m_unitX;
    const double v = m_unitY;
    const gfx::Rect region{x - 40 * u, y - 60 * v, 80 * u, 110 * v};
    const auto near = [&](double px, double py) {
        return px >= region.x && px <= region.maxX() && py >= region.y && py <= region.maxY();
    };
    // Where a chord's name and bass may reach from its cell.
    const auto chordMayReach = [&](double cx, double cy) {
        return !gfx::Rect{cx, cy - 20 * v, 45 * u, 65 * v}.intersected(reach).isEmpty();
    };
    std::vector<gfx::Rect> out;
    const auto add = [&](const std::vector<gfx::Rect>& boxes) {
        out.insert(out.end(), boxes.begin(), boxes.end());
    };
    gfx::Canvas* const target = m_target;
    // In the glyph modes a slash chord's bass hangs into the band of the next row's
    // signs, which can stand nowhere else: only the sign's own row counts there.
    const bool diagram = isUsingChordDiagramFont();
    for (std::size_t i = 0; i < laid.chords.size(); ++i) {
        const LaidChord& c = laid.chords[i];
        if (!chordMayReach(c.x, c.y) || !(diagram || std::abs(c.y - y) < 0.5 * v)) {
            continue;
        }
        if (!chordInk[i]) {
            const auto cx = static_cast<float>(c.x);
            const auto cy = static_cast<float>(c.y);
            std::vector<gfx::Rect> boxes;
            // Full or, where crowded, in the small form.
            for (const bool narrow : {false, true}) {
                const std::vector<gfx::Rect> form = inkBoxes([&](gfx::Canvas& canvas) {
                    m_target = &canvas;
                    drawChordGlyphs(c.chord, shownNote(c.chord.root, false), cx, cy,
                                    narrow || c.chord.small);
                });
                boxes.insert(boxes.end(), form.begin(), form.end());
            }
            chordInk[i] = std::move(boxes);
        }
        add(*chordInk[i]);
    }
    m_target = target;
    for (const LaidToken& e : laid.endings) {
        if (near(e.x, e.y)) {
            add(endingInk(e.token, e.x, e.y));
        }
    }
    for (const LaidToken& l : laid.letters) {
        const NotationMember member = rehearsalMember(l.token);
        if (member && near(l.x, l.y)) {
            add(inkBoxes([&](gfx::Canvas& canvas) {
                member(canvas, rehearsalMarkRect(l.x, l.y), m_whiteFont, m_highlight, font());
            }));
        }
    }
    const double h = model::ChartLayoutGrid::kBarLineHeight * v;
    for (std::size_t i = 0; i < m_barLines.size(); ++i) {
        const BarLineAt& line = m_barLines[i];
        if (!near(line.x, line.y)) {
            continue;
        }
        const bool repeat =
            line.kind == BarLineKind::RepeatOpen || line.kind == BarLineKind::RepeatClose;
        out.push_back(repeat ? gfx::Rect{line.x - 5 * u, line.y - 3.5 * v, 11 * u, 40 * v}
                             : gfx::Rect{line.x - u, line.y, 4 * u, h});
        // Keyboards fill their bar under the names, the row's last one up to its end.
        if (m_chordFont == 3) {
            const bool closed = i + 1 < m_barLines.size() &&
                                std::abs(m_barLines[i + 1].y - line.y) < 0.01 * u &&
                                m_barLines[i + 1].x > line.x;
            const double end = closed ? m_barLines[i + 1].x : m_drawn.maxX();
            out.push_back({line.x + 2 * u, line.y + 6 * v, end - line.x - 3.5 * u,
                           (std::max(diagramsBottom(1), diagramsBottom(4)) - 6) * v});
        }
    }
    for (const gfx::Point& meter : m_meters) {
        if (near(meter.x, meter.y)) {
            const double width = timeSignatureWidth(isUsingChordDiagramFont());
            out.push_back(
                {meter.x - (kMeterRightGap + width) * u, meter.y + v, width * u, 29.310345 * v});
        }
    }
    // Guitar and ukulele diagrams, their marks over the strings included.
    if (m_chordFont == 2 || m_chordFont == 7) {
        constexpr double kMarksTop = 2;
        for (const CellTaken& cell : m_cellsTaken) {
            if (cell.chord && near(cell.x, cell.y)) {
                const auto cx = static_cast<float>(cell.x);
                const double left = cell.x + (m_chordFont == 7 ? -u : 0);
                out.push_back({left, cell.y + kMarksTop * v,
                               guitarLikeRight(cx, false, m_chordFont == 7) - left,
                               (diagramsBottom(1) - kMarksTop) * v});
            }
        }
    }
    return out;
}

void SongCanvas::timeSignature(const QString& pair, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    static const std::pair<const char16_t*, NotationMember> kSignatures[] = {
        {u"44", &Kit::drawTimeSignature44}, {u"34", &Kit::drawTimeSignature34},
        {u"24", &Kit::drawTimeSignature24}, {u"54", &Kit::drawTimeSignature54},
        {u"64", &Kit::drawTimeSignature64}, {u"74", &Kit::drawTimeSignature74},
        {u"38", &Kit::drawTimeSignature38}, {u"58", &Kit::drawTimeSignature58},
        {u"68", &Kit::drawTimeSignature68}, {u"78", &Kit::drawTimeSignature78},
        {u"98", &Kit::drawTimeSignature98}, {u"12", &Kit::drawTimeSignature12},
        {u"22", &Kit::drawTimeSignature22}, {u"32", &Kit::drawTimeSignature32},
    };
    const NotationMember member = find(kSignatures, pair);
    if (!member) {
        foundation::log("ERROR!!! Time Signture: %@", pair);
        return;
    }
    const double u = m_unitX;
    const double v = m_unitY;
    // The meter stands in front of the row's first bar line; its digits and fraction line
    // reach its frame's right edge, so the frame ends clear of the line's ink.
    const double width = timeSignatureWidth(isUsingChordDiagramFont());
    const gfx::Rect rect{x - (kMeterRightGap + width) * u, y + 1 * v, width * u, 29.310345 * v};
    // A chord or sign in the bar's last cell reaches into the meter's place: the meter is
    // drawn smaller, from its right edge, to start clear of it.
    double scale = 1;
    const double near = 0.01 * u;
    if (m_rowInk && std::abs(m_rowInk->y - y) < near &&
        m_rowInk->right + kInkClearance * u > rect.x && m_rowInk->right < rect.maxX()) {
        scale = std::max(kMeterLeastShare,
                         (rect.maxX() - (m_rowInk->right + kInkClearance * u)) / rect.width);
    }
    if (scale < 1) {
        const double ax = rect.maxX();
        const double ay = rect.y + rect.height / 2;
        m_target->save();
        m_target->translate(ax, ay);
        m_target->scale(static_cast<float>(scale), static_cast<float>(scale));
        m_target->translate(-ax, -ay);
    }
    drawMeter(member, pair, rect, x);
    if (scale < 1) {
        m_target->restore();
    }
}

void SongCanvas::drawMeter(void (*member)(gfx::Canvas&, const gfx::Rect&, bool, bool, float),
                           const QString& pair, const gfx::Rect& rect, double x) {
    const double u = m_unitX;
    if (pair != u"12") {
        member(*m_target, rect, m_whiteFont, m_highlight, font());
        return;
    }
    // Two digits over one squeeze each to half a digit's width. The line and the
    // denominator keep their place; the numerator takes the free margin on its left at a
    // row's start and is drawn lower rather than narrower, sitting on the line.
    constexpr double kNumeratorBottom = 0.45625;  // of the frame, as the kit places it
    constexpr double kLineTop = 0.50625;
    constexpr double kDigitWidth = 0.95833;  // a lone digit's share of the frame's width
    constexpr double kDigit2Width = 0.5625;  // the "2" of "12"
    constexpr double kLeastAspect = 0.85;    // of a digit's own width for its height
    const bool rowStart = std::abs(x - m_leftEdge) < 0.01 * u;
    const double margin = rowStart ? std::max(0.0, rect.x - (m_drawn.x + 0.5 * u)) : 0.0;
    const double extra = std::min(margin, rect.width / 2);
    const double squeeze = kDigit2Width * (rect.width + extra) / (kDigitWidth * rect.width);
    const double tall = kNumeratorBottom * rect.height * std::min(1.0, squeeze / kLeastAspect);
    const double bottom = rect.y + kNumeratorBottom * rect.height;
    const gfx::Rect numerator{rect.x - extra, bottom - tall, rect.width + extra,
                              tall / kNumeratorBottom};
    const double split = rect.y + (kNumeratorBottom + kLineTop) / 2 * rect.height;
    m_target->save();
    m_target->clipToRect({rect.x, split, rect.width, rect.height});  // the kit's "8" overhangs
    member(*m_target, rect, m_whiteFont, m_highlight, font());
    m_target->restore();
    m_target->save();
    m_target->clipToRect({numerator.x, numerator.y, numerator.width, split - numerator.y});
    member(*m_target, numerator, m_whiteFont, m_highlight, font());
    m_target->restore();
}

std::optional<double> SongCanvas::meterLeftAt(double x, double y) const {
    const double near = 0.01 * m_unitX;
    for (const gfx::Point& meter : m_meters) {
        if (std::abs(meter.x - x) < near && std::abs(meter.y - y) < near) {
            return x - (kMeterRightGap + timeSignatureWidth(isUsingChordDiagramFont())) * m_unitX;
        }
    }
    return std::nullopt;
}

std::optional<double> SongCanvas::notationLeftAt(double x, double y) const {
    // A meter gives way to what stands before it down to half its width (timeSignature).
    std::optional<double> left;
    if (meterLeftAt(x, y)) {
        left = x -
               (kMeterRightGap + kMeterLeastShare * timeSignatureWidth(isUsingChordDiagramFont())) *
                   m_unitX;
    }
    if (!isUsingChordDiagramFont()) {
        return left;  // an ending stands above the row, over the chord names
    }
    const double near = 0.01 * m_unitX;
    const auto take = [&](double from) { left = left ? std::min(*left, from) : from; };
    for (const gfx::Point& ending : m_endings) {
        if (std::abs(ending.x - x) < near && std::abs(ending.y - y) < near) {
            take(endingRect(x, y).x);
        }
    }
    // A rehearsal mark over diagrams stands as high as the chord names, in front of its
    // bar line.
    for (std::size_t i = 0; i < m_rehearsalMarkCursors.size(); ++i) {
        const gfx::Point at = m_rehearsalMarkCursors[i];
        if (std::abs(at.x - x) < near && std::abs(at.y - y) < near) {
            take(m_rehearsalMarkRects[i].x);
        }
    }
    return left;
}

void SongCanvas::noteRowInk(double right, double y) {
    if (m_rowInk && std::abs(m_rowInk->y - y) < 0.01 * m_unitX) {
        m_rowInk->right = std::max(m_rowInk->right, right);
    } else {
        m_rowInk = RowInk{y, right};
    }
}

void SongCanvas::sizeMark(QChar token, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    if (!m_editMode) {
        return;
    }
    const double u = m_unitX;
    const double v = m_unitY;
    const gfx::Rect rect{x + 1.2 * u, y - 5 * v, 8.461538 * u, 10 * v};
    if (token == u's') {
        Kit::drawSizeSmall(*m_target, rect);
    } else {
        Kit::drawSizeNormal(*m_target, rect);
    }
}

void SongCanvas::drawVerticalSpaceMark(int run, float x, float y) {
    if (!m_editMode || run < 1 || run > 3) {
        return;
    }
    const double u = m_unitX;
    const double v = m_unitY;
    gfx::Rect rect{x - 5 * u, y - (15 + 5 * run) * v, 10 * u, 25.428571 * v};
    const auto drawInto = [run](gfx::Canvas& c, const gfx::Rect& r) {
        if (run == 1) {
            Kit::drawVerticalSpace1(c, r);
        } else if (run == 2) {
            Kit::drawVerticalSpace2(c, r);
        } else {
            Kit::drawVerticalSpace3(c, r);
        }
    };
    // The arrows stand in the room the run opens over the row, clear of what opens the
    // row: raised over its marks and signs, or, where that would reach the row above,
    // moved right past them.
    const std::vector<gfx::Rect> ink = inkBoxes([&](gfx::Canvas& c) { drawInto(c, rect); });
    if (!ink.empty()) {
        gfx::Rect box = ink.front();
        for (const gfx::Rect& r : ink) {
            const double x0 = std::min(box.x, r.x);
            const double y0 = std::min(box.y, r.y);
            box = {x0, y0, std::max(box.maxX(), r.maxX()) - x0,
                   std::max(box.maxY(), r.maxY()) - y0};
        }
        const double clear = kInkClearance * u;
        std::vector<gfx::Rect> around = m_marksAboveRows;
        const double near = 0.01 * u;
        // The lines of the row and, in mid-row, those before the run on its upper part.
        const double upper = y - kVerticalSpaceHeight * run * v;
        for (const BarLineAt& line : m_barLines) {
            if (std::abs(line.y - y) < near || std::abs(line.y - upper) < near) {
                const bool repeat =
                    line.kind == BarLineKind::RepeatOpen || line.kind == BarLineKind::RepeatClose;
                around.push_back(repeat
                                     ? gfx::Rect{line.x - 5 * u, line.y - 3.5 * v, 11 * u, 40 * v}
                                     : gfx::Rect{line.x - u, line.y, 4 * u, 33 * v});
            }
        }
        const auto meets = [&](const gfx::Rect& b, const gfx::Rect& r) {
            return b.x < r.maxX() + clear && r.x - clear < b.maxX() && b.y < r.maxY() + clear &&
                   r.y - clear < b.maxY();
        };
        double top = box.maxY();
        for (const gfx::Rect& r : around) {
            if (meets({box.x, box.y, box.width, 1e9}, r) && r.y < top + clear) {
                top = std::min(top, r.y - clear);
            }
        }
        const double lift = box.maxY() - top;
        // The row above ends its bar lines 15.3 units and the run's room over this row.
        const double above = y - (model::ChartLayoutGrid::kRowPitch + kVerticalSpaceHeight * run -
                                  model::ChartLayoutGrid::kBarLineHeight) *
                                     v;
        if (lift > 0 && box.y - lift >= above + clear) {
            rect.y -= lift;
        } else if (lift > 0) {
            double right = box.maxX();
            for (const gfx::Rect& r : around) {
                if (meets(box, r)) {
                    right = std::max(right, r.maxX() + clear + box.width);
                }
            }
            rect.x += right - box.maxX();
        }
    }
    drawInto(*m_target, rect);
}

void SongCanvas::endSymbol(double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    if (m_editMode) {
        const double u = m_unitX;
        const double v = m_unitY;
        Kit::drawEndSymbol(*m_target, {x + 4 * u, y + 33 * v, 25.384615 * u, 9.285714 * v});
    }
}

}  // namespace chart
