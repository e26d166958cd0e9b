#pragma once

#include "model/chord.h"
#include "ui/chords/chord_scale_drawing.h"
#include "ui/chords/chord_view_base.h"

namespace ui::chords {

// One chord-scale card on screen. Its owner hands it the chord, the chord's structure,
// the scale's name and structure (from the chord-scale tables) and the clef; the card
// reads no tables but its major-scale rows. The minor sign is read at each draw from
// "USE_M_FOR_MINOR". A tap reports chordSelected.
class ChordScaleView final : public ChordViewBase {
    Q_OBJECT
public:
    // Shadow::None makes the browser's card, which never casts a shadow.
    explicit ChordScaleView(const QRect& frame = {}, Shadow shadow = Shadow::Cast,
                            QWidget* parent = nullptr);

    const QString& chordStructure() const { return m_drawing.chordStructure; }
    void setChordStructure(const QString& structure);
    const QString& scaleStructure() const { return m_drawing.scaleStructure; }
    void setScaleStructure(const QString& structure);
    const QString& scaleName() const { return m_drawing.scaleName; }
    void setScaleName(const QString& name);
    const model::Chord& chord() const { return m_drawing.chord; }
    void setChord(const model::Chord& chord);
    bool isBassClef() const { return m_drawing.bassClef; }
    void setBassClef(bool bass);
    int chordPosition() const { return m_chordPosition; }
    void setChordPosition(int index) { m_chordPosition = index; }
    int diagramNumber() const { return m_diagramNumber; }
    void setDiagramNumber(int number) { m_diagramNumber = number; }

    // The drawing as it would be made now (the current "USE_M_FOR_MINOR" included).
    ChordScaleDrawing drawing() const;

protected:
    void draw(gfx::Canvas& canvas, gfx::Size size) override;
    // Selection never changes how a card looks.
    bool losesShadowWhenSelected() const override { return false; }

private:
    void nameForReaders();

    ChordScaleDrawing m_drawing;
    int m_chordPosition = 0;
    int m_diagramNumber = 0;
};

}  // namespace ui::chords
