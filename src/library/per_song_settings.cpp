/*
 * Reads and edits per-song settings held in LibraryData as nested variant maps and, for
 * main-library keys, as two string lists paired by index. Chosen keys in playlists are nested by
 * playlist and title, player settings by setting, playlist and title, and chord diagrams by type,
 * title and chord. The maps come out as copies, so an edit changes the innermost copy and inserts
 * each level back outward; leaving out a level would lose the edit. setTransposition() picks the
 * storage by playlist name, and copying a song's settings builds on the same getters and setters.
 */
#include "library/per_song_settings.h"

#include <QVariantList>

#include <algorithm>
#include <limits>

#include "library/library_keys.h"
#include "model/field_text.h"
#include "model/keys.h"
#include "model/platform_text.h"
#include "model/song.h"

namespace library::settings {
namespace {

// The main library has a key of its own in the player maps, so reads and writes must both come
// through here to meet at the same entry.
QString playerPlaylistKey(const QString& playlist) {
    return playlist.isEmpty() ? QString(keys::kMainLibraryPlaylistKey) : playlist;
}

// A missing key or a value that is no map gives an empty map, so lookups can be chained without
// tests in between.
QVariantMap mapAt(const QVariantMap& map, const QString& key) {
    return map.value(key).toMap();
}

QVariantList playlistTitleLists(const LibraryData& data) {
    return data.playlists.value(keys::kPlaylistsArray).toList();
}

// For a playlist the nested map is searched by title. For the main library the title's position in
// one list selects the text in the other: titles A, B with values 3, 8 give "8" for B.
std::optional<QString> storedKeyText(const LibraryData& data, const QString& title,
                                     const QString& playlist) {
    if (!playlist.isEmpty()) {
        const QVariantMap forPlaylist =
            mapAt(mapAt(data.playlists, keys::kPlaylistsTranspositions), playlist);
        const auto found = forPlaylist.constFind(title);
        if (found == forPlaylist.cend()) {
            return std::nullopt;
        }
        return found->toString();
    }
    const QStringList titles = data.persistence.value(keys::kTransposedSongTitles).toStringList();
    const QStringList values = data.persistence.value(keys::kTransposedSongValues).toStringList();
    const qsizetype at = titles.indexOf(title);
    // A title without a partner in the values list counts as having no key; reading at its index
    // would run past the end.
    if (at < 0 || at >= values.size()) {
        return std::nullopt;
    }
    return values.at(at);
}

// A key equal to the song's own is kept as no entry at all: with own key 5, storing 7 writes "7",
// and storing 5 afterwards removes it.
void setPlaylistTransposition(LibraryData& data, const QString& title, const QString& playlist,
                              int key, int originalKey) {
    QVariantMap all = mapAt(data.playlists, keys::kPlaylistsTranspositions);
    QVariantMap forPlaylist = mapAt(all, playlist);
    if (key == originalKey) {
        forPlaylist.remove(title);
    } else {
        forPlaylist.insert(title, QString::number(key));
    }
    // Written back after a removal too, so the playlist's map stays, possibly empty.
    all.insert(playlist, forPlaylist);
    data.playlists.insert(keys::kPlaylistsTranspositions, all);
}

void setMainTransposition(LibraryData& data, const QString& title, int key, int originalKey) {
    QStringList titles = data.persistence.value(keys::kTransposedSongTitles).toStringList();
    QStringList values = data.persistence.value(keys::kTransposedSongValues).toStringList();
    // Lists stored out of step: a title past the last value has no readable key, so
    // cutting both to the shorter loses nothing and keeps the pairs lined up.
    const qsizetype paired = std::min(titles.size(), values.size());
    titles.resize(paired);
    values.resize(paired);
    const qsizetype at = titles.indexOf(title);
    if (at >= 0) {
        if (key == originalKey) {
            // Both lists lose the same index; removing from one alone would hand later titles a
            // neighbour's key.
            titles.removeAt(at);
            values.removeAt(at);
        } else {
            values[at] = QString::number(key);
        }
    } else if (key != originalKey) {
        // The lists have equal length after the cut above, so appending to both puts the new pair
        // at one index.
        titles.append(title);
        values.append(QString::number(key));
    }
    data.persistence.insert(keys::kTransposedSongTitles, titles);
    data.persistence.insert(keys::kTransposedSongValues, values);
}

}  // namespace

// The 64-bit result lets transposition() judge an out-of-range number as it is, before any
// narrowing to int.
std::optional<qint64> storedTransposition(const LibraryData& data, const QString& title,
                                          const QString& playlist) {
    const std::optional<QString> text = storedKeyText(data, title, playlist);
    if (!text) {
        return std::nullopt;
    }
    return model::integerValue(*text);
}

// Takes the data by mutable reference because a read may clean: a stored "14" is removed and gives
// none, while "7" gives 7. Use storedTransposition() where a read must not change the library.
std::optional<int> transposition(LibraryData& data, const QString& title, const QString& playlist) {
    const std::optional<qint64> stored = storedTransposition(data, title, playlist);
    if (!stored) {
        return std::nullopt;
    }
    const qint64 value = *stored;
    // 12 is the number-notation display, not a key; anything else outside 0..11 would
    // index past the 12-entry key tables.
    if (value < 0 || value > kHighestKey) {
        // Passing kNoKey for both keys makes them equal, which the setters treat as a removal.
        setTransposition(data, title, playlist, kNoKey, kNoKey);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void setTransposition(LibraryData& data, const QString& title, const QString& playlist, int key,
                      int originalKey) {
    if (title.isEmpty()) {
        return;
    }
    if (!playlist.isEmpty()) {
        setPlaylistTransposition(data, title, playlist, key, originalKey);
    } else {
        setMainTransposition(data, title, key, originalKey);
    }
}

// The main library goes first, then each playlist found in the transposition map, whether or not
// the list of playlist names still holds it.
void deleteTransposition(LibraryData& data, const QString& title) {
    setTransposition(data, title, {}, kNoKey, kNoKey);
    // keys() gives a separate list, so the loop can go on while setTransposition() replaces the
    // map.
    const QStringList playlists = mapAt(data.playlists, keys::kPlaylistsTranspositions).keys();
    for (const QString& playlist : playlists) {
        // An empty name would be taken as the main library, which is already done.
        if (!playlist.isEmpty()) {
            setTransposition(data, title, playlist, kNoKey, kNoKey);
        }
    }
}

const QStringList& playerSettingKeys() {
    static const QStringList list{QString(keys::kPlayerStyle), QString(keys::kPlayerTempo),
                                  QString(keys::kPlayerChoruses)};
    return list;
}

// None means the title has no entry; a stored empty text comes back as an empty string instead.
std::optional<QString> playerSetting(const LibraryData& data, const QString& settingKey,
                                     const QString& title, const QString& playlist) {
    const QVariantMap forPlaylist =
        mapAt(mapAt(data.playerPersistence, settingKey), playerPlaylistKey(playlist));
    const auto found = forPlaylist.constFind(title);
    if (found == forPlaylist.cend()) {
        return std::nullopt;
    }
    return found->toString();
}

void setPlayerSetting(LibraryData& data, const QString& settingKey,
                      const std::optional<QString>& value, const QString& title,
                      const QString& playlist) {
    // The settings file could not keep such a text: the store would refuse it whole.
    if (title.isEmpty() || (value && !model::isFieldText(*value)) || !model::isFieldText(title) ||
        !model::isFieldText(playlist)) {
        return;
    }
    const QString playlistKey = playerPlaylistKey(playlist);
    QVariantMap forSetting = mapAt(data.playerPersistence, settingKey);
    QVariantMap forPlaylist = mapAt(forSetting, playlistKey);
    if (value) {
        forPlaylist.insert(title, *value);
    } else {
        // The surrounding maps stay in place, but playerSetting() answers none because the title
        // is gone from the innermost one.
        forPlaylist.remove(title);
    }
    forSetting.insert(playlistKey, forPlaylist);
    data.playerPersistence.insert(settingKey, forSetting);
}

// Handles one setting per call, so a full rename needs a call for each of playerSettingKeys(). The
// main library's entry moves as well, being one more map in forSetting. An entry already under
// newTitle is replaced.
void renamePlayerSettings(LibraryData& data, const QString& oldTitle, const QString& settingKey,
                          const QString& newTitle) {
    QVariantMap forSetting = mapAt(data.playerPersistence, settingKey);
    for (auto it = forSetting.begin(); it != forSetting.end(); ++it) {
        QVariantMap forPlaylist = it->toMap();
        if (forPlaylist.contains(oldTitle)) {
            // take() has removed the old entry before insert() runs, so a rename to the same title
            // keeps its value.
            forPlaylist.insert(newTitle, forPlaylist.take(oldTitle));
            *it = forPlaylist;
        }
    }
    data.playerPersistence.insert(settingKey, forSetting);
}

void copySettings(LibraryData& data, const QString& title, const QString& fromPlaylist,
                  const QString& toPlaylist) {
    // Read through transposition(), so an out-of-range key is cleaned from the source instead of
    // being copied on.
    if (const std::optional<int> key = transposition(data, title, fromPlaylist)) {
        const auto song = data.songs.constFind(title);
        // Without the song its own key is unknown; kNoKey equals no key in 0..11, so the chosen
        // key is stored rather than dropped.
        const int own = song == data.songs.cend()
                            ? kNoKey
                            : model::integerValueOfKeySignature(song->keySignature);
        setTransposition(data, title, toPlaylist, *key, own);
    }
    for (const QString& settingKey : playerSettingKeys()) {
        // A setting the source lacks arrives as none, which asks for the target's entry to be
        // removed, so an older value does not linger there.
        setPlayerSetting(data, settingKey, playerSetting(data, settingKey, title, fromPlaylist),
                         title, toPlaylist);
    }
}

void deletePlaylistSettings(LibraryData& data, const QString& title, const QString& playlist) {
    QVariantMap all = mapAt(data.playlists, keys::kPlaylistsTranspositions);
    // Tested first so that a playlist without chosen keys does not gain an empty map.
    if (all.contains(playlist)) {
        QVariantMap forPlaylist = mapAt(all, playlist);
        forPlaylist.remove(title);
        all.insert(playlist, forPlaylist);
        data.playlists.insert(keys::kPlaylistsTranspositions, all);
    }
    for (const QString& settingKey : playerSettingKeys()) {
        setPlayerSetting(data, settingKey, std::nullopt, title, playlist);
    }
}

// Walks the playlists array by position and uses the name at the same index to find the player
// settings. Chosen keys are left to deleteTransposition(), which walks the transposition map by
// itself.
void deleteAllSettings(LibraryData& data, const QString& title) {
    for (const QString& settingKey : playerSettingKeys()) {
        setPlayerSetting(data, settingKey, std::nullopt, title, {});
    }
    const QStringList names = data.playlists.value(keys::kPlaylistNames).toStringList();
    QVariantList lists = playlistTitleLists(data);
    for (qsizetype i = 0; i < lists.size(); ++i) {
        QStringList titles = lists.at(i).toStringList();
        // A playlist may hold the same title more than once, so all occurrences must go.
        titles.removeAll(title);
        lists[i] = titles;
        // A list beyond the last name still loses the title, but has no name to look settings up
        // by.
        if (i < names.size()) {
            for (const QString& settingKey : playerSettingKeys()) {
                setPlayerSetting(data, settingKey, std::nullopt, title, names.at(i));
            }
        }
    }
    data.playlists.insert(keys::kPlaylistsArray, lists);
    deleteTransposition(data, title);
    removeAllChordDiagrams(data, title);
}

const QStringList& diagramTypes() {
    static const QStringList list{QString(keys::kDiagramGuitar), QString(keys::kDiagramUkulele),
                                  QString(keys::kDiagramPianoOneHand),
                                  QString(keys::kDiagramPianoTwoHands),
                                  QString(keys::kDiagramChordScales)};
    return list;
}

std::optional<int> chordDiagram(const LibraryData& data, const QString& type, const QString& chord,
                                const QString& title) {
    const QVariantMap forSong = mapAt(mapAt(data.chordDiagrams, type), title);
    const auto found = forSong.constFind(chord);
    if (found == forSong.cend()) {
        return std::nullopt;
    }
    // A value that is no number, or none an int holds, chose nothing: the default
    // diagram shows instead of one picked by a truncated number.
    bool ok = false;
    const qlonglong value = found->toLongLong(&ok);
    // Compared in 64 bits before the cast: with a 32-bit int, 4294967297 would otherwise come out
    // as 1.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

void setChordDiagram(LibraryData& data, const QString& type, int value, const QString& chord,
                     const QString& title) {
    // As for the player settings: a key the settings file cannot keep would make every
    // later save fail (a backup's block may name any chord).
    if (!model::isFieldText(chord) || !model::isFieldText(title)) {
        return;
    }
    QVariantMap forType = mapAt(data.chordDiagrams, type);
    QVariantMap forSong = mapAt(forType, title);
    if (value == -1) {
        forSong.remove(chord);
    } else {
        forSong.insert(chord, value);
    }
    forType.insert(title, forSong);
    data.chordDiagrams.insert(type, forType);
}

// Diagrams are nested by title before chord, so one removal at title level drops the choices for
// all of the song's chords in this type.
void removeChordDiagrams(LibraryData& data, const QString& type, const QString& title) {
    QVariantMap forType = mapAt(data.chordDiagrams, type);
    forType.remove(title);
    data.chordDiagrams.insert(type, forType);
}

void removeAllChordDiagrams(LibraryData& data, const QString& title) {
    for (const QString& type : diagramTypes()) {
        removeChordDiagrams(data, type, title);
    }
}

void renameChordDiagrams(LibraryData& data, const QString& type, const QString& oldTitle,
                         const QString& newTitle) {
    QVariantMap forType = mapAt(data.chordDiagrams, type);
    // take() on a missing title would return an invalid value, and inserting that would overwrite
    // whatever newTitle already has.
    if (!forType.contains(oldTitle)) {
        return;
    }
    // The whole chord map moves; choices already under newTitle are replaced, not merged.
    forType.insert(newTitle, forType.take(oldTitle));
    data.chordDiagrams.insert(type, forType);
}

// The types are independent: one without the old title stays as it is while the others are
// renamed.
void renameAllChordDiagrams(LibraryData& data, const QString& oldTitle, const QString& newTitle) {
    for (const QString& type : diagramTypes()) {
        renameChordDiagrams(data, type, oldTitle, newTitle);
    }
}

}  // namespace library::settings
