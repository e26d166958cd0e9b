/*
 * Keeps the values of one diagram and repaints from them: each setter stores its value and
 * requests an update, and draw() hands a fresh copy to drawGuitarChord.
 */
#include "ui/chords/guitar_chord_view.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace ui::chords {

GuitarChordView::GuitarChordView(const QRect& frame, Shadow shadow, QWidget* parent)
    : ChordViewBase(frame, shadow, parent) {
    m_drawing.leftHanded = foundation::Defaults::standardDefaults().boolForKey(
        foundation::settings::kGuitarChordsLeftHanded.name());
}

void GuitarChordView::makeIntoUkuleleChordView() {
    m_drawing.ukulele = true;
    // This replaces any code set earlier.
    m_drawing.chordCode = QStringLiteral("xxxx");
    update();
}

void GuitarChordView::setChordName(const QString& name) {
    m_drawing.chordName = name;
    // A caller that wants a different accessible name has to set it after the chord name.
    setAccessibleName(name);
    update();
}

void GuitarChordView::setPosition(const QString& position) {
    m_drawing.position = position;
    update();
}

void GuitarChordView::setChordCode(const QString& code) {
    m_drawing.chordCode = code;
    update();
}

QStringList GuitarChordView::stringsArray() const {
    return guitarStringNames(m_drawing.ukulele, m_drawing.leftHanded);
}

GuitarChordDrawing GuitarChordView::drawing() const {
    // The minor sign goes into the copy only, so m_drawing never holds a stale setting.
    GuitarChordDrawing d = m_drawing;
    d.useMForMinor = foundation::Defaults::standardDefaults().boolForKey(
        foundation::settings::kUseMForMinor.name());
    return d;
}

void GuitarChordView::draw(gfx::Canvas& canvas, gfx::Size size) {
    drawGuitarChord(canvas, size, drawing());
}

}  // namespace ui::chords
