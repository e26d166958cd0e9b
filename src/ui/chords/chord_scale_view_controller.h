#pragma once

#include "chords/chord_scale_tables.h"
#include "model/measure.h"
#include "ui/chords/strip_host.h"
#include "ui/events/app_events.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include <optional>

namespace ui::chords {

class ChordScaleView;
class PageIndicator;

// The live chord-scale strip: while a song plays, one chord-scale card for each chord
// change of the bar about to sound, in one column over the song screen; the same for a
// bar held on the chart while nothing plays. Driven by the bridge's songBarsGenerated,
// barChanged and chorusStarted. The chords follow the instrument transposition
// ("TRANSPOSITION_PREFERENCE"); the clef is "ZVB_CHORD_SCALES_CLEF". The host and the
// bridge must outlive the strip. Main thread only.
class ChordScaleViewController final : public QObject {
public:
    explicit ChordScaleViewController(
        StripHost& host, events::AppEvents& events,
        const ::chords::ChordScaleTables& tables = ::chords::ChordScaleTables::shared());
    ~ChordScaleViewController() override;

    bool drawAtBottom() const { return m_drawAtBottom; }
    void setDrawAtBottom(bool atBottom);
    bool playerIsActive() const { return m_playerIsActive; }
    bool chordsAreHidden() const { return m_chordsAreHidden; }
    bool isShowingDetails() const { return m_isShowingDetails; }
    bool isBassClef() const { return m_isBassClef; }
    int barNumber() const { return m_barNumber; }
    int completedNumberOfChorusBars() const { return m_completedNumberOfChorusBars; }
    const QList<model::Measure>& wholeSongBarsArray() const { return m_wholeSongBars; }
    // The strip's cards, in bar order.
    QList<ChordScaleView*> chordViewsArray() const;
    const ::chords::ChordScaleTables& tables() const { return m_tables; }

    // Gives the card its chord, scale and tones; false when the chord's quality has no
    // scales (the card then shows its symbol on an empty staff).
    bool setChordScaleToView(ChordScaleView& view, const model::Chord& chord) const;
    // The scale names offered for the card's chord.
    QStringList detailChoisesForChordView(const ChordScaleView& view) const;
    QRect frameForChordSize(double size, double screenWidth, int index, int count) const;
    // A held bar of the chart's outro mapped onto the outro at the end of the whole song.
    qint64 adjustBarNumberToOutroDuringStaticSelection(qint64 bar) const;

    // The detail layer: every chord of the bar in a row of pages, one per offered
    // scale; the page turned to becomes the song's choice for that chord.
    void chordSelectedFromChordView(ChordScaleView& view);
    void removeChordDetails();
    void removeChordDetailsAndTogglePlayback();
    // Paging view `tag` (its row) moved.
    void scrollViewDidScroll(int tag);
    int indexOfSelectedView() const { return m_indexOfSelectedView; }
    QScrollArea* scrollView() const { return m_scrollView.data(); }
    QList<ChordScaleView*> detailChordsArray() const;
    QList<PageIndicator*> detailPageControlsArray() const;
    QList<QScrollArea*> detailScrollViewsArray() const;

    void refreshChordViews();
    void removeChordScaleViews();
    void close();
    void hideChords();
    void showChords();
    void clearAllData();

    // What the bridge's signals do, public so the song screen may replay one.
    void newSongBarsArrayGenerated(const QList<model::Measure>& bars);
    void barNotification(const events::BarChange& change);
    void chorusNotification();

private:
    StripScreen currentScreen() const;
    void takeBars(const QList<model::Measure>& bars);
    void showBar(const model::Measure& bar);
    void showWarningOnce();
    void setCardsVisible(bool visible);
    void buildDetailRow(int row, const ChordScaleView& card, QWidget* content);
    void layoutDetailLayer();
    void dropDetailLayer();
    std::optional<int> storedChoice(const model::Chord& chord) const;

    StripHost& m_host;
    events::AppEvents& m_events;
    const ::chords::ChordScaleTables& m_tables;

    bool m_drawAtBottom = true;
    bool m_playerIsActive = false;
    bool m_chordsAreHidden = false;
    bool m_isShowingDetails = false;
    bool m_isBassClef = false;
    int m_barNumber = 0;
    int m_completedNumberOfChorusBars = 0;
    QList<model::Measure> m_wholeSongBars;
    // The cards live in the host's view, which may delete them first.
    QList<QPointer<ChordScaleView>> m_chordViews;
    int m_indexOfSelectedView = -1;
    QPointer<QScrollArea> m_scrollView;
    QList<QPointer<ChordScaleView>> m_detailChords;
    QList<QPointer<PageIndicator>> m_detailPageControls;
    QList<QPointer<QScrollArea>> m_detailScrollViews;
};

}  // namespace ui::chords
