#include "library/disk_merge.h"

#include <QSet>

#include "library/library_keys.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library::disk_merge {
namespace {

const QStringList* titlesNamed(const Lists& lists, const QString& name) {
    for (const auto& [playlist, titles] : lists.playlists) {
        if (playlist == name) {
            return &titles;
        }
    }
    return nullptr;
}

QSet<QString> setOf(const QStringList& titles) {
    return QSet<QString>(titles.cbegin(), titles.cend());
}

// Titles added to or taken out of one playlist there, laid onto ours.
bool takeInPlaylistChanges(LibraryData& data, const QString& name, const QStringList& base,
                           const QStringList& disk) {
    bool changed = false;
    const QSet<QString> before = setOf(base);
    const QSet<QString> after = setOf(disk);
    for (const QString& title : disk) {
        // A song trashed here stays out of the playlists.
        if (!before.contains(title) && data.hasSong(title) && !data.trashed.contains(title)) {
            changed |= songs::addSongToPlaylist(data, name, title);
        }
    }
    for (const QString& title : base) {
        if (!after.contains(title)) {
            changed |= songs::removeSongFromPlaylist(data, name, title);
        }
    }
    return changed;
}

}  // namespace

Lists listsOf(const LibraryData& data) {
    Lists lists;
    lists.trash = data.trashed;
    for (const QString& name : songs::playlistNames(data)) {
        lists.playlists.append({name, songs::playlistTitles(data, name).value_or(QStringList())});
    }
    return lists;
}

Lists storedLists(const QVariantMap& stored) {
    Lists lists;
    lists.trash = stored.value(keys::kTrashedSongsArray).toStringList();
    const QStringList names = stored.value(keys::kPlaylistNames).toStringList();
    const QVariantList titles = stored.value(keys::kPlaylistsArray).toList();
    for (qsizetype i = 0; i < names.size() && i < titles.size(); ++i) {
        lists.playlists.append({names.at(i), titles.at(i).toStringList()});
    }
    return lists;
}

bool takeInListChanges(LibraryData& data, const Lists& base, const Lists& disk) {
    if (base == disk) {
        return false;
    }
    bool changed = false;
    // Playlists first: a song trashed there has left its playlists there too.
    for (const auto& [name, titles] : disk.playlists) {
        const QStringList* before = titlesNamed(base, name);
        if (before != nullptr) {
            changed |= takeInPlaylistChanges(data, name, *before, titles);
        } else if (!songs::playlistTitles(data, name)) {
            if (songs::createPlaylist(data, name)) {
                changed = true;
                takeInPlaylistChanges(data, name, {}, titles);
            }
        } else {
            changed |= takeInPlaylistChanges(data, name, {}, titles);
        }
    }
    for (const auto& [name, titles] : base.playlists) {
        if (titlesNamed(disk, name) == nullptr &&
            songs::playlistTitles(data, name) == std::optional<QStringList>(titles)) {
            changed |= songs::deletePlaylist(data, name);
        }
    }
    const QSet<QString> trashedBefore = setOf(base.trash);
    const QSet<QString> trashedNow = setOf(disk.trash);
    for (const QString& title : disk.trash) {
        if (!trashedBefore.contains(title)) {
            changed |= songs::trashSong(data, title, false);
        }
    }
    bool untrashed = false;
    for (const QString& title : base.trash) {
        if (!trashedNow.contains(title) && data.trashed.contains(title)) {
            songs::addSongToUntrash(data, title);
            untrashed = true;
        }
    }
    if (untrashed) {
        songs::finaliseSongsToUntrash(data);
        changed = true;
    }
    if (changed) {
        index::setupSongsSort(data);
    }
    return changed;
}

}  // namespace library::disk_merge
