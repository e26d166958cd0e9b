#pragma once

#include <QString>

// The notifications the interface (the screens and the application frame) posts into
// the core's centre, for observers outside the part that posts them, with their
// user-info keys. Screens hear them through the bridge (app_events.h).
namespace ui::events {

// The colours or the chart's look changed: the screens redraw.
inline const QString kVisualSettingsDidChangeNotification =
    QStringLiteral("VISUAL_SETTINGS_DID_CHANGE_NOTIFICATION");

// The program became active (the first time after launch included; no object): the
// chart page and the chart editor follow it.
inline const QString kHasComeToForegroundNotification =
    QStringLiteral("HAS_COME_TO_FOREGROUND_NOTIFICATION");

// An import made a playlist or brought in several songs: the playlist screens reload.
inline const QString kPlaylistEditDoneNotification =
    QStringLiteral("PLAYLIST_EDIT_DONE_NOTIFICATION");

// The chart editor closed after a save (object none): kEditedSongKey holds a copy of the
// song as saved (a model::Song). The first when the save added the song to the library.
inline const QString kDidFinishEditingNewSongNotification =
    QStringLiteral("DID_FINISH_EDITING_NEW_SONG_NOTIFICATION");
inline const QString kSongEditedNotification = QStringLiteral("SONG_EDITED_NOTIFICATION");
inline const QString kEditedSongKey = QStringLiteral("SONG");

// Everything was erased, or a new song from a template removed what the song screen
// showed: the screen shows its song again. No object.
inline const QString kDeletionNotification = QStringLiteral("DELETION_NOTIFICATION");

// The song screen (or its chart page) showed a song: the playlists screen's last-viewed
// list takes it. kLastViewedSongKey holds the song (a model::Song); no object.
inline const QString kLastSongViewedNotification = QStringLiteral("LAST_SONG_VIEWED_NOTIFICATION");
inline const QString kLastViewedSongKey = QStringLiteral("song");

}  // namespace ui::events
