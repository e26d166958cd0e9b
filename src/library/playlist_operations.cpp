/*
 * Edits the playlists of a LibraryData in memory and keeps the data tied to their names in step.
 * Names and title lists are two arrays paired by index, while chosen keys and player settings are
 * maps keyed by playlist name; renaming and deleting therefore touch both kinds, and moving a
 * playlist only the arrays. The plain edits validate first, then change copies and store them
 * back, so a false from them leaves the data unchanged. The functions ending in WithSettings
 * combine these edits with copying or deleting the song's settings.
 */
#include <algorithm>

#include "library/library_keys.h"
#include "library/per_song_settings.h"
#include "library/song_index.h"
#include "library/song_operations.h"
#include "model/field_text.h"

namespace library::songs {
namespace {

QVariantList titleLists(const LibraryData& data) {
    return data.playlists.value(keys::kPlaylistsArray).toList();
}

// Stores both arrays together, for edits that change the number or order of playlists; writing one
// alone would pair names with the wrong titles.
void storePlaylists(LibraryData& data, const QStringList& names, const QVariantList& lists) {
    data.playlists.insert(keys::kPlaylistNames, names);
    data.playlists.insert(keys::kPlaylistsArray, lists);
}

// Moves (or drops, with an empty `to`) the entry of one playlist in a map of playlists.
QVariantMap movedEntry(QVariantMap map, const QString& from, const QString& to) {
    QVariant entry = map.take(from);
    if (!to.isEmpty()) {
        // A playlist without an entry gets an empty map under its new name; an entry already there
        // is replaced.
        map.insert(to, entry.isValid() ? entry : QVariantMap());
    }
    return map;
}

}  // namespace

QStringList playlistNames(const LibraryData& data) {
    return data.playlists.value(keys::kPlaylistNames).toStringList();
}

// None for an unknown name or one past the last stored list, which callers can tell from a
// playlist that is merely empty.
std::optional<QStringList> playlistTitles(const LibraryData& data, const QString& name) {
    const qsizetype at = playlistNames(data).indexOf(name);
    const QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size()) {
        return std::nullopt;
    }
    return lists.at(at).toStringList();
}

bool createPlaylist(LibraryData& data, const QString& name) {
    QStringList names = playlistNames(data);
    // Trimming serves only the test for a blank name; the name is compared and stored as given. It
    // must be unique because playlists are looked up by name.
    if (name.trimmed().isEmpty() || !model::isFieldText(name) || names.contains(name)) {
        return false;
    }
    QVariantList lists = titleLists(data);
    names.append(name);
    lists.append(QStringList());
    storePlaylists(data, names, lists);
    return true;
}

bool renamePlaylist(LibraryData& data, const QString& oldName, const QString& newName) {
    QStringList names = playlistNames(data);
    const qsizetype at = names.indexOf(oldName);
    // The last test also refuses a rename to the unchanged name.
    if (at < 0 || newName.trimmed().isEmpty() || !model::isFieldText(newName) ||
        names.contains(newName)) {
        return false;
    }
    // Replaced in place, so the title list at the same index still belongs to the playlist.
    names[at] = newName;
    data.playlists.insert(keys::kPlaylistNames, names);
    const QVariantMap transpositions = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
    data.playlists.insert(keys::kPlaylistsTranspositions,
                          movedEntry(transpositions, oldName, newName));
    for (const QString& settingKey : settings::playerSettingKeys()) {
        const QVariantMap forSetting = data.playerPersistence.value(settingKey).toMap();
        // Without this test movedEntry() would add an empty map under the new name.
        if (forSetting.contains(oldName)) {
            data.playerPersistence.insert(settingKey, movedEntry(forSetting, oldName, newName));
        }
    }
    return true;
}

bool deletePlaylist(LibraryData& data, const QString& name) {
    QStringList names = playlistNames(data);
    const qsizetype at = names.indexOf(name);
    if (at < 0) {
        return false;
    }
    QVariantList lists = titleLists(data);
    names.removeAt(at);
    // The array of lists may be shorter than the names, leaving nothing to remove here.
    if (at < lists.size()) {
        lists.removeAt(at);
    }
    storePlaylists(data, names, lists);
    if (data.playlists.contains(keys::kPlaylistsTranspositions)) {
        const QVariantMap transpositions =
            data.playlists.value(keys::kPlaylistsTranspositions).toMap();
        // The empty target makes movedEntry() drop the entry, so a later playlist of the same name
        // does not inherit these keys.
        data.playlists.insert(keys::kPlaylistsTranspositions, movedEntry(transpositions, name, {}));
    }
    for (const QString& settingKey : settings::playerSettingKeys()) {
        const QVariantMap forSetting = data.playerPersistence.value(settingKey).toMap();
        data.playerPersistence.insert(settingKey, movedEntry(forSetting, name, {}));
    }
    return true;
}

bool addSongToPlaylist(LibraryData& data, const QString& name, const QString& title) {
    const qsizetype at = playlistNames(data).indexOf(name);
    QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size() || !data.hasSong(title) || data.trashed.contains(title)) {
        return false;
    }
    QStringList titles = lists.at(at).toStringList();
    // Appended without a test for duplicates: a playlist may hold a title more than once.
    titles.append(title);
    lists[at] = titles;
    data.playlists.insert(keys::kPlaylistsArray, lists);
    // The empty source name means the main library, whose key and player settings are the starting
    // point in the playlist.
    settings::copySettings(data, title, {}, name);
    return true;
}

