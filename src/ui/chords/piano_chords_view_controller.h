#pragma once

#include "chords/chord_diagram_tables.h"
#include "model/measure.h"
#include "ui/chords/strip_host.h"
#include "ui/events/app_events.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace ui::chords {

class PianoChordView;

// The live piano strip: one piano diagram for each chord change of the bar about to
// sound, or of a bar held on the chart, stacked in a column over the song screen.
// One-hand or two-hands voicings by "PLAYER_PIANO_CHORDS_TWO_HANDS", each chord's
// voicing the song's stored choice, else the middle one. The host and the bridge must
// outlive the strip. Main thread only.
class PianoChordsViewController final : public QObject {
public:
    PianoChordsViewController(StripHost& host, events::AppEvents& events);
    ~PianoChordsViewController() override;

    bool drawAtBottom() const { return m_drawAtBottom; }
    void setDrawAtBottom(bool atBottom);
    bool playerIsActive() const { return m_playerIsActive; }
    bool chordsAreHidden() const { return m_chordsAreHidden; }
    bool twoHandsChords() const { return m_twoHandsChords; }
    const QList<model::Measure>& wholeSongBarsArray() const { return m_wholeSongBars; }
    QList<PianoChordView*> chordViewsArray() const;

    // Names the diagram and gives it its voicing; always true.
    bool setupPianoChordView(PianoChordView& view, const model::Chord& chord) const;

    void refreshChordViews();
    void removePianoChordViews();
    void close();
    void hideChords();
    void showChords();
    void clearAllData();

    // What the bridge's signals do, public so the song screen may replay one.
    void newSongBarsArrayGenerated(const QList<model::Measure>& bars);
    void barNotification(const events::BarChange& change);

private:
    StripScreen currentScreen() const;
    void showBar(const events::BarChange& change);
    void setViewsVisible(bool visible);

    StripHost& m_host;
    events::AppEvents& m_events;

    bool m_drawAtBottom = true;
    bool m_playerIsActive = false;
    bool m_chordsAreHidden = false;
    bool m_twoHandsChords = false;
    QList<model::Measure> m_wholeSongBars;
    // The diagrams live in the host's view, which may delete them first.
    QList<QPointer<PianoChordView>> m_chordViews;
};

// The name a strip diagram shows for a chord: root, quality, "/" and bass, with "^" as
// "∆", "h" as "ø" and every "*" dropped.
QString stripChordName(const model::Chord& chord);

}  // namespace ui::chords
