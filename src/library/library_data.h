#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtGlobal>

#include <mutex>
#include <utility>

#include "model/song.h"

namespace library {

// The four indexes the song lists show, built from the main list only. Lists hold
// titles, sorted in the library's order; a title maps back to its song through
// LibraryData::songs.
struct SongIndexes {
    QHash<QString, QStringList> nameIndexes;       // title letter -> titles
    QStringList songNameIndexes;                   // search entry, then the letters sorted
    QHash<QString, QStringList> composers;         // composer -> titles
    QStringList composersArray;                    // composers sorted
    QHash<QString, QStringList> composersIndexes;  // composer letter -> composer names
    QStringList composersIndexesArray;             // search entry, then the letters sorted
    QHash<QString, QStringList> styles;            // style key -> titles
    QStringList songStyles;                        // style keys sorted
};

// Playlist and trash entries whose songs are not in the library while a damaged
// library file is kept aside: they are the kept copy's songs, so every save writes them
// back until the user puts the copy back (they then find their songs again) or removes
// it. Without a kept copy a load leaves these empty and the entries go.
// The per-song settings of those titles (their chosen key, player settings and chord
// diagrams) are held too, and so is every entry of a held title that a new song took:
// the new song takes none of them (held_entries.h).
struct HeldEntries {
    QList<std::pair<QString, QStringList>> playlists;  // name -> its stored titles, all
    QVariantMap playlistTranspositions;                // name -> title -> value, held titles only
    QStringList trash;
    QVariantMap songSettings;  // title -> its settings (held_entries.cpp)
    QStringList titles;        // every title held: none was a song of the library at the load

    bool isEmpty() const {
        return playlists.isEmpty() && playlistTranspositions.isEmpty() && trash.isEmpty() &&
               songSettings.isEmpty() && titles.isEmpty();
    }
};

// Everything the library holds, as one value. SongBook owns one behind its mutex;
// the operations of the library are functions on it. Qt's containers share their
// data until written, so a snapshot for a save is a cheap copy.
struct LibraryData {
    QHash<QString, model::Song> songs;  // title -> song, trashed songs included
    QStringList userSongTitles;         // every title of `songs`, each once
    QStringList mainLibrary;            // titles not in the trash, in the user's order
    QStringList trashed;                // kept sorted
    QStringList lastViewed;             // the recent lists: newest first, at most 50
    QStringList lastImport;
    QStringList lastEdited;
    SongIndexes indexes;

    // The settings maps, in the forms the defaults store keeps (see library_keys.h).
    QVariantMap persistence;        // TRANSPOSED_SONG_TITLES and TRANSPOSED_SONG_VALUES
    QVariantMap playlists;          // PLAYLIST_NAMES, PLAYLISTS_ARRAY, PLAYLISTS_TRANSPOSITIONS
    QVariantMap playerPersistence;  // setting key -> playlist key -> title -> text
    QVariantMap chordDiagrams;      // diagram type -> title -> chord name -> number
    HeldEntries held;               // written back by every save (see HeldEntries)

    bool hasSong(const QString& title) const { return songs.contains(title); }
};

// The library's data behind its one lock, shared by the parts of the library: each reads
// and changes `data` only while it holds `mutex` (recursive, so that a change of several
// steps holds it around the operations it runs).
struct GuardedData {
    mutable std::recursive_mutex mutex;
    LibraryData data;
    quint64 revision = 0;  // bumps at every change: a save knows what it wrote
    // The revision of the last change the user made: the changes after it are records
    // the program keeps on its own (the songs last viewed), whose refusal on a library
    // that can only be read is no news to the user.
    quint64 userRevision = 0;
};

// Which of the three recent lists.
enum class RecentList { LastViewed, LastImported, LastEdited };

// The recent lists hold at most this many titles.
inline constexpr qsizetype kRecentListLimit = 50;

}  // namespace library
