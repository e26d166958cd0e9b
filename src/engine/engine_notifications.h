#pragma once

#include <QString>

// The notifications the engine posts, with their user-info keys.
namespace engine {

// The whole song's bars as generated (a QList<model::Measure> under the key of the
// same name), posted on the generating thread.
inline const QString kSongBarsArrayNotification = QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION");
inline const QString kSongBarsArrayKey = QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION");

}  // namespace engine
