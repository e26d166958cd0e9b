/*
 * Turns the core's notifications into typed Qt signals for the screens, and posts the interface's
 * own announcements into the same centre. The constructor registers one emitter per notification
 * name through observe(), and each emitter unpacks the user-info map into the arguments of its
 * signal. Posts made on the main thread are emitted inside the post, while those from other
 * threads wait in the main thread's event loop. The announce calls emit nothing themselves: their
 * signals come back through the registered observers. Volume and reverb changes are posted for
 * other listeners, as this bridge has no observer for them.
 */
#include "ui/events/app_events.h"

#include "audio/audio_notifications.h"
#include "engine/engine_notifications.h"
#include "engine/performance.h"
#include "foundation/dispatch.h"
#include "library/library_notifications.h"
#include "player/player_notifications.h"
#include "ui/events/interface_notifications.h"

#include <QVariantList>

namespace ui::events {

// The centre is held by reference, so it has to outlive the bridge.
AppEvents::AppEvents(foundation::NotificationCenter& center, QObject* parent)
    : QObject(parent), m_center(center) {
    observe(engine::kSongBarsArrayNotification, [this](const QVariantMap& info) {
        const QVariant value = info.value(engine::kSongBarsArrayKey);
        // The generator hands its own bar records over; their bars are what the strips show.
        if (value.canConvert<QList<engine::PerformanceBar>>()) {
            QList<model::Measure> bars;
            for (const engine::PerformanceBar& played :
                 value.value<QList<engine::PerformanceBar>>())
                bars.append(played.bar);
            Q_EMIT songBarsGenerated(bars);
            return;
        }
        // The value may also be a plain list of measures. Anything else, a missing key included,
        // still emits, with an empty list, so the listeners are told in every case.
        Q_EMIT songBarsGenerated(value.canConvert<QList<model::Measure>>()
                                     ? value.value<QList<model::Measure>>()
                                     : QList<model::Measure>{});
    });
    observe(player::kNewMeasureForChordNotification, [this](const QVariantMap& info) {
        BarChange change;
        // A post without user info is the message to clear, as announceDiagramsCleared sends it.
        // Any entry at all makes cleared false.
        change.cleared = info.isEmpty();
        // The presence of the key counts, not its value.
        change.held = info.contains(player::kPlayerIsNotActiveKey);
        bool ok = false;
        // A missing or non-numeric entry leaves ok false and the bar unset. Taking the 0 that
        // toLongLong returns then would point at the first bar of the song.
        const qint64 bar = info.value(player::kBarNumberKey).toLongLong(&ok);
        if (ok)
            change.bar = bar;
        Q_EMIT barChanged(change);
    });
    observe(player::kChorusMarkForChordNotification,
            [this](const QVariantMap&) { Q_EMIT chorusStarted(); });
    observe(player::kNewMeasureNotification, [this](const QVariantMap& info) {
        QString marked = info.value(player::kMarkedChordProgressionKey).toString();
        // A leading "-" means the chart was marked while nothing plays. Just that one character is
        // taken off: "-C|F" is emitted as "C|F" with playing false, and "C|F" goes through
        // unchanged with playing true.
        const bool playing = !marked.startsWith(u'-');
        if (!playing)
            marked.remove(0, 1);
        Q_EMIT chartMarked(marked, playing);
    });
    observe(player::kChorusMarkNotification, [this](const QVariantMap& info) {
        // A missing key difference reads as 0, the same as playing in the song's own key.
        Q_EMIT chorusCounterChanged(info.value(player::kChorusTextKey).toString(),
                                    info.value(player::kPracticeKeyDifferenceKey).toInt());
    });
    observe(player::kCountInMarkNotification, [this](const QVariantMap& info) {
        // The marks themselves are not passed on, just how many there are: a list of four marks
        // gives 4, a missing list 0.
        Q_EMIT countInBeat(
            info.value(player::kCountInStringKey).toString(),
            static_cast<int>(info.value(player::kCountInMarksArrayKey).toList().size()));
    });
    observe(player::kMidiPlayerNotification, [this](const QVariantMap& info) {
        Q_EMIT playbackPositionChanged(info.value(player::kElapsedKey).toULongLong(),
                                       info.value(player::kTotalKey).toULongLong());
    });
    observe(audio::kTogglePlayNotification,
            [this](const QVariantMap&) { Q_EMIT playToggleRequested(); });
    observe(player::kAudioDidStartNotification,
            [this](const QVariantMap&) { Q_EMIT audioStarted(); });
    observe(player::kHidePlayerNotification, [this](const QVariantMap&) { Q_EMIT playerHidden(); });
    observe(kVisualSettingsDidChangeNotification,
            [this](const QVariantMap&) { Q_EMIT visualSettingsChanged(); });
    observe(kHasComeToForegroundNotification,
            [this](const QVariantMap&) { Q_EMIT cameToForeground(); });
    observe(kPlaylistEditDoneNotification,
            [this](const QVariantMap&) { Q_EMIT playlistsEdited(); });
    observe(kSongEditedNotification, [this](const QVariantMap& info) {
        // Without a song under the key this emits a default-constructed one, as does the new-song
        // observer below.
        Q_EMIT songEdited(info.value(kEditedSongKey).value<model::Song>());
    });
    observe(kDidFinishEditingNewSongNotification, [this](const QVariantMap& info) {
        Q_EMIT newSongFinishedEditing(info.value(kEditedSongKey).value<model::Song>());
    });
    // The library's names and keys are not QStrings, so they are converted here to serve as names
    // in the centre and keys in the map.
    observe(QString::fromLatin1(::library::kLibrarySaveFailedNotification),
            [this](const QVariantMap& info) {
                Q_EMIT librarySaveFailed(
                    info.value(QString::fromLatin1(::library::kSaveErrorKey)).toString(),
                    info.value(QString::fromLatin1(::library::kSaveErrorDetailKey)).toString());
            });
    observe(QString::fromLatin1(::library::kLibraryChangeRefusedNotification),
            [this](const QVariantMap& info) {
                Q_EMIT libraryChangeRefused(
                    info.value(QString::fromLatin1(::library::kSaveErrorDetailKey)).toString());
            });
    observe(QString::fromLatin1(::library::kLibrarySavedAgainNotification),
            [this](const QVariantMap&) { Q_EMIT librarySavedAgain(); });
    // Posted from any thread: the queued hand-over above brings it to the main thread
    // without waiting there.
    observe(kDeletionNotification,
            [this](const QVariantMap&) { Q_EMIT outsideDeletionPerformed(); });
    observe(kLastSongViewedNotification, [this](const QVariantMap& info) {
        const QVariant song = info.value(kLastViewedSongKey);
        // Unlike the two editing notifications, one without a song is dropped, so no empty song
        // reaches the last-viewed list.
        if (song.canConvert<model::Song>())
            Q_EMIT lastSongViewed(song.value<model::Song>());
    });
    observe(QString::fromLatin1(::library::kLibraryReloadedNotification),
            [this](const QVariantMap&) { Q_EMIT libraryReloaded(); });
    observe(QString::fromLatin1(::library::kLibraryReloadFailedNotification),
            [this](const QVariantMap& info) {
                Q_EMIT libraryReloadFailed(
                    info.value(QString::fromLatin1(::library::kSaveErrorKey)).toString(),
                    info.value(QString::fromLatin1(::library::kSaveErrorDetailKey)).toString());
            });
    observe(QString::fromLatin1(::library::kLibraryChangedNotification),
            [this](const QVariantMap&) { Q_EMIT libraryChanged(); });
}

AppEvents::~AppEvents() = default;

// Registers an emitter for a notification name and keeps its token in m_tokens for as long as the
// bridge lives. The emitters use `this`, so they must run on the main thread while the bridge
// exists; the wrapper sees to the thread.
void AppEvents::observe(const QString& name, std::function<void(const QVariantMap&)> emitter) {
    m_tokens.push_back(m_center.addObserver(
        name, [this, emitter = std::move(emitter)](const foundation::Notification& n) {
            // Main-thread posts skip the queue, so a slot runs before post() returns to the
            // poster. Such a post can overtake an earlier one from another thread that still waits
            // in the event loop. The queued branch copies the emitter and the user info, because
            // the notification is only a reference here.
            if (foundation::isMainThread()) {
                emitter(n.userInfo);
                return;
            }
            // Queued with the bridge as context: dropped if it is gone by then.
            QMetaObject::invokeMethod(
                this, [emitter, info = n.userInfo] { emitter(info); }, Qt::QueuedConnection);
        }));
}

void AppEvents::announceVisualSettingsChanged() const {
    m_center.post(kVisualSettingsDidChangeNotification);
}

void AppEvents::announceOutsideDeletion() const {
    m_center.post(kDeletionNotification);
}

// The missing user info is the message: the observer reads an empty map as cleared. Adding a key
// to this post would turn it into a bar announcement.
void announceDiagramsCleared(const foundation::NotificationCenter& center) {
    center.post(player::kNewMeasureForChordNotification);
}

// Uses the same notification as a played bar, told apart by kPlayerIsNotActiveKey. Bar 7 comes
// back as cleared false, held true and bar 7; the text under the key is not read by the bridge.
void announceHeldBar(const foundation::NotificationCenter& center, qint64 bar) {
    center.post(player::kNewMeasureForChordNotification, nullptr,
                {{player::kBarNumberKey, bar},
                 {player::kPlayerIsNotActiveKey, QStringLiteral("Player is off")}});
}

void AppEvents::announceDiagramsCleared() const {
    // The full qualification is needed: inside the class the member of the same name hides the
    // free function.
    ui::events::announceDiagramsCleared(m_center);
}

void AppEvents::announceLastSongViewed(const model::Song& song) const {
    m_center.post(kLastSongViewedNotification, nullptr,
                  {{kLastViewedSongKey, QVariant::fromValue(song)}});
}

void AppEvents::announceMarkedChart(const QString& markedChart) const {
    // The "-" put in front is what the observer takes off again to report playing as false.
    // Without it the chart would be shown as one being played.
    m_center.post(player::kNewMeasureNotification, nullptr,
                  {{player::kMarkedChordProgressionKey, QLatin1Char('-') + markedChart}});
}

void AppEvents::announceVolumeChanged(int tag, float value) const {
    // Tag and value travel together in a nested map under one key, so a listener gets both from a
    // single entry. The float is widened, so the variant holds a double.
    const QVariantMap volume{{audio::kVolumeTagKey, tag},
                             {audio::kVolumeValueKey, static_cast<double>(value)}};
    m_center.post(audio::kPlayerVolumeChangeNotification, nullptr, {{audio::kVolumeKey, volume}});
}

// The level goes directly under its key as a double, not in a nested map like the volume.
void AppEvents::announceReverbChanged(float roomMillibels) const {
    m_center.post(audio::kPlayerFxChangeNotification, nullptr,
                  {{audio::kFxKey, static_cast<double>(roomMillibels)}});
}

// One save gives one of the two notifications, never both, so a listener that cares about any
// saved song has to connect to both signals. The payload and its key are the same in either case.
void AppEvents::announceSongEdited(const model::Song& song, bool isNewSong) const {
    m_center.post(isNewSong ? kDidFinishEditingNewSongNotification : kSongEditedNotification,
                  nullptr, {{kEditedSongKey, QVariant::fromValue(song)}});
}

}  // namespace ui::events
