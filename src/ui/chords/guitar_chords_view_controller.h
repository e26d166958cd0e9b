#pragma once

#include "model/measure.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/strip_frame.h"
#include "ui/platform/animator.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ui::chords {

// The live guitar and ukulele strip: one fretboard diagram for each chord change of the
// bar about to sound, or of a bar held on the chart, in a row over the song screen;
// ukulele diagrams while the song screen's ukulele strip is on. Each chord shows the
// song's stored fingering, else the default one. The chart in guitar-diagram mode shows
// a held bar here even with the strip off (unless another strip is on). Its detail layer
// pages every diagram through the chord's fingerings; closing it has the chart draw the
// new choices and shows the same bar again. The host, the bridge and the animator must
// outlive the strip. Main thread only.
class GuitarChordsViewController final : public StripFrame {
    Q_OBJECT
public:
    GuitarChordsViewController(StripHost& host, events::AppEvents& events,
                               platform::Animator& animator = platform::Animator::shared());
    ~GuitarChordsViewController() override;

    bool ukulele() const { return m_ukulele; }
    void setUkulele(bool ukulele) { m_ukulele = ukulele; }
    const QList<model::Measure>& wholeSongMeasuresArray() const { return wholeSongBarsArray(); }
    QList<GuitarChordView*> chordViewsArray() const { return stripViewsAs<GuitarChordView>(); }
    // Per diagram of the open detail layer, its fingerings (DiagramChoice texts).
    const QList<QStringList>& detailChordsArray() const { return m_detailChords; }
    QScrollArea* mainScrollView() const { return detailLayer(); }

    // Names the view and gives it its fingering; false when the chord's quality has no
    // table (the view keeps its blank diagram).
    bool setupGuitarChordView(GuitarChordView& view, const model::Chord& chord) const;
    // The fingerings of a chord in table order: its slash form when the table has it;
    // empty when the chord or its quality is missing.
    QStringList fingeringsForChord(const model::Chord& chord) const;

    void removeGuitarChordViews() { removeChordViews(); }

    // What the bridge's signals do, public so the song screen may replay one.
    void newSongMeasuresArrayGenerated(const QList<model::Measure>& bars);
    void measureNotification(const events::BarChange& change);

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
    void displayMeasureDiagramsFromNotification(const events::BarChange& change);

    bool m_ukulele = false;
    QList<QStringList> m_detailChords;
    // The last bar notification, shown again when the detail layer closes.
    std::optional<events::BarChange> m_notificationBackup;
};

}  // namespace ui::chords
