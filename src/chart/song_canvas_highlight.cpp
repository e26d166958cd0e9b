// The playback highlight, the bar-line hook, the chorus label and the editor's
// selection-only pass.
#include "chart/song_canvas.h"

#include "chart/chart_spacing.h"

#include "glyphs/glyph_kit.h"

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

using Kit = glyphs::ZuzaDazazIzi;

constexpr int kSelectionRows = 12;
constexpr int kRowCells = 16;

}  // namespace

void SongCanvas::positionMarker(double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    if (m_showPlaybackLocation || m_selectionMode) {
        m_positionMarkerPoint = gfx::Point{x, y};
        m_markedRows = {y};
    }
    const double v = m_unitY;
    willDrawPositionMarker({x, y - 10 * v, 10, 53 * v}, m_drawn);
}

void SongCanvas::rowWrapped(double yPoints) {
    const float y = static_cast<float>(yPoints);
    if (m_positionMarkerPoint) {
        m_markedRows.append(y);
    }
    // A bar line beyond the row's end closed the row: whatever its kind, the next row's
    // first bar starts at the row's start, not at that line's x on the row before ("|"
    // is met again there; "]", "}", "Z" and a line before a vertical space are not).
    if (m_previousBarPointX > m_rightEdge) {
        m_previousBarPointX = m_leftEdge;
    }
}

void SongCanvas::verticalSpace(int run, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    // The rest of the row moved down; a box still open on it follows.
    if (m_positionMarkerPoint && !m_markedRows.isEmpty()) {
        m_markedRows.last() = y;
    }
    drawVerticalSpaceMark(run, x, y);
}

void SongCanvas::barLineHook(BarLineKind kind, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    if (m_positionMarkerPoint) {
        drawHighlight(x, y);
    }
    // A new bar: a repeated chord inside it no longer counts.
    m_previousChord.clear();
    m_isFirstPositionInBar = true;
    shiftMeasureChordCount();
    if (m_chordFont == 3) {
        drawQueuedPianoChords(x, y, kind);
    }
}

void SongCanvas::drawHighlight(float barX, float barY) {
    const gfx::Point marker = *m_positionMarkerPoint;
    m_positionMarkerPoint.reset();
    if (m_isPrinting || marker.x <= 0 || marker.y <= 0) {
        return;
    }
    const double u = m_unitX;
    const double h = model::ChartLayoutGrid::kBarLineHeight * m_unitY;
    const double rowEnd = m_rightEdge + 16 * u;
    // A bar that ran over the end of its row is boxed on every row it covers, so the box
    // never lies over the bars that open the next row.
    QList<gfx::Rect> parts;
    if (m_markedRows.size() <= 1) {
        parts.append({marker.x, barY, std::max(0.0, barX - marker.x), h});
    } else {
        parts.append({marker.x, m_markedRows.first(), std::max(0.0, rowEnd - marker.x), h});
        for (qsizetype i = 1; i + 1 < m_markedRows.size(); ++i) {
            parts.append({m_leftEdge, m_markedRows.at(i), rowEnd - m_leftEdge, h});
        }
        if (barX > m_leftEdge) {
            parts.append({m_leftEdge, barY, barX - m_leftEdge, h});
        }
    }
    gfx::Canvas& canvas = *m_target;
    canvas.save();
    canvas.setBlendMode(m_whiteFont ? gfx::BlendMode::Lighten : gfx::BlendMode::Darken);
    for (const gfx::Rect& part : parts) {
        Kit::drawMeasureHighlight(canvas, part, m_positionMarkerColor);
    }
    canvas.restore();
    if (m_selectionMode) {
        for (const gfx::Rect& part : parts) {
            addSelectionCircles(part);
        }
    }
    m_markedRows.clear();
}

void SongCanvas::shiftMeasureChordCount() {
    if (m_currentBarChordsCount != 0) {
        m_prePreviousBarChordsCount = m_previousBarChordsCount;
        m_previousBarChordsCount = m_currentBarChordsCount;
        m_currentBarChordsCount = 0;
    }
}

