#pragma once

#include "foundation/result.h"
#include "model/song.h"

#include <QString>

#include <optional>

namespace ui::editor {

// An editor's unsaved song, kept when the program is ended by a signal (the session's
// end, a terminal's Ctrl-C), which waits for nobody: the next start offers it back in
// the editor. It lives in the settings folder, so a library that can only be read keeps
// it too, and it never changes the library behind the user's back.
struct KeptEdit {
    model::Song song;
    // The library title the song had before a rename in the editor; null when none.
    QString renamedFrom;
    // The playlist the editor was opened from; none for the main library.
    std::optional<QString> playlist;
};

// Where the kept edit lives in `settingsFolder`.
QString keptEditPath(const QString& settingsFolder);
// Writes `edit` to `path` durably (a binary property list).
foundation::Status keepEdit(const KeptEdit& edit, const QString& path);
// The edit kept at `path`; none when there is none or it cannot be read.
std::optional<KeptEdit> readKeptEdit(const QString& path);
// Removes the edit kept at `path` (nothing there is no failure).
void forgetKeptEdit(const QString& path);

}  // namespace ui::editor
