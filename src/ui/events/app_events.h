#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "foundation/notification_center.h"
#include "model/measure.h"
#include "model/song.h"

namespace ui::events {

// What a bar announcement for the live diagrams says.
struct BarChange {
    // Playback stopped (or the chart asked the diagrams to clear): nothing to show.
    bool cleared = true;
    // A bar the user holds on the chart while the player is off, not one being played.
    bool held = false;
    // The bar (0-based in the whole song's bar list); none when it is not a number.
    std::optional<qint64> bar;
};

// What a chart tells the live diagrams, posted into `center` for every screen (an
// AppEvents of the centre gives them back as barChanged): the diagrams clear (no bar),
// or the user holds `bar` (0-based in the song's bar list) while the player is off.
void announceDiagramsCleared(const foundation::NotificationCenter& center);
void announceHeldBar(const foundation::NotificationCenter& center, qint64 bar);

// The one edge between the core's notification centre and the screens: it observes
// the centre once and turns each notification into a typed signal, so no screen spells
// a notification name or reads a user-info map. A notification posted on another
// thread is handed to the main thread first (in posting order); one posted on the
// main thread is emitted at once, inside the post. What the interface announces to the
// core goes through the announce* calls, which post into the same centre (and so come
// back as signals to every screen listening). Lives on the main thread.
class AppEvents final : public QObject {
    Q_OBJECT
public:
    explicit AppEvents(foundation::NotificationCenter& center, QObject* parent = nullptr);
    ~AppEvents() override;

    foundation::NotificationCenter& center() const { return m_center; }

    // The interface's own announcements.
    void announceVisualSettingsChanged() const;
    // The diagrams clear (no bar).
    void announceDiagramsCleared() const;
    // The chart with a bar marked, shown while nothing plays.
    void announceMarkedChart(const QString& markedChart) const;
    // The mixer moved a part's volume (0 to 1; tag 0 harmony, 1 bass, 3 drums) or the
    // reverb's room level (millibels, -3000 to 0); the playing mix follows at once.
    void announceVolumeChanged(int tag, float value) const;
    void announceReverbChanged(float roomMillibels) const;
    // The chart editor closed after saving `song`; `isNewSong` when the save added it.
    void announceSongEdited(const model::Song& song, bool isNewSong) const;
    // The song screen showed `song`.
    void announceLastSongViewed(const model::Song& song) const;
    // Everything was erased: the song screen lets its song go.
    void announceOutsideDeletion() const;

Q_SIGNALS:
    // The whole song's bars, as the engine generated them for the live diagrams.
    void songBarsGenerated(const QList<model::Measure>& bars);
    // The bar about to sound, a held bar, or none.
    void barChanged(const ui::events::BarChange& change);
    // A chorus begins (ahead of its first bar, for the live diagrams).
    void chorusStarted();
    // The chart with the playing bar marked; `playing` is false for a chart marked
    // while nothing plays. The "-" that marks that case is not part of `markedChart`.
    void chartMarked(const QString& markedChart, bool playing);
    // The chorus counter's text and the practice key's distance from the song's key.
    void chorusCounterChanged(const QString& text, int practiceKeyDifference);
    // A count-in beat's label ("*": the count-in is over) with the number of marks of
    // the whole count-in (the panel's dots).
    void countInBeat(const QString& label, int beats);
    // Where playback is.
    void playbackPositionChanged(qulonglong elapsedMs, qulonglong totalMs);
    // A remote transport asked to play, pause or resume.
    void playToggleRequested();
    void audioStarted();
    void playerHidden();
    void visualSettingsChanged();
    // A save of the library failed: the error's localisation key and its detail (the
    // path and the system's text).
    void librarySaveFailed(const QString& key, const QString& detail);
    // A change was refused before it was made: the library can only be read (the
    // detail: the folder and the system's text).
    void libraryChangeRefused(const QString& detail);
    // A save of the library succeeded after one failed.
    void librarySavedAgain();
    // The library was read again (another program changed its files).
    void libraryReloaded();
    // Another program changed the library's files, but they could not be read again:
    // the library keeps what it had. `key` is "error.library.unreadable" (the detail
    // names the file and the reason) or "LIBRARY_SET_ASIDE" (the detail is the file the
    // damaged library was kept as).
    void libraryReloadFailed(const QString& key, const QString& detail);
    // An operation may have changed the library (a trash, an import, an edit, a
    // playlist change): the lists on screen read it again. Several come in a burst.
    void libraryChanged();
    // The program became active (the first time after launch included).
    void cameToForeground();
    // An import made a playlist or brought in several songs.
    void playlistsEdited();
    // The chart editor closed after a save: a copy of the saved song. songEdited for a
    // song that was in the library already, newSongFinishedEditing for one the save added.
    void songEdited(const model::Song& song);
    void newSongFinishedEditing(const model::Song& song);
    // Everything was erased (the song screen shows its song again).
    void outsideDeletionPerformed();
    // A screen showed `song` (for the last-viewed list).
    void lastSongViewed(const model::Song& song);

private:
    void observe(const QString& name, std::function<void(const QVariantMap&)> emitter);

    foundation::NotificationCenter& m_center;
    std::vector<foundation::ObserverToken> m_tokens;
};

}  // namespace ui::events

Q_DECLARE_METATYPE(ui::events::BarChange)
