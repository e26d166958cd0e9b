#pragma once

#include "chords/chord_diagram_setup.h"
#include "model/measure.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/chords/strip_frame.h"
#include "ui/platform/animator.h"

#include <QList>
#include <QStringList>

namespace ui::chords {

// The live piano strip: one piano diagram for each chord change of the bar about to
// sound, or of a bar held on the chart, stacked in a column over the song screen.
// One-hand or two-hands voicings by "PLAYER_PIANO_CHORDS_TWO_HANDS", each chord's
// voicing the song's stored choice, else the middle one. Its detail layer pages every
// diagram through the chord's voicings; closing it keeps the strip as paged and has the
// chart draw the new choices. The host, the bridge and the animator must outlive the
// strip. Main thread only.
class PianoChordsViewController final : public StripFrame {
    Q_OBJECT
public:
    PianoChordsViewController(StripHost& host, events::AppEvents& events,
                              platform::Animator& animator = platform::Animator::shared());
    ~PianoChordsViewController() override;

    bool twoHandsChords() const { return m_twoHandsChords; }
    QList<PianoChordView*> chordViewsArray() const { return stripViewsAs<PianoChordView>(); }
    // Per diagram of the open detail layer, its voicings in page order.
    const QList<QStringList>& detailChordsArray() const { return m_detailChords; }
    QScrollArea* mainScrollView() const { return detailLayer(); }

    // Names the diagram and gives it its voicing; always true.
    bool setupPianoChordView(PianoChordView& view, const model::Chord& chord) const;
    // The voicings of a chord in the order the pages and the stored choice count them.
    QStringList voicingsForChord(const model::Chord& chord) const;

    void removePianoChordViews() { removeChordViews(); }

    // What the bridge's signals do, public so the song screen may replay one.
    void newSongBarsArrayGenerated(const QList<model::Measure>& bars);
    void barNotification(const events::BarChange& change);

protected:
    double stripDiagramSize(const StripScreen& screen, int count) const override;
    QRect stripDiagramFrame(const StripScreen& screen, double size, int index,
                            int count) const override;
    DetailLayout detailLayout(const StripScreen& screen, const QList<QRect>& strip,
                              const QList<int>& pages) const override;
    RowPages detailRow(int row) override;
    ChordViewBase* makeDetailPage(int row, int page, QWidget* parent) override;
    void detailPageTurned(int row, int page) override;
    void detailLayerClosed() override;
    void detailLayerDropped() override { m_detailChords.clear(); }

private:
    void showBar(const events::BarChange& change);
    QString storeType() const;
    QString storedChordText(const model::Chord& chord) const;

    bool m_twoHandsChords = false;
    QList<QStringList> m_detailChords;
};

// The name a strip diagram shows for a chord: root, quality, "/" and bass, with "^" as
// "∆", "h" as "ø" and every "*" dropped.
QString stripChordName(const model::Chord& chord);

// What a strip diagram's setup reads: the chart's spelling, the host's song title and the
// diagram choices the host has stored for it. The host must outlive the context.
::chords::DiagramContext stripDiagramContext(const StripHost& host);

}  // namespace ui::chords
