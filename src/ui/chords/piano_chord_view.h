#pragma once

#include "model/chord.h"
#include "ui/chords/chord_view_base.h"
#include "ui/chords/piano_chord_drawing.h"

namespace ui::chords {

// One piano diagram on screen: the owner sets the name and the KeyPositionCode. The
// minor sign is read at each draw from "USE_M_FOR_MINOR". A tap reports
// chordSelected.
class PianoChordView final : public ChordViewBase {
    Q_OBJECT
public:
    // Shadow::None makes the browser's view, which never casts a shadow.
    explicit PianoChordView(const QRect& frame = {}, Shadow shadow = Shadow::Cast,
                            QWidget* parent = nullptr);

    const QString& chordName() const { return m_drawing.chordName; }
    void setChordName(const QString& name);
    const QString& chordCode() const { return m_drawing.chordCode; }
    void setChordCode(const QString& code);
    const model::Chord& chord() const { return m_chord; }
    void setChord(const model::Chord& chord) { m_chord = chord; }
    int chordPositionInBar() const { return m_chordPositionInBar; }
    void setChordPositionInBar(int index) { m_chordPositionInBar = index; }

    // The drawing as it would be made now (the current "USE_M_FOR_MINOR" included).
    PianoChordDrawing drawing() const;

protected:
    void draw(gfx::Canvas& canvas, gfx::Size size) override;

private:
    PianoChordDrawing m_drawing;
    model::Chord m_chord;
    int m_chordPositionInBar = 0;
};

}  // namespace ui::chords