bool removeSongFromPlaylist(LibraryData& data, const QString& name, const QString& title) {
    const qsizetype at = playlistNames(data).indexOf(name);
    QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size()) {
        return false;
    }
    QStringList titles = lists.at(at).toStringList();
    if (!titles.removeOne(title)) {
        return false;
    }
    lists[at] = titles;
    data.playlists.insert(keys::kPlaylistsArray, lists);
    // Settings are stored per title, not per position: from A, B, A one removal leaves an A in
    // use, so its settings stay until the last A goes.
    if (!titles.contains(title)) {
        settings::deletePlaylistSettings(data, title, name);
    }
    return true;
}

bool movePlaylistEntry(LibraryData& data, const QString& name, qsizetype from, qsizetype to) {
    const qsizetype at = playlistNames(data).indexOf(name);
    QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size()) {
        return false;
    }
    QStringList titles = lists.at(at).toStringList();
    if (from < 0 || from >= titles.size() || to < 0 || to >= titles.size()) {
        return false;
    }
    // `to` is the index after the move: A, B, C moved from 0 to 2 gives B, C, A.
    titles.move(from, to);
    lists[at] = titles;
    data.playlists.insert(keys::kPlaylistsArray, lists);
    return true;
}

bool reorderPlaylist(LibraryData& data, const QString& name, const QStringList& order) {
    const qsizetype at = playlistNames(data).indexOf(name);
    QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size()) {
        return false;
    }
    // Sorted copies make the comparison independent of order: A, B, A accepts A, A, B but refuses
    // A, B.
    QStringList before = lists.at(at).toStringList();
    QStringList after = order;
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // Only the same titles, each as often: a reorder never adds or drops one.
    if (before != after) {
        return false;
    }
    lists[at] = order;
    data.playlists.insert(keys::kPlaylistsArray, lists);
    return true;
}

bool movePlaylist(LibraryData& data, qsizetype from, qsizetype to) {
    QStringList names = playlistNames(data);
    QVariantList lists = titleLists(data);
    if (from < 0 || from >= names.size() || to < 0 || to >= names.size()) {
        return false;
    }
    // Gives each name a list before the move: with three names and two lists, moving to index 2
    // would be out of range for the lists.
    while (lists.size() < names.size()) {
        lists.append(QStringList());
    }
    names.move(from, to);
    lists.move(from, to);
    storePlaylists(data, names, lists);
    return true;
}

// Removes by position, so the caller picks which of several equal titles goes. The song's settings
// are left to the caller.
bool removePlaylistEntry(LibraryData& data, const QString& name, qsizetype index) {
    const qsizetype at = playlistNames(data).indexOf(name);
    QVariantList lists = titleLists(data);
    if (at < 0 || at >= lists.size()) {
        return false;
    }
    QStringList titles = lists.at(at).toStringList();
    if (index < 0 || index >= titles.size()) {
        return false;
    }
    titles.removeAt(index);
    lists[at] = titles;
    data.playlists.insert(keys::kPlaylistsArray, lists);
    return true;
}

bool addSongToPlaylistWithSettings(LibraryData& data, const QString& name, const QString& title,
                                   const QString& settingsFrom, bool create) {
    // An existing name fails here, so with `create` the song is never added to a playlist that was
    // already there.
    if (create && !createPlaylist(data, name)) {
        return false;
    }
    if (!addSongToPlaylist(data, name, title)) {
        return create;  // the new playlist stands, empty
    }
    // Must follow addSongToPlaylist(), which copies the main library's settings; in the other
    // order those would overwrite the ones from settingsFrom.
    settings::copySettings(data, title, settingsFrom, name);
    return true;
}

bool removePlaylistEntryWithSettings(LibraryData& data, const QString& name, qsizetype index,
                                     bool trash) {
    const QStringList titles = playlistTitles(data, name).value_or(QStringList());
    if (index < 0 || index >= titles.size()) {
        return false;
    }
    // Read before the removal, after which the index stands for the next title or lies past the
    // end.
    const QString title = titles.at(index);
    if (!removePlaylistEntry(data, name, index)) {
        return false;
    }
    settings::deletePlaylistSettings(data, title, name);
    if (trash) {
        trashSong(data, title, true);
    }
    return true;
}

void removeSongFromPlaylistWithSettings(LibraryData& data, const QString& name,
                                        const QString& title) {
    // Each successful call removes one occurrence, so the loop ends once the title is gone.
    while (removeSongFromPlaylist(data, name, title)) {
    }
    // Runs even when the title was not in the list, so settings still stored for it there are
    // cleared as well.
    settings::deletePlaylistSettings(data, title, name);
}

bool trashPlaylistAndSongs(LibraryData& data, const QString& name, const CountProgress& progress) {
    const auto titles = playlistTitles(data, name);
    if (!titles) {
        return false;
    }
    // A copy: trashing takes each title out of this very playlist.
    const QStringList copy = *titles;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        trashSong(data, copy.at(i), false);
        if (progress) {
            // Counts from 1: a playlist of three songs reports 1, 2 and 3 of 3.
            progress(i + 1, copy.size());
        }
    }
    // Runs once after the last song; an empty playlist has trashed nothing and skips it.
    if (!copy.isEmpty()) {
        index::setupSongsSort(data);
    }
    return deletePlaylist(data, name);
}

}  // namespace library::songs
