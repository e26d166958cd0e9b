#pragma once

#include <QString>

// The notifications the audio module listens for and posts, with their user-info keys. The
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

// Posted by the audio kit when the device output did not start (it failed, or its
// device never answered), with the error's localisation key under kOutputErrorKey. The
// next start tries a fresh stream.
inline const QString kOutputDidNotStartNotification =
    QStringLiteral("AUDIO_OUTPUT_DID_NOT_START_NOTIFICATION");
inline const QString kOutputErrorKey = QStringLiteral("error");

// Posted by the audio kit when the device output that ran stopped (the device no longer
// pulls its blocks: the sound server went away, the device failed or was suspended),
// with "audio.error.output_lost" under kOutputErrorKey. The next start opens a fresh
// stream.
inline const QString kOutputLostNotification = QStringLiteral("AUDIO_OUTPUT_LOST_NOTIFICATION");

}  // namespace audio
