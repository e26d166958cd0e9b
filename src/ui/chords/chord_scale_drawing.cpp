/*
 * Draws a chord-scale card: frame and staff, chord symbol, scale name, then the music. The clef,
 * notes, accidentals and ledger lines are first worked out as a list of marks without touching the
 * canvas, and drawing then walks that list. Lengths are multiples of one unit, the card's width
 * divided by 110, so the picture scales with its width. In bass clef the staff and clef sit three
 * units lower, and the ledger line limits shift to match.
 */
#include "ui/chords/chord_scale_drawing.h"

#include "glyphs/chord_symbols.h"
#include "ui/chords/music_glyphs.h"
#include "ui/chords/panel_shapes.h"
#include "ui/chords/staff_notes.h"
#include "ui/kit/icons/icon_paint.h"

#include <cmath>

namespace ui::chords {
namespace {

const gfx::Color& black() {
    static const gfx::Color c = gfx::Color::rgba(0, 0, 0, 1);
    return c;
}
const gfx::Color& white() {
    static const gfx::Color c = gfx::Color::rgba(1, 1, 1, 1);
    return c;
}

struct Card {
    double w, h, u;
    bool bass;
    // Gives the top of a note's glyph, not the centre of its head. Each position rises by 1.485
    // units, about half of the three-unit gap between staff lines.
    double noteTop(int position) const { return 0.5 * h - 1.485 * u * (position + 1); }
    gfx::Font text() const { return boldSystemFont(4.2 * u); }
};

void drawCardAndStaff(gfx::Canvas& canvas, const Card& c) {
    canvas.setFillColor(white());
    canvas.setStrokeColor(black());
    // The frame is inset by a full line width, so the outer half of its stroke still falls inside
    // the card.
    const double line = 0.4 * c.u;
    const gfx::Path card =
        ui::kit::icon::roundedRect({line, line, c.w - 2 * line, c.h - 2 * line}, 1.5 * c.u);
    canvas.fillPath(card);
    gfx::StrokeStyle stroke;
    stroke.width = line;
    stroke.join = gfx::LineJoin::Round;
    canvas.strokePath(card, stroke);

    canvas.setFillColor(black());
    const double lower = c.bass ? 3 * c.u : 0;
    for (int i = 0; i < 5; ++i) {
        canvas.fillRect(
            {0.04 * c.w, 0.5 * c.h - 6 * c.u + 3 * c.u * i + lower, 0.92 * c.w, 0.25 * c.u});
    }
    // The bar between chord and scale is 12 units high, the four gaps from the top staff line to
    // the bottom one.
    canvas.fillRect({33 * c.u, std::floor(0.5 * c.h - 6 * c.u + lower), 0.25 * c.u, 12 * c.u});
}

void drawChordSymbol(gfx::Canvas& canvas, const Card& c, const ChordScaleDrawing& card) {
    const double left = 0.5 * c.w - 6.6 * c.u;
    glyphs::drawChordRootImage(canvas, 0, false,
                               {std::floor(left), std::floor(1.5 * c.u), 6.4 * c.u, 8.4 * c.u},
                               card.chord.root, false);
    const gfx::Rect quality{std::floor(left + 4.2 * c.u), std::floor(5.5 * c.u), 6.8 * c.u,
                            6.8 * c.u};
    // A quality that has a ready image ends here; the rest are written as text. With useMForMinor
    // set, "*-7*" becomes "*m7*" and then "m7".
    if (glyphs::drawChordQualityImage(canvas, card.chord.quality, 0, false, quality,
                                      card.useMForMinor)) {
        return;
    }
    QString written = card.chord.quality;
    if (card.useMForMinor) {
        written.replace(u'-', u'm');
    }
    // The stars of a free quality go, and so does the no-chord mark "n"; an "n" inside
    // a word ("min", "dim") stays.
    written.remove(u'*');
    if (written == QStringLiteral("n")) {
        written.clear();
    }
    canvas.setFillColor(black());
    canvas.drawText(written, {quality.x, quality.y}, c.text());
}

void drawScaleName(gfx::Canvas& canvas, const Card& c, const QString& name) {
    if (name.isEmpty()) {
        return;
    }
    canvas.setFillColor(black());
    const gfx::TextMetrics m = canvas.measureText(name, c.text());
    // Right-aligned at 0.96 of the width, where the staff lines end, so longer names grow to the
    // left.
    canvas.drawText(name,
                    {std::floor(0.96 * c.w - m.width), std::floor(c.h - m.height() - 1.5 * c.u)},
                    c.text());
}

void addGlyph(std::vector<StaffMark>& marks, MusicGlyph glyph, double x, double y,
              double squeeze = 1) {
    StaffMark m;
    m.glyph = glyph;
    m.at = {x, y};
    m.squeeze = squeeze;
    marks.push_back(m);
}

void addLedgerLines(std::vector<StaffMark>& marks, const Card& c, int position, gfx::Size line,
                    double x) {
    for (const gfx::Rect& r : ledgerLinesForPosition(position, {c.w, c.h}, line, x, c.bass)) {
        StaffMark m;
        m.kind = StaffMark::Kind::LedgerLine;
        m.ledgerLine = r;
        marks.push_back(m);
    }
}

void addClef(std::vector<StaffMark>& marks, const Card& c) {
    if (c.bass) {
        addGlyph(marks, MusicGlyph::BassClef, 0.045 * c.w, 0.5 * c.h - 5.8 * c.u + 3 * c.u);
    } else {
        addGlyph(marks, MusicGlyph::TrebleClef, 0.05 * c.w, 0.5 * c.h - 5.8 * c.u);
    }
}

// Stacks the chord's tones in one column, with accidentals in up to three columns to their left.
// Each tone is compared with the one before it, so the result depends on the order in which
// chordTonesOnStaff() returns them.
void addChordTones(std::vector<StaffMark>& marks, const Card& c, const ChordScaleDrawing& card) {
    const std::vector<StaffNote> tones =
        chordTonesOnStaff(card.chordStructure, card.chord.root, c.bass);
    const QStringList grades = card.chordStructure.split(u'-');
    // Far from any staff position, so the first tone never counts as a neighbour of an earlier
    // one.
    int previous = -100;
    bool displaced = false;
    double offset = 0;
    bool lastHadAccidental = false, oneBeforeHadAccidental = false;
    // Moves one accidental column to the left, or back to the first after the third, and leaves
    // the new offset for the tones that follow.
    auto natural = [&](double y) {
        offset = offset < 6 ? offset + 3 : 0;
        addGlyph(marks, MusicGlyph::Natural, (20 - offset) * c.u, y);
    };
    for (const StaffNote& tone : tones) {
        const int p = tone.position;
        int shift = 0;
        if (!displaced && (p == previous + 1 || p == previous)) {
            shift = 4;  // the upper note of a second stands to the right
            displaced = true;
        }
        const double y = c.noteTop(p);
        addGlyph(marks, MusicGlyph::WholeNote, 23.5 * c.u + shift * c.u, y);
        if (needsLedgerLines(p, c.bass)) {
            // The line widens with the shift: a displaced head starts at 27.5 units, and a line of
            // 10 units from 22.8 reaches 32.8, just short of the bar at 33.
            addLedgerLines(marks, c, p, {(shift + 6) * c.u, 0.25 * c.u}, 22.8 * c.u);
        }
        const int a = tone.accidental;
        if (a != 0) {
            // An accidental steps left when either of the two tones before it had one. Four in a
            // row use offsets 0, 3, 6 and 0 again, which is 20, 17, 14 and 20 units from the
            // card's edge, leaving aside the small nudge below.
            if (lastHadAccidental || oneBeforeHadAccidental) {
                offset += 3;
                if (offset >= 9) {
                    offset = 0;
                }
            } else {
                offset = 0;
            }
        }
        // The fourth entry of the chord structure moves 0.4 units further left. The nudge stays in
        // the offset until it is next reset.
        if (grades.indexOf(tone.grade) == 3) {
            offset += 0.4;
        }
        const double x = (20 - offset) * c.u;
        switch (a) {
            case -2:
                // Drawing scales x by 0.7, so the position is divided by nearly the same factor
                // beforehand: 20 units become 28.8 here and about 20.1 on the card.
                addGlyph(marks, MusicGlyph::DoubleFlat, x / 0.695, y, 0.7);
                break;
            case -1:
                addGlyph(marks, MusicGlyph::Flat, x, y);
                break;
            case 0:
                // A plain tone on the same position as the one before it needs a natural sign to
                // tell the two apart.
                if (p == previous) {
                    natural(y);
                }
                break;
            case 1:
                addGlyph(marks, MusicGlyph::Sharp, x, y);
                break;
            case 2:
                addGlyph(marks, MusicGlyph::DoubleSharp, x, y);
                if (p == previous && !lastHadAccidental) {
                    natural(y);
                }
                break;
            default:
                break;  // beyond a double accidental: the tables never spell one
        }
        previous = p;
        // Must run before the next line overwrites the flag it copies.
        oneBeforeHadAccidental = lastHadAccidental;
        lastHadAccidental = a != 0;
    }
}

void addScaleNotes(std::vector<StaffMark>& marks, const Card& c, const ChordScaleDrawing& card) {
    // Without a root or a scale structure, the right part of the staff stays empty.
    if (card.chord.root == QStringLiteral("n") || card.scaleStructure.isNull()) {
        return;
    }
    const std::vector<StaffNote> notes =
        scaleNotesOnStaff(card.scaleStructure, card.chord.root, c.bass);
    const qsizetype n = card.scaleStructure.split(u'-').size();
    int previous = -100;
    bool previousHadAccidental = false;
    for (const StaffNote& note : notes) {
        // Spreads the notes over 63 units: with seven grades they stand 10.5 apart, from 37 units
        // for index 0 to 100 for index 6. A single grade gets no step, which avoids dividing by
        // zero.
        const double step = n > 1 ? note.index * 63 * c.u / static_cast<double>(n - 1) : 0;
        const int p = note.position;
        const double y = c.noteTop(p);
        addGlyph(marks, MusicGlyph::WholeNote, 37 * c.u + step, y);
        if (needsLedgerLines(p, c.bass)) {
            addLedgerLines(marks, c, p, {6 * c.u, 0.25 * c.u}, 36.3 * c.u + step);
        }
        switch (note.accidental) {
            case -2:
                // Divided in advance because drawing narrows this glyph, and its x position, to
                // 0.8.
                addGlyph(marks, MusicGlyph::DoubleFlat, (33 * c.u + step) / 0.795, y, 0.8);
                break;
            case -1:
                addGlyph(marks, MusicGlyph::Flat, 34.1 * c.u + step, y);
                break;
            case 1:
                addGlyph(marks, MusicGlyph::Sharp, 34.0 * c.u + step, y);
                break;
            case 2:
                addGlyph(marks, MusicGlyph::DoubleSharp, 33.5 * c.u + step, y);
                break;
            case 0:
                // A natural is written only to cancel an accidental on the same position just
                // before it.
                if (p == previous && previousHadAccidental) {
                    addGlyph(marks, MusicGlyph::Natural, 34.3 * c.u + step, y);
                }
                break;
            default:
                break;
        }
        previous = p;
        previousHadAccidental = note.accidental != 0;
    }
}

}  // namespace

// Returns the short lines from the staff out to the note, or nothing for a note that needs none.
// In treble clef, position 15 gives lines at 13 and 15, which are 9 and 12 units above the middle;
// position 14 gives only the first. The bass limits are two positions lower, matching the staff's
// drop of three units.
std::vector<gfx::Rect> ledgerLinesForPosition(int position, gfx::Size cardSize, gfx::Size lineSize,
                                              double x, bool bassClef) {
    std::vector<gfx::Rect> lines;
    const double h = cardSize.height;
    const double u = cardSize.width / 110;
    const int above = bassClef ? 11 : 13;
    const int below = bassClef ? -1 : 1;
    if (position >= above) {
        for (int i = above; i <= position; i += 2) {
            lines.push_back({x, std::floor(0.5 * h - 9 * u - 1.5 * u * (i - 13)), lineSize.width,
                             lineSize.height});
        }
    } else if (position <= below) {
        for (int i = below; i >= position; i -= 2) {
            lines.push_back({x, std::floor(0.5 * h + 9 * u - 1.5 * u * (i - 1)), lineSize.width,
                             lineSize.height});
        }
    }
    return lines;
}

// The order of the marks is the order of painting. The ledger lines use the same unit and limits
// as the staff, so a change of scale must be made in both.
std::vector<StaffMark> chordScaleMarks(gfx::Size size, const ChordScaleDrawing& card) {
    const Card c{size.width, size.height, size.width / 110, card.bassClef};
    std::vector<StaffMark> marks;
    addClef(marks, c);
    addChordTones(marks, c, card);
    addScaleNotes(marks, c, card);
    return marks;
}

void drawChordScale(gfx::Canvas& canvas, gfx::Size size, const ChordScaleDrawing& card) {
    const Card c{size.width, size.height, size.width / 110, card.bassClef};
    canvas.save();
    drawCardAndStaff(canvas, c);
    drawChordSymbol(canvas, c, card);
    drawScaleName(canvas, c, card.scaleName);
    canvas.setFillColor(black());
    const double musicSize = 12 * c.u;
    for (const StaffMark& mark : chordScaleMarks(size, card)) {
        if (mark.kind == StaffMark::Kind::LedgerLine) {
            canvas.fillRect(mark.ledgerLine);
            continue;
        }
        // Saved and restored around each glyph, so one glyph's squeeze does not carry over to the
        // next. Ledger lines are drawn before this point, at their plain positions.
        canvas.save();
        canvas.scale(mark.squeeze, 1);
        drawMusicGlyph(canvas, mark.glyph, mark.at, musicSize);
        canvas.restore();
    }
    canvas.restore();
}

}  // namespace ui::chords
