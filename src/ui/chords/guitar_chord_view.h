#pragma once

#include "model/chord.h"
#include "ui/chords/chord_view_base.h"
#include "ui/chords/guitar_chord_drawing.h"

namespace ui::chords {

// One guitar or ukulele diagram on screen. The hand is read once, at creation, from
// "GUITAR_CHORDS_LEFT_HANDED"; the minor sign at each draw from "USE_M_FOR_MINOR".
// A tap reports chordSelected.
class GuitarChordView final : public ChordViewBase {
    Q_OBJECT
public:
    // Shadow::None makes the browser's view, which never casts a shadow.
    explicit GuitarChordView(const QRect& frame = {}, Shadow shadow = Shadow::Cast,
                             QWidget* parent = nullptr);

    // Turns a new view into a ukulele view: the code becomes "xxxx", the string names
    // the ukulele's. Called right after creation, before the code is set.
    void makeIntoUkuleleChordView();

    const QString& chordName() const { return m_drawing.chordName; }
    void setChordName(const QString& name);
    const QString& position() const { return m_drawing.position; }
    void setPosition(const QString& position);
    const QString& chordCode() const { return m_drawing.chordCode; }
    void setChordCode(const QString& code);
    const model::Chord& chord() const { return m_chord; }
    void setChord(const model::Chord& chord) { m_chord = chord; }
    bool shouldIgnoreMouseEvents() const { return m_shouldIgnoreMouseEvents; }
    void setShouldIgnoreMouseEvents(bool ignore) { m_shouldIgnoreMouseEvents = ignore; }
    qint32 chordPositionInBar() const { return m_chordPositionInBar; }
    void setChordPositionInBar(qint32 index) { m_chordPositionInBar = index; }

    bool isUkulele() const { return m_drawing.ukulele; }
    bool isLeftHanded() const { return m_drawing.leftHanded; }
    // The string names in drawing order, left to right.
    QStringList stringsArray() const;

    // The drawing as it would be made now (the current "USE_M_FOR_MINOR" included).
    GuitarChordDrawing drawing() const;

protected:
    void draw(gfx::Canvas& canvas, gfx::Size size) override;

private:
    GuitarChordDrawing m_drawing;
    model::Chord m_chord;
    bool m_shouldIgnoreMouseEvents = false;
    qint32 m_chordPositionInBar = 0;
};

}  // namespace ui::chords
