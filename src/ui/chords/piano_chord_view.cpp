/*
 * Holds the name and code of one piano diagram and paints them through drawPianoChord. The setters
 * ask for a repaint, and draw takes a fresh copy with the current minor setting, so the stored
 * drawing's own flag is not what gets painted.
 */
#include "ui/chords/piano_chord_view.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace ui::chords {

PianoChordView::PianoChordView(const QRect& frame, Shadow shadow, QWidget* parent)
    : ChordViewBase(frame, shadow, parent) {}

void PianoChordView::setChordName(const QString& name) {
    m_drawing.chordName = name;
    // Replaces any accessible name set before, so a caller wanting a longer one must set it after
    // this call.
    setAccessibleName(name);
    update();
}

void PianoChordView::setChordCode(const QString& code) {
    m_drawing.chordCode = code;
    update();
}

PianoChordDrawing PianoChordView::drawing() const {
    PianoChordDrawing d = m_drawing;
    d.useMForMinor = foundation::Defaults::standardDefaults().boolForKey(
        foundation::settings::kUseMForMinor.name());
    return d;
}

void PianoChordView::draw(gfx::Canvas& canvas, gfx::Size size) {
    drawPianoChord(canvas, size, drawing());
}

}  // namespace ui::chords
