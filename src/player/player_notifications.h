#pragma once

#include <QString>

// The notifications the player posts and the ones it listens for. It also posts the
// audio module's kAudioDidStopNotification (audio/audio_notifications.h).
namespace player {

inline const QString kAudioDidStartNotification = QStringLiteral("AUDIO_DID_START_NOTIFICATION");

// Listened for: a link or file is about to be imported (the player hides and stops).
inline const QString kWillImportUrlNotification = QStringLiteral("WILL_IMPORT_URL_NOTIFICATION");

}  // namespace player
