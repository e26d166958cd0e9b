#include "library/disk_merge.h"

#include <QHash>
#include <QSet>
#include <QVariantList>

#include <algorithm>

#include "foundation/property_list.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/library_store.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library::disk_merge {
namespace {

const QStringList* titlesNamed(const Stored& stored, const QString& name) {
    for (const auto& [playlist, titles] : stored.playlists) {
        if (playlist == name) {
            return &titles;
        }
    }
    return nullptr;
}

QSet<QString> setOf(const QStringList& titles) {
    return QSet<QString>(titles.cbegin(), titles.cend());
}

QHash<QString, qsizetype> countsOf(const QStringList& titles) {
    QHash<QString, qsizetype> counts;
    for (const QString& title : titles) {
        ++counts[title];
    }
    return counts;
}

// The form the settings file gives back (texts as QString, numbers as qint64, lists as
// QVariantList), so values compare alike whichever side they come from.
QVariantMap normalMap(const QVariant& value) {
    const foundation::Result<QVariant> normal = foundation::PropertyList::normalized(value);
    return normal ? normal->toMap() : value.toMap();
}

// Titles added to or taken out of one playlist there, laid onto ours. A playlist may
// hold a title more than once: what changed there is counted, and the copies this
// library added or took out alike are not done again.
bool takeInPlaylistChanges(LibraryData& data, const QString& name, const QStringList& base,
                           const QStringList& disk) {
    bool changed = false;
    const QHash<QString, qsizetype> before = countsOf(base);
    const QHash<QString, qsizetype> after = countsOf(disk);
    const QHash<QString, qsizetype> ours =
        countsOf(songs::playlistTitles(data, name).value_or(QStringList()));
    QSet<QString> seen;
    for (const QString& title : disk) {
        if (seen.contains(title)) {
            continue;
        }
        seen.insert(title);
        const qsizetype added = after.value(title) - before.value(title);
        const qsizetype addedHere = std::max<qsizetype>(0, ours.value(title) - before.value(title));
        // A song trashed here stays out of the playlists (the add refuses it).
        for (qsizetype i = addedHere; i < added && data.hasSong(title); ++i) {
            changed |= songs::addSongToPlaylist(data, name, title);
        }
    }
    seen.clear();
    for (const QString& title : base) {
        if (seen.contains(title)) {
            continue;
        }
        seen.insert(title);
        const qsizetype removed = before.value(title) - after.value(title);
        const qsizetype removedHere =
            std::max<qsizetype>(0, before.value(title) - ours.value(title));
        for (qsizetype i = removedHere; i < removed; ++i) {
            changed |= songs::removeSongFromPlaylist(data, name, title);
        }
    }
    return changed;
}

bool takeInPlaylistsAndTrash(LibraryData& data, const Stored& base, const Stored& disk) {
    bool changed = false;
    // Playlists first: a song trashed there has left its playlists there too.
    for (const auto& [name, titles] : disk.playlists) {
        const QStringList* before = titlesNamed(base, name);
        if (before == nullptr && !songs::playlistTitles(data, name)) {
            if (!songs::createPlaylist(data, name)) {
                continue;
            }
            changed = true;
        }
        changed |= takeInPlaylistChanges(data, name, before ? *before : QStringList(), titles);
    }
    // A playlist deleted there goes here too, unless its songs were changed here. A song
    // that left the library (trashed or deleted, maybe there) left its playlists with
    // it: that is no change of the playlist.
    const auto stillListed = [&data](const QStringList& titles) {
        QStringList kept;
        for (const QString& title : titles) {
            if (data.songs.contains(title) && !data.trashed.contains(title)) {
                kept.append(title);
            }
        }
        return kept;
    };
    for (const auto& [name, titles] : base.playlists) {
        const std::optional<QStringList> ours = songs::playlistTitles(data, name);
        if (titlesNamed(disk, name) == nullptr && ours &&
            (*ours == titles || stillListed(*ours) == stillListed(titles))) {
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
    return changed;
}

// A value as both sides left it; an invalid QVariant is an entry that is not there.
// Maps changed on both sides are merged entry by entry; any other value changed on
// both sides keeps ours.
QVariant mergedValue(const QVariant& base, const QVariant& ours, const QVariant& disk) {
    if (disk == base || ours == disk) {
        return ours;
    }
    if (ours == base) {
        return disk;
    }
    const auto isMap = [](const QVariant& value) {
        return value.typeId() == QMetaType::QVariantMap;
    };
    if (!isMap(ours) || !isMap(disk) || (base.isValid() && !isMap(base))) {
        return ours;
    }
    const QVariantMap before = base.toMap();
    const QVariantMap mine = ours.toMap();
    const QVariantMap there = disk.toMap();
    QVariantMap merged;
    QSet<QString> keys(mine.keyBegin(), mine.keyEnd());
    keys.unite(QSet<QString>(there.keyBegin(), there.keyEnd()));
    keys.unite(QSet<QString>(before.keyBegin(), before.keyEnd()));
    for (const QString& key : std::as_const(keys)) {
        const QVariant value = mergedValue(before.value(key), mine.value(key), there.value(key));
        if (value.isValid()) {
            merged.insert(key, value);
        }
    }
    return merged;
}

QVariantMap mergedMap(const QVariantMap& base, const QVariantMap& ours, const QVariantMap& disk) {
    return mergedValue(base, ours, disk).toMap();
}

// A recent list: titles put on it there come first (newest first), then ours without
// the titles taken off there; only songs the library holds, each once.
QStringList mergedRecent(const QStringList& base, const QStringList& ours, const QStringList& disk,
                         const LibraryData& data, bool withoutTrashed) {
    QStringList candidates;
    if (ours == base) {
        candidates = disk;
    } else {
        const QSet<QString> before = setOf(base);
        const QSet<QString> there = setOf(disk);
        const QSet<QString> mine = setOf(ours);
        for (const QString& title : disk) {
            if (!before.contains(title) && !mine.contains(title)) {
                candidates.append(title);
            }
        }
        for (const QString& title : ours) {
            if (!before.contains(title) || there.contains(title)) {
                candidates.append(title);
            }
        }
    }
    QStringList merged;
    QSet<QString> taken;
    for (const QString& title : std::as_const(candidates)) {
        if (merged.size() >= kRecentListLimit) {
            break;
        }
        if (data.hasSong(title) && !(withoutTrashed && data.trashed.contains(title)) &&
            !taken.contains(title)) {
            taken.insert(title);
            merged.append(title);
        }
    }
    return merged;
}

QVariantMap transpositionsOf(const QVariant& titles, const QVariant& values) {
    const QStringList names = titles.toStringList();
    const QVariantList keys = values.toList();
    QVariantMap map;
    for (qsizetype i = 0; i < names.size() && i < keys.size(); ++i) {
        map.insert(names.at(i), keys.at(i));
    }
    return normalMap(map);
}

// The chosen keys back in their two parallel lists: ours in our order, then new ones.
void storeTranspositions(LibraryData& data, const QVariantMap& merged) {
    QStringList titles;
    QVariantList values;
    for (const QString& title :
         data.persistence.value(keys::kTransposedSongTitles).toStringList()) {
        if (merged.contains(title) && !titles.contains(title)) {
            titles.append(title);
            values.append(merged.value(title));
        }
    }
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        if (!titles.contains(it.key())) {
            titles.append(it.key());
            values.append(*it);
        }
    }
    data.persistence.insert(keys::kTransposedSongTitles, titles);
    data.persistence.insert(keys::kTransposedSongValues, values);
}

bool takeInSettings(LibraryData& data, const Stored& base, const Stored& disk) {
    const Stored ours = storedOf(data);
    bool changed = false;
    if (disk.transpositions != base.transpositions) {
        const QVariantMap merged =
            mergedMap(base.transpositions, ours.transpositions, disk.transpositions);
        if (merged != ours.transpositions) {
            storeTranspositions(data, merged);
            changed = true;
        }
    }
    if (disk.playlistTranspositions != base.playlistTranspositions) {
        const QVariantMap merged = mergedMap(
            base.playlistTranspositions, ours.playlistTranspositions, disk.playlistTranspositions);
        if (merged != ours.playlistTranspositions) {
            // None left: the key goes, as for a library that never had one.
            if (merged.isEmpty()) {
                data.playlists.remove(keys::kPlaylistsTranspositions);
            } else {
                data.playlists.insert(keys::kPlaylistsTranspositions, merged);
            }
            changed = true;
        }
    }
    if (disk.playerSettings != base.playerSettings) {
        const QVariantMap merged =
            mergedMap(base.playerSettings, ours.playerSettings, disk.playerSettings);
        if (merged != ours.playerSettings) {
            data.playerPersistence = merged;
            changed = true;
        }
    }
    if (disk.chordDiagrams != base.chordDiagrams) {
        const QVariantMap merged =
            mergedMap(base.chordDiagrams, ours.chordDiagrams, disk.chordDiagrams);
        if (merged != ours.chordDiagrams) {
            data.chordDiagrams = merged;
            changed = true;
        }
    }
    const auto takeInRecent = [&](QStringList& list, const QStringList& before,
                                  const QStringList& there, bool withoutTrashed) {
        if (there == before) {
            return;
        }
        const QStringList merged = mergedRecent(before, list, there, data, withoutTrashed);
        if (merged != list) {
            list = merged;
            changed = true;
        }
    };
    takeInRecent(data.lastViewed, base.lastViewed, disk.lastViewed, true);
    takeInRecent(data.lastImport, base.lastImport, disk.lastImport, false);
    takeInRecent(data.lastEdited, base.lastEdited, disk.lastEdited, false);
    return changed;
}

}  // namespace

Stored storedOf(const LibraryData& data) {
    if (!data.held.isEmpty()) {
        // The held entries are in the files: they are no change of another program's.
        return storedOf(store::withHeldEntries(data));
    }
    Stored stored;
    stored.trash = data.trashed;
    for (const QString& name : songs::playlistNames(data)) {
        stored.playlists.append({name, songs::playlistTitles(data, name).value_or(QStringList())});
    }
    stored.lastViewed = data.lastViewed;
    stored.lastImport = data.lastImport;
    stored.lastEdited = data.lastEdited;
    stored.transpositions = transpositionsOf(data.persistence.value(keys::kTransposedSongTitles),
                                             data.persistence.value(keys::kTransposedSongValues));
    stored.playlistTranspositions = normalMap(data.playlists.value(keys::kPlaylistsTranspositions));
    stored.playerSettings = normalMap(data.playerPersistence);
    stored.chordDiagrams = normalMap(data.chordDiagrams);
    return stored;
}

Stored storedIn(const QVariantMap& values) {
    Stored stored;
    stored.trash = values.value(keys::kTrashedSongsArray).toStringList();
    const QStringList names = values.value(keys::kPlaylistNames).toStringList();
    const QVariantList titles = values.value(keys::kPlaylistsArray).toList();
    for (qsizetype i = 0; i < names.size() && i < titles.size(); ++i) {
        stored.playlists.append({names.at(i), titles.at(i).toStringList()});
    }
    stored.lastViewed = values.value(keys::kLastViewedSongs).toStringList();
    stored.lastImport = values.value(keys::kLastImportedSongs).toStringList();
    stored.lastEdited = values.value(keys::kLastEditedSongs).toStringList();
    stored.transpositions = transpositionsOf(values.value(keys::kTransposedSongTitles),
                                             values.value(keys::kTransposedSongValues));
    stored.playlistTranspositions = normalMap(values.value(keys::kPlaylistsTranspositions));
    // Read as the library reads them: settings under the older keys, not moved yet,
    // are the same settings (else a save would take them for deleted on disk).
    stored.playerSettings = normalMap(loader::loadSettingsMaps(values).playerPersistence);
    stored.chordDiagrams = normalMap(values.value(keys::kChordDiagramsPersistence));
    return stored;
}

bool takeInChanges(LibraryData& data, const Stored& base, const Stored& disk) {
    if (base == disk) {
        return false;
    }
    const bool lists = takeInPlaylistsAndTrash(data, base, disk);
    // After the lists: a song trashed there has lost its settings there too.
    const bool settings = takeInSettings(data, base, disk);
    if (lists) {
        index::setupSongsSort(data);
    }
    return lists || settings;
}

}  // namespace library::disk_merge
