// The piano strip's detail layer: one row of pages per strip diagram, each page one
// voicing of the diagram's chord.
#include "chords/chord_diagram.h"
#include "chords/chord_diagram_setup.h"
#include "ui/chords/detail_rows_layout.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/chords/piano_chords_view_controller.h"

namespace ui::chords {

QString PianoChordsViewController::storeType() const {
    return m_twoHandsChords ? ::chords::kPianoTwoHandsPersistenceType
                            : ::chords::kPianoOneHandPersistenceType;
}

QString PianoChordsViewController::storedChordText(const model::Chord& chord) const {
    return m_twoHandsChords ? chord.description() : chord.descriptionNoInversion();
}

// Builds the page order for a row: detailRow stores this sorted list and uses it for the page
// count. The page number sent with choiceMade is therefore an index into this order, and a change
// to the sorting changes what such a number refers to.
QStringList PianoChordsViewController::voicingsForChord(const model::Chord& chord) const {
    const auto& table = m_twoHandsChords ? ::chords::ChordDiagramTables::pianoTwoHandsChords()
                                         : ::chords::ChordDiagramTables::pianoOneHandChords();
    return ::chords::sortPianoChoices(
        ::chords::pianoChoices(table, chord, m_twoHandsChords, ::chords::DiagramSpelling::chart()));
}

// Keyboards keep a 4:1 shape, and all row measures scale from the page width. If evenFloor gives
// 400 on a phone, a page is 360 wide and 90 high; elsewhere it is 312 by 78.
DetailLayout PianoChordsViewController::detailLayout(const StripScreen& screen, const QList<QRect>&,
                                                     const QList<int>& pages) const {
    const double page = (screen.phone ? 0.9 : 0.78) * evenFloor(screen.width);
    const double height = page / 4;
    return detailRowsLayout(screen, {page, height, 1.3 * height, 1.35 * height, 0.1 * height},
                            pages);
}

// Appends to m_detailChords, so rows must be asked for in order from 0, and each before its
// makeDetailPage, which looks the voicing up by row and page.
StripFrame::RowPages PianoChordsViewController::detailRow(int row) {
    const PianoChordView& view = *chordViewsArray().at(row);
    QStringList voicings = voicingsForChord(view.chord());
    // A chord without voicings still gets one page, with a null code, so the row is never empty.
    if (voicings.isEmpty())
        voicings.append(QString());
    // A code that is not among the voicings gives -1, and the row then opens on page 0.
    const qsizetype current = voicings.indexOf(view.chordCode());
    m_detailChords.append(voicings);
    return {static_cast<int>(voicings.size()), current < 0 ? 0 : static_cast<int>(current)};
}

ChordViewBase* PianoChordsViewController::makeDetailPage(int row, int page, QWidget* parent) {
    const PianoChordView& strip = *chordViewsArray().at(row);
    auto* view = new PianoChordView({}, ChordViewBase::Shadow::Cast, parent);
    view->setChordName(strip.chordName());
    view->setChord(strip.chord());
    view->setChordPositionInBar(row);
    view->setChordCode(m_detailChords.at(row).at(page));
    return view;
}

// Puts the voicing on the strip's own diagram at once and reports the choice; the chart is told
// only when the layer closes.
void PianoChordsViewController::detailPageTurned(int row, int page) {
    PianoChordView& view = *chordViewsArray().at(row);
    const QStringList& voicings = m_detailChords.at(row);
    if (page >= voicings.size())
        return;
    view.setChordCode(voicings[page]);
    Q_EMIT choiceMade(storeType(), page, storedChordText(view.chord()), m_host.songTitle());
}

void PianoChordsViewController::detailLayerClosed() {
    // The chart's piano diagrams take the new choices.
    Q_EMIT chartDiagramsChanged();
}

}  // namespace ui::chords
