#pragma once

#include <QString>

// The notifications the audio module listens for, with their user-info keys. The
// playback display's notifications are the player's (player/player_notifications.h).
namespace audio {

// Listened for: the mixer's effect level ("fx": float) and a part's volume ("vol": a
// map of "tag" (the part) and "value").
inline const QString kPlayerFxChangeNotification = QStringLiteral("PLAYER_FX_CHANGE_NOTIFICATION");
inline const QString kFxKey = QStringLiteral("fx");
inline const QString kPlayerVolumeChangeNotification =
    QStringLiteral("PLAYER_VOLUME_CHANGE_NOTIFICATION");
inline const QString kVolumeKey = QStringLiteral("vol");
inline const QString kVolumeTagKey = QStringLiteral("tag");
inline const QString kVolumeValueKey = QStringLiteral("value");

// Posted by a remote transport (none on this platform yet): play, pause or resume, as
// the control bar's play button does.
inline const QString kTogglePlayNotification = QStringLiteral("TOGGLE_PLAY_NOTIFICATION");

}  // namespace audio
