#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

#include "library/library_data.h"
#include "library/song_edit.h"

// The operations that change which songs the library holds and where they are
// listed: adding, renaming, the trash, deleting, playlists, the exercises and the
// recent lists. Each keeps the library's invariants: every song is in the main list
// or the trash, never both; every listed title is a library title; trashed songs are
// in no index and no playlist.
namespace library::songs {

// Adds a song under its title to the library, the main list and the indexes, without
// sorting (callers sort afterwards). The title must be free.
void addSongToLibrary(LibraryData& data, const model::Song& song);
// Builds a song from the six texts (the chart plain or scrambled) and adds it. Refuses,
// and logs, a title the library already holds, and a text that is not field text
// (model/field_text.h), which the library's files cannot keep.
bool addUserSong(LibraryData& data, const QString& title, const QString& composer,
                 const QString& style, const QString& timeSignature, const QString& keySignature,
                 const QString& chordProgression);

// Adds a song under its own title without sorting; refuses (false, logged) an empty or
// taken title and a text that is not field text.
bool addCheckedSong(LibraryData& data, const model::Song& song);
// Replaces the song stored under the same title; refuses an unknown title and a text
// that is not field text.
bool updateSong(LibraryData& data, const model::Song& song);
// The editor's Save (SongEdit): the song updated or added and sorted in, first in the
// last-edited list when asked, and an old title's entries and settings carried over to
// it (the old song goes). Refused whole, changing nothing, for a text that is not
// field text or a title that cannot be added.
SongEditResult saveEdit(LibraryData& data, const SongEdit& edit);
// Empties every song, the main, trash, last-viewed and last-edited lists, the
// playlists, the transpositions and the per-song player and diagram settings; the
// last-imported list stays (the next load drops its titles without a song).
void eraseAll(LibraryData& data);

// Carries every reference to a song (playlists, keys, player settings, diagram choices,
// recent lists) over to its new title; the song itself is left to the caller.
void renameSongInPlaylists(LibraryData& data, const QString& oldTitle, const QString& newTitle);

// Moves a main-list song to the trash; it leaves every playlist and loses its settings.
// Without `rebuild` the title-letter index keeps it until the next rebuild.
bool trashSong(LibraryData& data, const QString& title, bool rebuild);
// Takes a song out of the trash to the end of the main list and rebuilds the indexes.
bool untrashSong(LibraryData& data, const QString& title);
// The same for a batch: each title, then one rebuild.
void addSongToUntrash(LibraryData& data, const QString& title);
void finaliseSongsToUntrash(LibraryData& data);
// Takes every song a playlist still lists out of the trash.
void checkSanityOfPlaylists(LibraryData& data);

// Progress of emptying the trash: a fraction from 0 to 1.
using Progress = std::function<void(double)>;
// Progress of a bulk change: the number done and the total, after each song.
using CountProgress = std::function<void(qsizetype done, qsizetype total)>;
// Every trashed song back into the main list (one re-sort at the end).
void untrashAll(LibraryData& data, const CountProgress& progress);
// Deletes every trashed song for good and rebuilds the indexes (the caller saves).
void emptyTrash(LibraryData& data, const Progress& progress);
// Removes a song for good: indexes, lists and settings. Nothing for an unknown title.
void deleteSong(LibraryData& data, const QString& title);
// Frees a title a trashed song holds: the song moves, still trashed, to
// "title - N", N the seconds since 2001-01-01 UTC, raised until the title is free.
bool renameTrashedSong(LibraryData& data, const QString& title, qint64 secondsSinceReference);

// Adds again the exercise records that are missing; an exercise already there is
// taken out of the trash. Returns how many songs were added; the caller saves.
int restoreExercises(LibraryData& data, const QVariantList& records);

// The first numbered form of `title` that no library song holds; none for "".
std::optional<QString> increaseNumberAtEndOfTitle(const LibraryData& data, const QString& title);

// Playlists. Names are unique, never empty, and field text (model/field_text.h): a
// create or rename with another name is refused.
QStringList playlistNames(const LibraryData& data);
std::optional<QStringList> playlistTitles(const LibraryData& data, const QString& name);
bool createPlaylist(LibraryData& data, const QString& name);
bool renamePlaylist(LibraryData& data, const QString& oldName, const QString& newName);
bool deletePlaylist(LibraryData& data, const QString& name);
// Appends a main-list song; it takes its main-library key and player settings along.
bool addSongToPlaylist(LibraryData& data, const QString& name, const QString& title);
// Removes the title's first occurrence; its settings there go with its last one.
bool removeSongFromPlaylist(LibraryData& data, const QString& name, const QString& title);
// Moves the entry at `from` to `to` (positions in the playlist's title list).
bool movePlaylistEntry(LibraryData& data, const QString& name, qsizetype from, qsizetype to);
// Removes the entry at `index`; the title's settings there stay (callers decide).
bool removePlaylistEntry(LibraryData& data, const QString& name, qsizetype index);
// Puts the playlist's titles in `order`, which must hold exactly the same titles.
bool reorderPlaylist(LibraryData& data, const QString& name, const QStringList& order);
// Moves the playlist at `from` to `to` (positions in the name list), with its titles;
// settings are keyed by name and stay.
bool movePlaylist(LibraryData& data, qsizetype from, qsizetype to);

// The lists' and the song screen's playlist actions, each an entry with its settings:
// a song into a playlist with the settings it has in `settingsFrom` (empty: the
// library's), `create` making the playlist first (refused for a name that exists);
// false when nothing changed.
bool addSongToPlaylistWithSettings(LibraryData& data, const QString& name, const QString& title,
                                   const QString& settingsFrom, bool create);
// The entry at `index` out, with the song's settings in the playlist; `trash` sends the
// song to the trash as well. False for an unknown playlist or index.
bool removePlaylistEntryWithSettings(LibraryData& data, const QString& name, qsizetype index,
                                     bool trash);
// Every entry of a song out of a playlist, with its settings there.
void removeSongFromPlaylistWithSettings(LibraryData& data, const QString& name,
                                        const QString& title);
// Every title the playlist holds goes to the trash (one re-sort at the end), then the
// playlist and its settings go. False for an unknown playlist.
bool trashPlaylistAndSongs(LibraryData& data, const QString& name, const CountProgress& progress);

// Puts `title` first in a recent list, dropping its earlier place and the 51st title.
void pushRecent(QStringList& list, const QString& title);
// The recent lists by which: a title first (a title without a song, or a trashed
// song for the last-viewed list, changes nothing), and a list replaced by the titles
// that have a song, each once, at most kRecentListLimit.
const QStringList& recentList(const LibraryData& data, RecentList which);
void addToRecentList(LibraryData& data, RecentList which, const QString& title);
void setRecentList(LibraryData& data, RecentList which, const QStringList& titles);

}  // namespace library::songs
