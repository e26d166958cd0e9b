#pragma once

#include "foundation/result.h"

#include <QString>

namespace player {

// The share sheet's save-to-disk activity (type "ZVPSaveToDiskActivity", titled with the
// localised "SAVE_TO_DISK"): it copies an exported or recorded audio file into the
// documents folder, where the user finds it.

// Offered for ".wav" and ".m4a" files only, exact case ("a.WAV" is not offered).
bool canSaveToDisk(const QString& filePath);

// Copies the file into `documentsFolder` as "TITLE.ext" (ext that of `filePath`), or when
// that name is taken as "TITLE 1.ext", "TITLE 2.ext" ..., the first that is free. The
// title is made file-safe again here, so no title can place the copy outside the
// folder. Returns the copy's path, or "player.error.copy_failed" with the reason; a
// failed copy leaves no file behind.
foundation::Result<QString> saveToDisk(const QString& filePath, const QString& songTitle,
                                       const QString& documentsFolder);

// The message of the alert (titled with the localised "FILE_SAVED") after a save: the
// localised "FILE_TRANSFER_INSTRUCTIONS", or "Failed to copy data with error message
// '...'." with the reason.
QString saveToDiskMessage(const foundation::Result<QString>& result);

}  // namespace player
