#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <utility>

#include "library/library_data.h"

// Another program's changes to the trash and the playlists, taken into the library at
// its save, as the songs another program added or deleted are: each change against
// the lists as they stood at the last load or save, so what this program changed
// meanwhile stays.
namespace library::disk_merge {

struct Lists {
    QStringList trash;
    QList<std::pair<QString, QStringList>> playlists;  // in their order

    bool operator==(const Lists&) const = default;
};

// The library's own lists.
Lists listsOf(const LibraryData& data);
// The lists of the stored defaults (the values of the library's keys).
Lists storedLists(const QVariantMap& stored);

// Lays onto `data` what changed from `base` to `disk`: songs trashed or taken out of
// the trash, playlists made or deleted, titles added to or taken out of a playlist.
// A playlist deleted there that was changed here stays. Returns whether anything
// changed (the indexes are then rebuilt).
bool takeInListChanges(LibraryData& data, const Lists& base, const Lists& disk);

}  // namespace library::disk_merge
