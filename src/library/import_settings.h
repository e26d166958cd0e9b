#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "library/library_data.h"
#include "model/song.h"

// The per-song settings an incoming song brings (a link record, a song file's song):
// noted under the song's final title during an import and stored once its titles are
// known. Shared by the link and the file imports.
namespace library::song_link {

struct NotedSettings {
    std::optional<int> key;          // target key 0..11
    QHash<QString, QString> player;  // player-setting key -> value
};

// The settings `song` carries: its transposition when it is a plain number 0..11, the
// player style when not empty, the tempo and the choruses when at least 1.
NotedSettings notedSettings(const model::Song& song);

// A title met twice keeps what its first song brought unless the later one replaces it.
void mergeNotedSettings(NotedSettings& into, const NotedSettings& later);

// One imported song: every noted value overwrites the main library's.
void applyOneSongSettings(LibraryData& data, const QString& title, const NotedSettings& noted);

// Several imported songs: a value goes to the main library only where the song has
// none there yet, and the player settings to `playlist` too (none when empty).
// `tick` is called with the position (from 1) of each title before it is handled.
void applyPlaylistSettings(LibraryData& data, const QStringList& titles,
                           const QHash<QString, NotedSettings>& noted, const QString& playlist,
                           const std::function<void(qsizetype)>& tick = {});

// The songs of a backup page's playlist: the player settings go to `playlist` alone.
// Its keys travel in the playlist's key map (keyMapOf).
void applyPlaylistOnlySettings(LibraryData& data, const QStringList& titles,
                               const QHash<QString, NotedSettings>& noted, const QString& playlist);

// The playlist's key map (title -> key text) of the noted keys.
QVariantMap keyMapOf(const QStringList& titles, const QHash<QString, NotedSettings>& noted);

}  // namespace library::song_link