void SongCanvas::drawQueuedPianoChords(float barX, float barY, BarLineKind closing) {
    if (m_previousBarPointX != 0) {
        float width = barX - m_previousBarPointX;
        const bool rowEnd = width < 0;
        if (rowEnd) {
            width = static_cast<float>(m_rightEdge - m_previousBarPointX + 16 * m_unitX);
        }
        // A repeat's closing sign reaches five units back into the bar: the keyboards
        // end before its dots.
        if (closing == BarLineKind::RepeatClose) {
            width -= static_cast<float>(kRepeatCloseReach * m_unitX);
        }
        // The keyboards end clear of the bar line that closes the bar, of a meter standing
        // in front of it and of a sign after the chords, and start after a sign in front
        // of them; a narrower bar width draws them narrower.
        float from = m_previousBarPointX;
        if (!rowEnd) {
            const double u = m_unitX;
            double end = closing == BarLineKind::Single        ? barX - kInkClearance * u
                         : closing == BarLineKind::RepeatClose ? barX - kRepeatCloseReach * u
                                                               : barX - (1 + kInkClearance) * u;
            if (const std::optional<double> meter = meterLeftAt(barX, barY)) {
                end = std::min(end, *meter - kInkClearance * u);
            }
            end = std::min(end, m_pianoEnd.value_or(end));
            // The keyboard starts two units into its bar.
            const auto start = static_cast<float>(m_pianoStart.value_or(0) - 2 * u);
            if (start > from) {
                width = std::max(0.0f, width - (start - from));
                from = start;
            }
            if (pianoKeyboardRight(from, width) > end) {
                float fits = 0;
                for (int pass = 0; pass < 24; ++pass) {
                    const float tried = (fits + width) / 2;
                    (pianoKeyboardRight(from, tried) > end ? width : fits) = tried;
                }
                width = fits;
            }
        }
        const QStringList queue = m_pianoChordCodes;
        const int count = static_cast<int>(queue.size());
        const QStringList codes = m_codes ? *m_codes : QStringList();
        for (int i = 0; i < count; ++i) {
            const QStringList fields = queue.at(i).split(QStringLiteral("***"));
            if (fields.size() != 3) {
                continue;
            }
            drawPianoChord(fields.at(1).toInt(), from, fields.at(2).toFloat(), width, count, i,
                           m_twoHandsChord, codes);
            reportPart(DrawnPart::Diagram);
        }
        m_pianoChordCodes.clear();
    }
    m_previousBarPointX = barX;
    m_pianoStart.reset();
    m_pianoEnd.reset();
}

gfx::Font SongCanvas::chorusLabelFont() const {
    // A squeezed chart's rows stand closer: the label, pinned where a turned page shows
    // the room over a row's bar lines, shrinks with them as the header's type does, or
    // it would cover the top of the row's last bar line.
    gfx::Font font = m_symbolStyle.font;
    if (m_unitX > 0 && m_unitY < m_unitX) {
        font.sizePt *= m_unitY / m_unitX;
    }
    return font;
}

std::optional<gfx::Rect> SongCanvas::chorusLabelBox(const gfx::Rect& rect) const {
    if (m_chorusText.isEmpty() || m_isPrinting || m_target == nullptr) {
        return std::nullopt;
    }
    const double u = m_unitX;
    const gfx::TextMetrics metrics = m_target->measureText(m_chorusText, chorusLabelFont());
    return gfx::Rect{rect.x + rect.width - metrics.width - 2 * u, rect.y, metrics.width + 2 * u,
                     0.8 * metrics.height()};
}

void SongCanvas::drawChorusLabel(const gfx::Rect& rect) {
    const std::optional<gfx::Rect> room = chorusLabelBox(rect);
    if (!room) {
        return;
    }
    const double u = m_unitX;
    gfx::Canvas& canvas = *m_target;
    gfx::Rect box = *room;
    box.y += m_chorusLabelTop;
    Kit::drawMeasureHighlight(canvas, box, Kit::chorusTextBackgroundColor());
    canvas.setFillColor(Kit::mainTintColor());
    canvas.drawText(m_chorusText, {box.x + u, box.y - 2 * std::min(u, double(m_unitY))},
                    chorusLabelFont());
}

void SongCanvas::checkIfChordCodesHaveBeenGenerated() {
    if (!m_chordCodeStore) {
        return;
    }
    const ChordCodeKey key =
        ChordCodeKey::of(m_song, m_chordFont, m_twoHandsChord, m_transposition);
    if (!m_chordCodeStore->codesFor(key)->isEmpty()) {
        return;
    }
    m_chordCodeStore->request(key, m_redraw);
}

void SongCanvas::prepareChordCodes() {
    readSettings();
    if (!m_chordCodeStore || !isUsingChordDiagramFont()) {
        return;
    }
    const ChordCodeKey key =
        ChordCodeKey::of(m_song, m_chordFont, m_twoHandsChord, m_transposition);
    if (m_chordCodeStore->codesFor(key)->isEmpty()) {
        m_chordCodeStore->generateNow(key);
    }
}

void SongCanvas::drawEditorSelection(const gfx::Rect& rect) {
    Cell first = m_selectionStart;
    Cell last = m_selectionEnd;
    if (last.row < first.row || (last.row == first.row && last.column < first.column)) {
        std::swap(first, last);
    }
    const double u = m_unitX;
    const double v = m_unitY;
    const QList<int> spaces = editorSpaceYarray();
    for (int r = 1; r <= kSelectionRows; ++r) {
        for (int c = 1; c <= kRowCells; ++c) {
            const bool selected =
                (r > first.row && r < last.row) ||
                (r == first.row && r != last.row && c >= first.column) ||
                (r == last.row && r != first.row && c <= last.column) ||
                (r == first.row && r == last.row && c >= first.column && c <= last.column);
            if (!selected) {
                continue;
            }
            double offset = 0;
            for (const int e : spaces) {
                if (kRowCells * (r - 1) + c >= e) {
                    offset = std::trunc(offset + 20 * v);
                }
            }
            Kit::drawMeasureHighlight(
                *m_target,
                {rect.x + (19 * c - 7) * u, rect.y + (48.3 * r - 14) * v + offset, 20 * u, 40 * v},
                Kit::mainTintColor());
        }
    }
}

}  // namespace chart
