#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

#include "library/library_data.h"

// The start-up load: songs from the library file's records, repaired, with duplicate
// titles renamed; playlists cleaned of titles the file does not hold; the main list,
// the trash and the recent lists rebuilt from the defaults store; the indexes built.
namespace library::loader {

// Load progress, a fraction from 0 to 1. Called on the loading thread; it must not
// wait for another thread (the start-up screen posts it to the main thread).
using Progress = std::function<void(double)>;

// A record the load repairs or refuses is logged; what it kept is the library.
inline constexpr qsizetype kMaxTitleLength = 80;
inline constexpr qsizetype kMaxNameLength = 60;  // composer, composer last name, style
inline constexpr qsizetype kMaxKeyLength = 5;
// A field past its limit: the load drops such a song (so imports skip it).
bool hasOverlongField(const model::Song& song);

// The settings maps from the stored defaults (the values of the library's keys).
// Older player-setting keys are migrated; `keysToRemove` lists what the store must
// then drop.
struct SettingsMaps {
    QVariantMap persistence;
    QVariantMap playlists;
    QVariantMap playerPersistence;
    QVariantMap chordDiagrams;
    QStringList keysToRemove;
};
SettingsMaps loadSettingsMaps(const QVariantMap& stored);

// Songs, lists and indexes. `data` keeps its settings maps (cleaned of titles the
// file does not hold); everything else is rebuilt. `stored` holds the defaults.
void loadSongs(LibraryData& data, const QVariantList& records, const QVariantMap& stored,
               const Progress& progress);

}  // namespace library::loader
