#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <utility>

#include "library/library_data.h"

// Another program's changes to the library's part of the settings file (the trash, the
// playlists, the recent lists and the per-song settings), taken into the library at
// each of its saves, as the songs another program added or deleted are: each change
// against that part as it stood at the last load, merge or save, so what this program
// changed meanwhile stays. A change both made alike is taken once.
namespace library::disk_merge {

struct Stored {
    QStringList trash;
    QList<std::pair<QString, QStringList>> playlists;  // in their order
    QStringList lastViewed;
    QStringList lastImport;
    QStringList lastEdited;
    // The per-song settings in their stored forms; the chosen keys of the main library
    // as title -> key text.
    QVariantMap transpositions;
    QVariantMap playlistTranspositions;
    QVariantMap playerSettings;
    QVariantMap chordDiagrams;

    bool operator==(const Stored&) const = default;
};

// The library's own, as its files hold it (with its held entries).
Stored storedOf(const LibraryData& data);
// The stored defaults' (the values of the library's keys).
Stored storedIn(const QVariantMap& stored);

// Lays onto `data` what changed from `base` to `disk`: songs trashed or taken out of
// the trash, playlists made or deleted, titles added to or taken out of a playlist,
// titles put on or taken off a recent list, settings set or removed. A playlist
// deleted there that was changed here stays; a setting changed on both sides keeps
// this library's value. Returns whether anything changed (the indexes are then
// rebuilt).
bool takeInChanges(LibraryData& data, const Stored& base, const Stored& disk);

}  // namespace library::disk_merge
