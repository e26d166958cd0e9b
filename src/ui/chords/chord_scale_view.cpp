/*
 * Keeps what a card shows in one drawing record; the setters here store their part and ask for a
 * repaint. Painting takes a copy of the record, adds the current minor-sign setting and hands it
 * to drawChordScale.
 */
#include "ui/chords/chord_scale_view.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace ui::chords {

ChordScaleView::ChordScaleView(const QRect& frame, Shadow shadow, QWidget* parent)
    : ChordViewBase(frame, shadow, parent) {}

void ChordScaleView::setChordStructure(const QString& structure) {
    m_drawing.chordStructure = structure;
    update();
}

void ChordScaleView::setScaleStructure(const QString& structure) {
    m_drawing.scaleStructure = structure;
    update();
}

void ChordScaleView::setScaleName(const QString& name) {
    m_drawing.scaleName = name;
    // The chord and the scale name both feed the accessible name, so either setter rebuilds it and
    // their order doesn't matter.
    nameForReaders();
    update();
}

// Read out as the chord and its scale ("D-7 Dorian").
void ChordScaleView::nameForReaders() {
    const QString chord = m_drawing.chord.description();
    setAccessibleName(
        m_drawing.scaleName.isEmpty() ? chord : chord + QLatin1Char(' ') + m_drawing.scaleName);
}

void ChordScaleView::setChord(const model::Chord& chord) {
    m_drawing.chord = chord;
    nameForReaders();
    update();
}

void ChordScaleView::setBassClef(bool bass) {
    m_drawing.bassClef = bass;
    update();
}

ChordScaleDrawing ChordScaleView::drawing() const {
    ChordScaleDrawing d = m_drawing;
    // Set on the copy only, so a changed setting shows at the next repaint without a setter call.
    d.useMForMinor = foundation::Defaults::standardDefaults().boolForKey(
        foundation::settings::kUseMForMinor.name());
    return d;
}

void ChordScaleView::draw(gfx::Canvas& canvas, gfx::Size size) {
    drawChordScale(canvas, size, drawing());
}

}  // namespace ui::chords
