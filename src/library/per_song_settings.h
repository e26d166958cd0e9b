#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "library/library_data.h"

// Settings that belong to where a song is played: its chosen key and the player's
// style, tempo and choruses, per playlist and for the main library; and the chord
// diagram variants chosen for its chords. A missing or empty playlist name means the
// main library throughout. None of these functions saves.
namespace library::settings {

// The caller's "remove the entry" value for both keys of setTransposition.
inline constexpr int kNoKey = 9999;
// The highest key a song is played in (0 to 11).
inline constexpr int kHighestKey = 11;

// The chosen key (0..11) of `title` in `playlist`. A stored value outside 0..11 is no
// key: it is removed and none is returned.
std::optional<int> transposition(LibraryData& data, const QString& title, const QString& playlist);
// The stored key text's value as it stands, none when there is none; a read only (a
// value outside 0..11 is what transposition() cleans away).
std::optional<qint64> storedTransposition(const LibraryData& data, const QString& title,
                                          const QString& playlist);
// Stores `key`, or removes the entry when it equals the song's own key value.
void setTransposition(LibraryData& data, const QString& title, const QString& playlist, int key,
                      int originalKey);
// Removes the title's chosen key from the main library and from every playlist.
void deleteTransposition(LibraryData& data, const QString& title);

// The three player-setting keys, in the order copies and deletions visit them.
const QStringList& playerSettingKeys();

std::optional<QString> playerSetting(const LibraryData& data, const QString& settingKey,
                                     const QString& title, const QString& playlist);
// Stores `value`, or removes the entry when it is none. A value, title or playlist name
// that is not field text (model/field_text.h) changes nothing.
void setPlayerSetting(LibraryData& data, const QString& settingKey,
                      const std::optional<QString>& value, const QString& title,
                      const QString& playlist);
// Moves the entry of `oldTitle` to `newTitle` in every playlist of one setting.
void renamePlayerSettings(LibraryData& data, const QString& oldTitle, const QString& settingKey,
                          const QString& newTitle);

// A song added to a playlist takes its key and player settings from where it came.
void copySettings(LibraryData& data, const QString& title, const QString& fromPlaylist,
                  const QString& toPlaylist);
// A song removed from one playlist loses its settings there only.
void deletePlaylistSettings(LibraryData& data, const QString& title, const QString& playlist);
// A song trashed or deleted loses every setting and leaves every playlist.
void deleteAllSettings(LibraryData& data, const QString& title);

// The five chord-diagram types.
const QStringList& diagramTypes();

std::optional<int> chordDiagram(const LibraryData& data, const QString& type, const QString& chord,
                                const QString& title);
// Stores the variant; -1 removes it. A chord or title that is not field text is
// refused (nothing is stored).
void setChordDiagram(LibraryData& data, const QString& type, int value, const QString& chord,
                     const QString& title);
void removeChordDiagrams(LibraryData& data, const QString& type, const QString& title);
void removeAllChordDiagrams(LibraryData& data, const QString& title);
void renameChordDiagrams(LibraryData& data, const QString& type, const QString& oldTitle,
                         const QString& newTitle);
void renameAllChordDiagrams(LibraryData& data, const QString& oldTitle, const QString& newTitle);

}  // namespace library::settings
