#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "library/library_data.h"
#include "library/library_file.h"

// The start-up load: songs from the library file's records, repaired, with duplicate
// titles renamed; playlists cleaned of titles the file does not hold; the main list,
// the trash and the recent lists rebuilt from the defaults store; the indexes built.
namespace library::loader {

// Load progress, a fraction from 0 to 1. Called on the loading thread; it must not
// wait for another thread (the start-up screen posts it to the main thread).
using Progress = std::function<void(double)>;

// The field limits, in UTF-16 units. The load shortens a title, composer, composer
// last name or style past its limit (at a character boundary) and refuses a record
// whose key is longer, or that is no dictionary; imports skip such songs.
inline constexpr qsizetype kMaxTitleLength = 80;
inline constexpr qsizetype kMaxNameLength = 60;  // composer, composer last name, style
inline constexpr qsizetype kMaxKeyLength = 5;
// A field past its limit.
bool hasOverlongField(const model::Song& song);
// `text` cut to at most `limit` UTF-16 units without splitting a character sequence.
QString shortenedTo(const QString& text, qsizetype limit);

// What the load makes of one record, given the titles the records before it took: the
// song under its final title (repaired, shortened, a duplicate numbered), or none for a
// record the load refuses (no dictionary, a key past its limit).
struct LoadedRecord {
    std::optional<model::Song> song;
    bool shortened = false;  // a field was cut to its limit
};
LoadedRecord loadRecord(const library_file::Record& record,
                        const std::function<bool(const QString&)>& isTaken);

// The song the load would hold under `title`, read from the library file's bytes up to
// the record that gives it (the records after it cannot change it); none when no record
// does. Fails as library_file::decode fails.
foundation::Result<std::optional<model::Song>> findSong(const QByteArray& bytes,
                                                        const QString& title);

// The settings maps from the stored defaults (the values of the library's keys).
// Older player-setting keys are migrated (the save that writes the new key removes
// them, store::replacedKeys).
struct SettingsMaps {
    QVariantMap persistence;
    QVariantMap playlists;
    QVariantMap playerPersistence;
    QVariantMap chordDiagrams;
};
SettingsMaps loadSettingsMaps(const QVariantMap& stored);

// Songs, lists and indexes. `data` keeps its settings maps (cleaned of titles the
// file does not hold, which `data.held` notes); everything else is rebuilt. `stored` holds the
// defaults. Returns the records the load refused, as the file held them, for the caller to keep
// beside the file (the next save leaves them out).
QVariantList loadSongs(LibraryData& data, QList<library_file::Record> records,
                       const QVariantMap& stored, const Progress& progress);
// The same from the library file's bytes, which are let go once read, before the songs
// are made. Fails as library_file::decode fails, and `data` then holds no song.
foundation::Result<QVariantList> loadSongsFromFile(LibraryData& data, QByteArray bytes,
                                                   library_file::Charts charts,
                                                   const QVariantMap& stored,
                                                   const Progress& progress);

}  // namespace library::loader
