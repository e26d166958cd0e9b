// The chord-scale strip's detail layer: one row of pages per strip card, each page a
// card with one of the scales offered for the chord.
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/detail_rows_layout.h"

namespace ui::chords {
namespace {

const QString kStoreType = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_CHORD_SCALES");

}  // namespace

// The cast holds because makeDetailPage() creates every page as a ChordScaleView.
QList<ChordScaleView*> ChordScaleViewController::detailChordsArray() const {
    QList<ChordScaleView*> out;
    for (int row = 0; row < m_detailScales.size(); ++row)
        for (ChordViewBase* page : detailPages(row))
            out.append(static_cast<ChordScaleView*>(page));
    return out;
}

DetailLayout ChordScaleViewController::detailLayout(const StripScreen& screen, const QList<QRect>&,
                                                    const QList<int>& pages) const {
    // If evenFloor gives 400 on a phone, the card is 360 wide and a third is 120, so the remaining
    // sizes are 120, 144, 156 and 9.6.
    const double card = (screen.phone ? 0.9 : 0.78) * evenFloor(screen.width);
    const double third = card / 3;
    return detailRowsLayout(screen, {card, card / 3, 1.2 * third, 1.3 * third, 0.08 * third},
                            pages);
}

// Appends the row's scales to m_detailScales, so rows must be asked for in order from 0 for the
// list index to match the row. A chord without scales still gets one page, with a blank name. A
// stored choice outside the pages falls back to 0: with 4 pages, 5 opens the first.
StripFrame::RowPages ChordScaleViewController::detailRow(int row) {
    const ChordScaleView& card = *chordViewsArray().at(row);
    QStringList scales = detailChoisesForChordView(card);
    if (scales.isEmpty())
        scales.append(QString());
    const int pages = static_cast<int>(scales.size());
    const std::optional<int> stored = storedChoice(card.chord());
    m_detailScales.append(scales);
    return {pages, stored && *stored >= 0 && *stored < pages ? *stored : 0};
}

// Needs detailRow() to have run for this row, as the scale is read from the list stored there.
ChordViewBase* ChordScaleViewController::makeDetailPage(int row, int page, QWidget* parent) {
    const ChordScaleView& card = *chordViewsArray().at(row);
    const QString& scale = m_detailScales.at(row).at(page);
    auto* view = new ChordScaleView({}, ChordViewBase::Shadow::Cast, parent);
    view->setChordPosition(row);
    view->setDiagramNumber(page);
    view->setChord(card.chord());
    view->setScaleName(scale);
    view->setScaleStructure(m_tables.scaleStructure(scale));
    view->setChordStructure(card.chordStructure());
    view->setBassClef(m_isBassClef);
    return view;
}

void ChordScaleViewController::detailPageTurned(int row, int page) {
    ChordScaleView& card = *chordViewsArray().at(row);
    // The offered scales are fetched anew, without the blank filler. For a chord with none, page 0
    // fails the check below, so neither the card nor the stored choice changes.
    const QStringList scales = detailChoisesForChordView(card);
    if (page >= scales.size())
        return;
    card.setScaleName(scales[page]);
    card.setScaleStructure(m_tables.scaleStructure(scales[page]));
    card.setDiagramNumber(page);
    // Sent after the card has been updated, so a listener that looks at the card finds the new
    // scale.
    Q_EMIT choiceMade(kStoreType, page, card.chord().descriptionNoInversion(), m_host.songTitle());
}

}  // namespace ui::chords
