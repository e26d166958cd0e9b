#pragma once

#include <QString>

#include "foundation/result.h"

namespace ui::platform {

// The first name in `folder` that no file holds: "BASE.EXT", then "BASE 1.EXT",
// "BASE 2.EXT" and so on (extension without its dot; none: no dot).
QString firstFreeFilePath(const QString& folder, const QString& baseName, const QString& extension);

// Copies the regular file `source` into `folder` (made when missing) under the first
// free name for `baseName` (made file-safe; the source's own base name when empty)
// with the source's extension. Returns the copy's path, or "error.file.unreadable" for a
// source that is no regular file, or the durable copy's error; a failure leaves no copy.
foundation::Result<QString> copyIntoFolder(const QString& source, const QString& folder,
                                           const QString& baseName);

// Copies the regular file `source` to `target`, replacing a file there (the save
// dialog asked); refuses a target that is a folder, a device or a FIFO.
foundation::Status copyToPath(const QString& source, const QString& target);

}  // namespace ui::platform
