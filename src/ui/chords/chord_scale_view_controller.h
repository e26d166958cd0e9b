#pragma once

#include "chords/chord_scale_tables.h"
#include "model/measure.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/strip_frame.h"
#include "ui/platform/animator.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace ui::chords {

// The live chord-scale strip: while a song plays, one chord-scale card for each chord
// change of the bar about to sound, in one column over the song screen; the same for a
// bar held on the chart while nothing plays. Driven by the bridge's songBarsGenerated,
// barChanged and chorusStarted. The chords follow the instrument transposition
// ("TRANSPOSITION_PREFERENCE"); the clef is "ZVB_CHORD_SCALES_CLEF". Its detail layer
// pages every card through the scales offered for its chord; closing it keeps the
// cards as they are. The host, the bridge and the animator must outlive the strip.
// Main thread only.
class ChordScaleViewController final : public StripFrame {
    Q_OBJECT
public:
    ChordScaleViewController(
        StripHost& host, events::AppEvents& events,
        platform::Animator& animator = platform::Animator::shared(),
        const ::chords::ChordScaleTables& tables = ::chords::ChordScaleTables::shared());
    ~ChordScaleViewController() override;

    bool isBassClef() const { return m_isBassClef; }
    int barNumber() const { return m_barNumber; }
    int completedNumberOfChorusBars() const { return m_completedNumberOfChorusBars; }
    // The strip's cards, in bar order.
    QList<ChordScaleView*> chordViewsArray() const { return stripViewsAs<ChordScaleView>(); }
    const ::chords::ChordScaleTables& tables() const { return m_tables; }

    // Gives the card its chord, scale and tones; false when the chord's quality has no
    // scales (the card then shows its symbol on an empty staff).
    bool setChordScaleToView(ChordScaleView& view, const model::Chord& chord) const;
    // The scale names offered for the card's chord.
    QStringList detailChoisesForChordView(const ChordScaleView& view) const;

    // The detail layer and every page card in it, row after row.
    QScrollArea* scrollView() const { return detailLayer(); }
    QList<ChordScaleView*> detailChordsArray() const;

    void removeChordScaleViews() { removeChordViews(); }
    // Also resets the chorus counter.
    void clearAllData() override;

    // What the bridge's signals do, public so the song screen may replay one.
    void newSongBarsArrayGenerated(const QList<model::Measure>& bars);
    void barNotification(const events::BarChange& change);
    void chorusNotification();

protected:
    double stripDiagramSize(const StripScreen& screen, int count) const override;
    QRect stripDiagramFrame(const StripScreen& screen, double size, int index,
                            int count) const override;
    DetailLayout detailLayout(const StripScreen& screen, const QList<QRect>& strip,
                              const QList<int>& pages) const override;
    RowPages detailRow(int row) override;
    ChordViewBase* makeDetailPage(int row, int page, QWidget* parent) override;
    void detailPageTurned(int row, int page) override;
    void detailLayerDropped() override { m_detailScales.clear(); }

private:
    void takeBars(const QList<model::Measure>& bars);
    void showBar(const model::Measure& bar);
    void showWarningOnce();
    std::optional<int> storedChoice(const model::Chord& chord) const;

    const ::chords::ChordScaleTables& m_tables;
    bool m_isBassClef = false;
    int m_barNumber = 0;
    int m_completedNumberOfChorusBars = 0;
    // Per row of the detail layer, the scale names of its pages.
    QList<QStringList> m_detailScales;
};

}  // namespace ui::chords
