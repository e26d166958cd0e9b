#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

#include "library/library_data.h"
#include "library/song_operations.h"

// What the library fuzz targets share: a small library to import into, and the check
// that a refused input changed nothing.
namespace fuzzing {

inline QString text(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline library::LibraryData smallLibrary() {
    library::LibraryData data;
    library::songs::addUserSong(data, "Wave", "Jobim", "Bossa Nova", "", "C", "[T44C^7   |F7   Z");
    library::songs::addUserSong(data, "Blues", "Parker", "Medium Swing", "", "F",
                                "{T44F7   |Bb7   |F7   |C7   }");
    library::songs::addUserSong(data, "Gone", "Someone", "Ballad", "", "Eb", "[T34Eb^7  Z");
    library::songs::trashSong(data, "Gone", true);
    library::songs::createPlaylist(data, "Set");
    library::songs::addSongToPlaylist(data, "Set", "Wave");
    return data;
}

inline bool sameLibrary(const library::LibraryData& a, const library::LibraryData& b) {
    return a.userSongTitles == b.userSongTitles && a.mainLibrary == b.mainLibrary &&
           a.trashed == b.trashed && a.lastImport == b.lastImport && a.playlists == b.playlists &&
           a.persistence == b.persistence && a.playerPersistence == b.playerPersistence;
}

}  // namespace fuzzing
