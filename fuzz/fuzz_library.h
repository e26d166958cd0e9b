#pragma once

#include <QString>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

#include "foundation/property_list.h"
#include "library/library_data.h"
#include "library/library_file.h"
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

// The library file and the library's settings as a save writes them, and both read back:
// an import must never take in a text the next start would refuse.
inline bool savesAndReadsBack(const library::LibraryData& data) {
    const auto file = library::library_file::encode(data.songs, data.userSongTitles);
    if (!file.ok()) {
        return false;
    }
    const auto records = library::library_file::decodeAll(*file);
    if (!records.ok() || records->size() != data.userSongTitles.size()) {
        return false;
    }
    const QVariantMap settings{{"persistence", data.persistence},
                               {"playlists", data.playlists},
                               {"player", data.playerPersistence},
                               {"main", data.mainLibrary},
                               {"trash", data.trashed},
                               {"imported", data.lastImport}};
    const auto written =
        foundation::PropertyList::write(settings, foundation::PropertyListFormat::Xml);
    return written.ok() && foundation::PropertyList::readXml(*written).ok();
}

}  // namespace fuzzing
