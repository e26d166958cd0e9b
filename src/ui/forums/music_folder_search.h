#pragma once

#include <QList>
#include <QString>

namespace ui::forums {

// A recording in the user's music folder.
struct MusicFile {
    QString path;
    QString title;   // the tag's title, else the file's name without its extension
    QString artist;  // the tag's, or empty
    QString album;   // the tag's, or empty
};

// The most files looked at in one search, so a huge or looping folder tree cannot
// stall the screen.
inline constexpr int kMaxMusicFilesScanned = 20000;

// The user's music folder (XDG_MUSIC_DIR), or empty when the desktop names none.
QString standardMusicFolder();

// The recordings under `folder` (sub-folders too, links not followed) whose title tag
// or file name contains `text`, without regard to case, in path order.
QList<MusicFile> searchMusicFolder(const QString& folder, const QString& text);

// True when `folder` holds no recording at all.
bool musicFolderIsEmpty(const QString& folder);

}  // namespace ui::forums
