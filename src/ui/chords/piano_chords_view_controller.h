#pragma once

#include "chords/chord_diagram_tables.h"
#include "foundation/notification_center.h"
#include "model/measure.h"
#include "ui/chords/strip_host.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace ui::chords {

class PianoChordView;

// The live piano strip: one piano diagram for each chord change of the bar about to
// sound, or of a bar held on the chart, stacked in a column over the song screen.
// One-hand or two-hands voicings by "PLAYER_PIANO_CHORDS_TWO_HANDS", each chord's
// voicing the song's stored choice, else the middle one. The host must outlive the
// strip. Main thread only, but a bar list may be posted from any thread.
class PianoChordsViewController final : public QObject {
public:
    explicit PianoChordsViewController(
        StripHost& host,
        foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter());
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

    void newSongBarsArrayGenerated(const foundation::Notification& notification);
    void barNotification(const foundation::Notification& notification);

private:
    using Handler = void (PianoChordsViewController::*)(const foundation::Notification&);
    void onMainThread(const foundation::Notification& notification, Handler handler);
    StripScreen currentScreen() const;
    void showBar(const QVariantMap& userInfo);
    void setViewsVisible(bool visible);

    StripHost& m_host;
    foundation::NotificationCenter& m_center;
    foundation::ObserverToken m_barsToken;
    foundation::ObserverToken m_barToken;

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
