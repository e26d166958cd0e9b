#include "chart/song_canvas.h"

#include "chart/chart_spacing.h"
#include "chart/glyph_fit.h"
#include "chords/chord_codes.h"
#include "foundation/log.h"
#include "glyphs/chord_symbols.h"
#include "glyphs/glyph_kit.h"
#include "model/catalogues.h"
#include "model/chord_spelling.h"
#include "model/keys.h"

#include <algorithm>
#include <array>
#include <limits>

namespace chart {
namespace {

using Kit = glyphs::ZuzaDazazIzi;
enum class Group { Glyph, Diagram, None };

Group groupOf(int mode) {
    switch (mode) {
        case 0:
        case 4:
        case 6:
            return Group::Glyph;
        case 2:
        case 3:
        case 7:
            return Group::Diagram;
        default:
            return Group::None;
    }
}

// Where an alternate stands beside its main chord: its root's top level with the main
// root's, a clear gap after the main chord's ink ending at `mainRight`.
// Over diagrams, the room a bass and its slash take after a quality drawn as text.
constexpr double kTextBassX = 16;

// The heights of a main chord's and an alternate's root frames, in vertical units.
constexpr double kMainRootHeight = 28;
constexpr double kAlternateRootHeight = 16.153846153846153;
// The least scale an alternate is drawn at, beside or above its main chord.
constexpr double kLeastAlternateScale = 0.5;

gfx::Point besideMainChord(double mainRight, double mainY, double u, double v) {
    return {mainRight + kInkClearance * u + 2 * u - 4 * u, mainY + 15 * v};
}

}  // namespace

QString SongCanvas::shownNote(const QString& note, bool bass) const {
    if (m_chordFont == 4 && note != QStringLiteral("W")) {
        const int degree = normalizedTranspositionOf(
            model::integerValueOfNoteName(note, m_song.keySignature) - m_keyValue);
        const QStringList& degrees = model::isMinorKey(m_song.keySignature)
                                         ? model::minorNumberNotationArray()
                                         : model::majorNumberNotationArray();
        return degree < degrees.size() ? degrees.at(degree) : note;
    }
    if (m_transposition == 0 || m_editMode || note == QStringLiteral("W")) {
        return note;
    }
    const int degree = normalizedTranspositionOf(
        model::integerValueOfNoteName(note, m_song.keySignature) - m_keyValue);
    const QStringList& row = model::transpositionRow(bass ? m_displayKey + u'i' : m_displayKey);
    return degree < row.size() ? row.at(degree) : note;
}

void SongCanvas::chord(const ChordToken& chord, double xPoints, double yPoints) {
    const auto x = static_cast<float>(xPoints);
    const auto y = static_cast<float>(yPoints);
    m_isFirstPositionInBar = false;
    const QString root = shownNote(chord.root, false);
    const bool glyph = groupOf(m_chordFont) == Group::Glyph;
    if (chord.alternate && glyph) {
        std::optional<AlternatePlace> place =
            m_besideRefused ? std::nullopt : alternateBeside(chord, x, y);
        if (!place) {
            place = alternateAbove(chord, root, x, y);
        }
        const auto placed = [&](gfx::Canvas& c) {
            c.save();
            c.translate(place->anchor.x, place->anchor.y + place->dy);
            c.scale(static_cast<float>(place->scale), static_cast<float>(place->scale));
            c.translate(-place->anchor.x, -place->anchor.y);
        };
        const auto atX = static_cast<float>(place->at.x);
        const auto atY = static_cast<float>(place->at.y);
        gfx::Canvas* const target = m_target;
        const std::vector<gfx::Rect> ink = inkBoxes([&](gfx::Canvas& c) {
            m_target = &c;
            placed(c);
            drawChordGlyphs(chord, root, atX, atY, chord.small);
            c.restore();
        });
        m_target = target;
        m_chordInk.insert(m_chordInk.end(), ink.begin(), ink.end());
        for (const gfx::Rect& r : ink) {
            noteRowInk(r.maxX(), y);
        }
        placed(*m_target);
        drawChord(chord, root, atX, atY);
        m_target->restore();
        return;
    }
    // An alternate that cannot stand above (a bass of the row above, a raised accidental)
    // takes the end of the room beside: the main chord is fitted to what it leaves.
    const std::optional<double> ownRoom = m_chordRight;
    const std::optional<double> leftRoom =
        chord.alternate ? std::nullopt : roomLeftForAlternate(chord, root, x, y);
    if (!chord.alternate) {
        m_besideRefused = !leftRoom;
    }
    if (leftRoom) {
        m_chordRight = leftRoom;
    }
    drawChord(chord, root, x, y);
    m_chordRight = ownRoom;
    if (!chord.alternate && m_mainChord && groupOf(m_chordFont) != Group::None) {
        const std::vector<gfx::Rect> ink = mainChordInk();
        for (const gfx::Rect& r : ink) {
            noteRowInk(r.maxX(), y);
        }
        if (glyph) {
            m_chordInk.insert(m_chordInk.end(), ink.begin(), ink.end());
        }
    }
}

std::vector<gfx::Rect> SongCanvas::mainChordInk() {
    const MainChord& main = *m_mainChord;
    gfx::Canvas* const target = m_target;
    const std::optional<double> room = m_chordRight;
    std::vector<gfx::Rect> ink = inkBoxes([&](gfx::Canvas& c) {
        m_target = &c;
        m_chordRight = main.room;
        if (main.scale < 1) {
            const double ax = rootLeft(main.x);
            const double ay = main.y + 13 * m_unitY;
            c.translate(ax, ay);
            c.scale(static_cast<float>(main.scale), static_cast<float>(main.scale));
            c.translate(-ax, -ay);
            m_chordRight.reset();
        }
        drawChordGlyphs(main.chord, main.root, main.x, main.y, main.narrow);
    });
    m_target = target;
    m_chordRight = room;
    return ink;
}

double SongCanvas::mainRootHeight() const {
    return m_mainChord ? kMainRootHeight * m_unitY * m_mainChord->scale : kMainRootHeight * m_unitY;
}

SongCanvas::AlternatePlace SongCanvas::alternateAbove(const ChordToken& alternate,
                                                      const QString& root, float x, float y) {
    const double u = m_unitX;
    const double v = m_unitY;
    const AlternatePlace own{{x, y}, 1, {x + 4 * u, y}, 0};
    gfx::Canvas* const target = m_target;
    const std::vector<gfx::Rect> ink = inkBoxes([&](gfx::Canvas& c) {
        m_target = &c;
        drawChordGlyphs(alternate, root, x, y, alternate.small);
    });
    m_target = target;
    if (ink.empty()) {
        return own;
    }
    const double clear = kInkClearance * u;
    // Right of the bar line or the room before the cell, up to the end of the cell's room.
    const double left = x + u + clear;
    const double right = m_chordRight.value_or(std::numeric_limits<double>::infinity());
    const gfx::Rect region{x - 20 * u, y - 60 * v, right - x + 40 * u, 100 * v};
    std::vector<gfx::Rect> near;
    for (const std::vector<gfx::Rect>* list : {&m_chordInk, &m_marksAboveRows}) {
        for (const gfx::Rect& r : *list) {
            if (!r.intersected(region).isEmpty()) {
                near.push_back(
                    {r.x - clear, r.y - clear, r.width + 2 * clear, r.height + 2 * clear});
            }
        }
    }
    const auto isClear = [&](double scale, double dx, double dy) {
        for (const gfx::Rect& b : ink) {
            const gfx::Rect r{own.anchor.x + dx + scale * (b.x - own.anchor.x),
                              own.anchor.y + dy + scale * (b.y - own.anchor.y), scale * b.width,
                              scale * b.height};
            if (r.x < left || r.x + r.width > right) {
                return false;
            }
            for (const gfx::Rect& o : near) {
                if (r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                    o.y < r.y + r.height) {
                    return false;
                }
            }
        }
        return true;
    };
    // Never taller than the main chord's root: an alternate is the smaller of the two.
    const double tallest = std::min(1.0, mainRootHeight() / (kAlternateRootHeight * v));
    // Above its chord the room is the band under the row above: smaller than beside.
    constexpr double kLeastScaleAbove = 0.35;
    constexpr double kScaleStep = 0.05;
    constexpr double kShiftStep = 0.5;  // units, up, down and sideways
    constexpr int kShifts = 20;         // up to ten units up or down
    constexpr int kSideShifts = 6;      // up to three units left or right
    for (double scale = tallest; scale >= kLeastScaleAbove - 1e-9; scale -= kScaleStep) {
        for (int k = 0; k <= kShifts; ++k) {
            const double dy = ((k % 2 == 1) ? 1 : -1) * ((k + 1) / 2) * kShiftStep * v;
            for (int j = 0; j <= kSideShifts; ++j) {
                const double dx = ((j % 2 == 1) ? -1 : 1) * ((j + 1) / 2) * kShiftStep * u;
                if (isClear(scale, dx, dy)) {
                    return {
                        {own.at.x + dx, own.at.y}, scale, {own.anchor.x + dx, own.anchor.y}, dy};
                }
            }
        }
    }
    // Nothing is clear: the smallest form at its own place.
    return {own.at, kLeastScaleAbove, own.anchor, 0};
}

void SongCanvas::drawChord(const ChordToken& chord, const QString& root, float x, float y) {
    const bool crowded = !chord.small && !chord.alternate && isCrowded(chord, root, x, y, false);
    const bool narrow = chord.small || crowded;
    // The small form scales as a whole to its room rather than narrowing its last glyph.
    const double scale = crowded ? crowdedScale(chord, root, x, y) : 1.0;
    const std::optional<double> room = m_chordRight;
    if (!chord.alternate) {
        m_mainChord = MainChord{chord, root, x, y, narrow, scale, room};
    }
    if (scale < 1) {
        // About the root's left middle: the chord keeps its line (over diagrams, the
        // names' line above them).
        const bool diagram = groupOf(m_chordFont) == Group::Diagram;
        const double ax = rootLeft(x);
        const double ay = y + (diagram ? -8 : 13) * m_unitY;
        m_target->save();
        m_target->translate(ax, ay);
        m_target->scale(static_cast<float>(scale), static_cast<float>(scale));
        m_target->translate(-ax, -ay);
        m_chordRight.reset();
    }
    drawChordGlyphs(chord, root, x, y, narrow);
    if (scale < 1) {
        m_target->restore();
        m_chordRight = room;
    }
    if (!chord.qualityPresent) {
        return;
    }
    if (!chord.complete) {
        return;
    }
    if (!chord.alternate) {
        // The chord as the band reads it: an invisible root takes the root, and without a
        // quality of its own the quality, of the chord before it. One repeated inside its
        // bar takes no code of its own.
        const bool invisible = chord.root == QStringLiteral("W");
        if (!invisible) {
            m_lastMainChord.root = chord.root;
        }
        if (!invisible || !chord.quality.isEmpty()) {
            m_lastMainChord.quality = chord.quality;
        }
        m_lastMainChord.inversion = chord.bass;
        const QString name =
            m_lastMainChord.root + u'|' + m_lastMainChord.quality + u'|' + chord.bass;
        if (name == m_previousChord) {
            m_chordCodeCursor = std::max(0, m_chordCodeCursor - 1);
        } else {
            ++m_currentBarChordsCount;  // the codes the bar takes, for a repeat sign after it
        }
        m_previousChord = name;
        diagramStep(chord, x, y);
    }
}

void SongCanvas::drawChordGlyphs(const ChordToken& chord, const QString& root, float x, float y,
                                 bool narrow) {
    drawRoot(root, x, y, narrow, chord.alternate);
    reportPart(DrawnPart::Root);
    if (!chord.qualityPresent) {
        return;
    }
    // A quality as musicians spell it ("m7b5", "maj7") is drawn as the chart's own.
    const QString quality =
        chord.custom ? chord.quality : model::chartQualityOf(chord.quality).value_or(chord.quality);
    const std::optional<double> textRight =
        drawQuality(quality, x, y, narrow, chord.alternate, chord.custom, !chord.bass.isEmpty());
    reportPart(DrawnPart::Quality);
    if (!chord.bass.isEmpty()) {
        drawInversion(shownNote(chord.bass, true), x, y, narrow, chord.alternate, quality.size(),
                      textRight);
        reportPart(DrawnPart::Bass);
    }
}

std::optional<double> SongCanvas::unfittedInkWidth(const ChordToken& chord, const QString& root,
                                                   float x, float y, bool narrow) {
    const std::optional<double> room = m_chordRight;
    m_chordRight.reset();
    const std::optional<double> ink = chordInkRight(chord, root, x, y, narrow);
    m_chordRight = room;
    if (!ink) {
        return std::nullopt;
    }
    return *ink - rootLeft(x);
}

std::optional<double> SongCanvas::chordInkRight(const ChordToken& chord, const QString& root,
                                                float x, float y, bool narrow) {
    gfx::Canvas* const target = m_target;
    const auto ink = inkRight([&](gfx::Canvas& c) {
        m_target = &c;
        drawChordGlyphs(chord, root, x, y, narrow);
    });
    m_target = target;
    return ink;
}

bool SongCanvas::alternateMeetsAbove(const ChordToken& alternate, const QString& root,
                                     const QString& mainRoot, float x, float y) {
    const double u = m_unitX;
    const double v = m_unitY;
    const double clear = kInkClearance * u;
    // The main root's accidental rises into what the alternate writes right of its root.
    if (mainRoot.size() > 1 && (alternate.qualityPresent || !alternate.bass.isEmpty())) {
        return true;
    }
    if (m_slashBasses.empty()) {
        return false;
    }
    // Above: from the root's top to the bass's bottom, as wide as it is drawn.
    const std::optional<double> right = chordInkRight(alternate, root, x, y, false);
    if (!right) {
        return false;
    }
    const gfx::Rect above{x + 4 * u - clear, y - 16 * v - clear, *right - x - 4 * u + 2 * clear,
                          23.5 * v + 2 * clear};
    return std::any_of(m_slashBasses.begin(), m_slashBasses.end(),
                       [&](const gfx::Rect& bass) { return !bass.intersected(above).isEmpty(); });
}

std::optional<double> SongCanvas::roomLeftForAlternate(const ChordToken& main, const QString& root,
                                                       float x, float y) {
    if (groupOf(m_chordFont) != Group::Glyph || !m_chordRight || m_alternatesAhead.empty()) {
        return std::nullopt;
    }
    const ChordToken& alternate = m_alternatesAhead.front();
    const QString alternateRoot = shownNote(alternate.root, false);
    if (!alternateMeetsAbove(alternate, alternateRoot, root, x, y)) {
        return std::nullopt;
    }
    // How far the alternate reaches right of the point it is drawn at.
    const gfx::Point at = besideMainChord(0, 0, m_unitX, m_unitY);
    const std::optional<double> right = chordInkRight(
        alternate, alternateRoot, static_cast<float>(at.x), static_cast<float>(at.y), false);
    const auto used = unfittedInkWidth(main, root, x, y, false);
    if (!right || !used) {
        return std::nullopt;
    }
    const double room = *m_chordRight - *right;
    if (room - rootLeft(x) >= *used) {
        return std::min(*m_chordRight, room);
    }
    // Too little for both at their size: they share the room by their widths, and the
    // alternate is drawn smaller beside (alternateBeside).
    const double gap = at.x + 4 * m_unitX;
    const double width = *right - gap;
    const double shared = *m_chordRight - rootLeft(x) - gap;
    // Both drawn at the share's scale: under the least an alternate reads at, the main
    // chord keeps its room and the alternate stands above it.
    if (width <= 0 || shared <= 0 || shared / (*used + width) < kLeastAlternateScale) {
        return std::nullopt;
    }
    return rootLeft(x) + shared * *used / (*used + width);
}

std::optional<double> SongCanvas::mainChordInkRight() {
    const MainChord& main = *m_mainChord;
    if (main.scale < 1) {
        const auto used = unfittedInkWidth(main.chord, main.root, main.x, main.y, main.narrow);
        if (!used) {
            return std::nullopt;
        }
        return rootLeft(main.x) + main.scale * *used;
    }
    const std::optional<double> room = m_chordRight;
    m_chordRight = main.room;
    const std::optional<double> right =
        chordInkRight(main.chord, main.root, main.x, main.y, main.narrow);
    m_chordRight = room;
    return right;
}

std::optional<SongCanvas::AlternatePlace> SongCanvas::alternateBeside(const ChordToken& alternate,
                                                                      float x, float y) {
    if (groupOf(m_chordFont) != Group::Glyph || !m_mainChord || !m_chordRight) {
        return std::nullopt;
    }
    const QString root = shownNote(alternate.root, false);
    if (!alternateMeetsAbove(alternate, root, m_mainChord->root, x, y)) {
        return std::nullopt;
    }
    const std::optional<double> mainRight = mainChordInkRight();
    if (!mainRight) {
        return std::nullopt;
    }
    const MainChord& main = *m_mainChord;
    const gfx::Point beside = besideMainChord(*mainRight, main.y, m_unitX, m_unitY);
    const std::optional<double> right = chordInkRight(alternate, root, static_cast<float>(beside.x),
                                                      static_cast<float>(beside.y), false);
    if (!right) {
        return std::nullopt;
    }
    // About its root's top left: its top stays level with the main root's.
    const gfx::Point anchor{beside.x + 4 * m_unitX, beside.y - 16 * m_unitY};
    const double tallest = std::min(1.0, mainRootHeight() / (kAlternateRootHeight * m_unitY));
    if (*right <= *m_chordRight + 1e-6) {
        return AlternatePlace{beside, tallest, anchor};
    }
    // Smaller, from its root's left, down to a size that still reads.
    const double left = beside.x + 4 * m_unitX;
    const double scale = std::min(tallest, (*m_chordRight - left) / (*right - left));
    if (scale < kLeastAlternateScale) {
        return std::nullopt;
    }
    return AlternatePlace{beside, scale, anchor};
}

bool SongCanvas::isCrowded(const ChordToken& chord, const QString& root, float x, float y,
                           bool narrow) {
    if (!m_chordRight || !chord.qualityPresent) {
        return false;
    }
    // Fitting narrows the glyphs that run out of the room, the quality first: under half
    // its width a quality no longer reads, and the chart's own small form is drawn instead.
    constexpr double kLeastShare = 0.5;
    const double quality = x + (groupOf(m_chordFont) == Group::Diagram ? 14.5 - (narrow ? 3 : 0)
                                                                       : 16 - (narrow ? 5 : 0)) *
                                   m_unitX;
    const auto used = unfittedInkWidth(chord, root, x, y, narrow);
    if (!used) {
        return false;
    }
    const double inkEnd = rootLeft(x) + *used;
    // Over diagrams fitting would cut the last glyph from its left (a bass to a sliver, or
    // left under the next chord's name): a chord that runs out of its room takes the
    // small form, which scales as a whole.
    if (groupOf(m_chordFont) == Group::Diagram && inkEnd > *m_chordRight) {
        return true;
    }
    return inkEnd > quality && (*m_chordRight - quality) < kLeastShare * (inkEnd - quality);
}

double SongCanvas::crowdedScale(const ChordToken& chord, const QString& root, float x, float y) {
    const auto used = unfittedInkWidth(chord, root, x, y, true);
    const double room = *m_chordRight - rootLeft(x);
    if (!used || *used <= 0 || room >= *used) {
        return 1.0;
    }
    return std::max(0.1, room / *used);
}

double SongCanvas::rootLeft(float x) const {
    return x + (groupOf(m_chordFont) == Group::Diagram ? kDiagramRootX : kFirstInkX) * m_unitX;
}

void SongCanvas::diagramStep(const ChordToken& chord, float x, float y) {
    if (!isUsingChordDiagramFont() || !m_codes || m_codes->isEmpty()) {
        return;
    }
    const QStringList& codes = *m_codes;
    const int n = m_chordCodeCursor;
    if (n < 0 || n >= codes.size()) {
        return;
    }
    // A chord with no diagram takes its code and gets none.
    if (chords::isBlankChordCode(codes.at(n))) {
        m_chordCodeCursor = n + 1;
        return;
    }
    // A full-size diagram is wider than its cell: with the next chord or a bar line
    // close after it, it would run into the next diagram or across the line, and the
    // chart's small diagram is drawn instead.
    const bool ukulele = m_chordFont == 7;
    const bool narrow =
        chord.small || (m_chordRight && guitarLikeRight(x, false, ukulele) > *m_chordRight);
    // Where even the small diagram runs past its room (a meter standing in front of the
    // next bar line takes most of a last cell), it is drawn smaller from its top left.
    double scale = 1;
    if (m_chordFont != 3 && m_chordRight) {
        const double right = guitarLikeRight(x, narrow, ukulele);
        if (right > *m_chordRight && right > x) {
            constexpr double kLeastDiagramScale = 0.3;
            scale = std::max(kLeastDiagramScale, (*m_chordRight - x) / (right - x));
        }
    }
    if (scale < 1) {
        const double ay = y + (narrow ? 10 : 7) * m_unitY;
        m_target->save();
        m_target->translate(x, ay);
        m_target->scale(static_cast<float>(scale), static_cast<float>(scale));
        m_target->translate(-x, -ay);
    }
    switch (m_chordFont) {
        case 7:
            drawUkuleleChord(n, x, y, narrow, codes);
            break;
        case 2:
            drawGuitarChord(n, x, y, narrow, codes);
            break;
        default:
            m_pianoChordCodes.append(codes.at(n) +
                                     QStringLiteral("***%1***%2").arg(n).arg(double(y), 0, 'f', 6));
            break;
    }
    if (scale < 1) {
        m_target->restore();
    }
    if (m_chordFont != 3) {
        reportPart(DrawnPart::Diagram);
        noteRowInk(x + scale * (guitarLikeRight(x, narrow, ukulele) - x), y);
    }
    m_chordCodeCursor = n + 1;
}

void SongCanvas::drawRoot(const QString& root, float x, float y, bool narrow, bool alternate) {
    const double u = m_unitX;
    const double v = m_unitY;
    gfx::Rect rect;
    switch (groupOf(m_chordFont)) {
        case Group::Glyph:
            rect = alternate ? gfx::Rect{x + 4 * u, y - 16 * v, 12.307692307692307 * u,
                                         16.153846153846153 * v}
                             : gfx::Rect{x + 2 * u, y - v,
                                         (21.333333333333332 - (narrow ? 8 : 0)) * u, 28 * v};
            break;
        case Group::Diagram:
            if (alternate) {
                return;
            }
            rect = {x + 6 * u, y - 16 * v, (12.307692307692307 - (narrow ? 4 : 0)) * u,
                    16.153846153846153 * v};
            break;
        case Group::None:
            break;
    }
    const auto drawInto = [&](gfx::Canvas& c, const gfx::Rect& r) {
        glyphs::drawChordRootImage(c, m_chordFont, m_whiteFont, r, root, m_editMode);
    };
    drawInto(*m_target, alternate ? rect : fitted(rect, m_chordRight, drawInto));
}

std::optional<double> SongCanvas::drawQuality(const QString& quality, float x, float y, bool narrow,
                                              bool alternate, bool custom, bool bass) {
    const Group group = groupOf(m_chordFont);
    if (quality.isEmpty() || group == Group::None || (group == Group::Diagram && alternate)) {
        return std::nullopt;
    }
    if (custom) {
        return drawQualityText(quality, x, y, narrow, alternate, bass);
    }
    const double u = m_unitX;
    const double v = m_unitY;
    gfx::Rect rect;
    if (group == Group::Diagram) {
        rect = {x + (14.5 - (narrow ? 3 : 0)) * u, y - 9 * v, 13.076923076923077 * u,
                13.076923076923077 * v};
    } else if (alternate) {
        rect = {x + 12.5 * u, y - 9 * v, 13.076923076923077 * u, 13.076923076923077 * v};
    } else {
        rect = {x + (16 - (narrow ? 5 : 0)) * u, y + 13 * v,
                (22.666666666666668 - (narrow ? 6 : 0)) * u, 22.666666666666668 * v};
    }
    // A quality without a glyph ("m7") is still shown, as text.
    const auto drawInto = [&](gfx::Canvas& c, const gfx::Rect& r) {
        return glyphs::drawChordQualityImage(c, quality, m_chordFont, m_whiteFont, r, m_minorM);
    };
    if (!alternate) {
        rect = fitted(rect, m_chordRight, drawInto);
    }
    if (!drawInto(*m_target, rect)) {
        return drawQualityText(quality, x, y, narrow, alternate, bass);
    }
    return std::nullopt;
}

double SongCanvas::drawQualityText(const QString& quality, float x, float y, bool narrow,
                                   bool alternate, bool bass) {
    const double u = m_unitX;
    const double v = m_unitY;
    const double lift = m_chordFont == 6 ? 2 * u : 0;
    gfx::Point point;
    const TextStyle* style = nullptr;
    if (groupOf(m_chordFont) == Group::Diagram) {
        point = {x + (14.5 - (narrow ? 3 : 0)) * u, y - 8 * v};
        style = &m_customAltQualityStyle;
    } else if (alternate) {
        point = {x + 12.5 * u, y - 8 * v - lift};
        style = m_editMode ? &m_customEditedAltQualityStyle : &m_customAltQualityStyle;
    } else {
        point = {x + (16 - (narrow ? 6 : 0)) * u, y + 15 * v - lift};
        style = m_editMode ? &m_customEditedQualityStyle : &m_customQualityStyle;
    }
    gfx::Font font = style->font;
    double width = m_target->measureText(quality, font).width;
    // A text runs into what follows (the next chord, a bar line; over diagrams the bass
    // after it): it is set smaller to end in its room, down to half its size.
    if (!alternate && m_chordRight) {
        constexpr double kLeastTextScale = 0.5;
        const double bassRoom = bass && groupOf(m_chordFont) == Group::Diagram ? kTextBassX * u : 0;
        const double room = *m_chordRight - point.x - bassRoom - kInkClearance * u;
        if (width > room && width > 0) {
            const double scale = std::max(kLeastTextScale, room / width);
            font.sizePt *= scale;
            width *= scale;
        }
    }
    m_target->setFillColor(style->color);
    m_target->drawText(quality, point, font);
    return point.x + width;
}

void SongCanvas::drawInversion(const QString& bass, float x, float y, bool narrow, bool alternate,
                               qsizetype qualityLength, std::optional<double> textRight) {
    const Group group = groupOf(m_chordFont);
    if (group == Group::None || (group == Group::Diagram && alternate)) {
        return;
    }
    const double u = m_unitX;
    const double v = m_unitY;
    gfx::Rect b;
    gfx::Rect s;
    if (group == Group::Diagram) {
        const double k = qualityLength <= 3 ? 5.0 * qualityLength : 15;
        // Raised clear of the marks over its diagram's strings.
        b = {x + (15 + k - (narrow ? 4 : 0)) * u, y - 6 * v, (8 - (narrow ? 1 : 0)) * u, 8.4 * v};
        // After a quality drawn as text, its slash starts where the text ends.
        if (textRight) {
            b.x = std::max(b.x, *textRight + (kTextBassX - b.width / u) * u);
        }
        s = {b.x - 8 * u, b.y, b.width + 5 * u, b.height - 3 * v};
    } else if (alternate) {
        b = {x + 14 * u, y - 3 * v, 8 * u, 10.5 * v};
        s = {b.x - 8 * u, b.y, b.width + 5 * u, b.height - 3 * v};
    } else {
        b = {x + (14 - (narrow ? 6 : 0)) * u, y + 25 * v, (12.8 - (narrow ? 4 : 0)) * u, 16.8 * v};
        s = {b.x - (11 - (narrow ? 3 : 0)) * u, b.y - 2 * v, b.width + 5 * u, b.height - 3 * v};
    }
    const float f = font();
    if (!alternate) {
        // The bass and its slash give way together; the slash keeps its place.
        const gfx::Rect fit = fitted(b, m_chordRight, [&](gfx::Canvas& c, const gfx::Rect& r) {
            glyphs::drawChordAccidentalImage(c, bass, {r.x, r.y + 3 * v, r.width, r.height},
                                             m_whiteFont, f);
            glyphs::drawChordNoteImage(c, bass, r, m_whiteFont, f);
        });
        s.width -= b.width - fit.width;
        b = fit;
    }
    Kit::drawChordRootSlash(*m_target, s, m_whiteFont, f);
    glyphs::drawChordAccidentalImage(*m_target, bass, {b.x, b.y + 3 * v, b.width, b.height},
                                     m_whiteFont, f);
    if (!glyphs::drawChordNoteImage(*m_target, bass, b, m_whiteFont, f)) {
        foundation::log("ERROR!!! Inversion: %@", bass);
    }
}

}  // namespace chart
