/*
 * Converts the library in memory to what is stored: key and value pairs for the defaults store,
 * and a song file encoded and decoded through library_file. Playlist, trash and song settings
 * whose songs are absent live apart in `data.held`; defaultsEntries merges them into a copy first,
 * so a save does not lose them and the live data stays unchanged. File functions return errors as
 * results. Files set aside or refused records get a stamped name beside the library file, chosen
 * by one shared helper.
 */
#include "library/library_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/durable_file.h"
#include "foundation/property_list.h"
#include "library/held_entries.h"
#include "library/library_keys.h"

namespace library::store {
namespace {

// Keeps a key that was never set (no value) apart from one set to an empty list or map, so
// defaultsEntries can pass that difference on.
std::optional<QVariant> valueWhenSet(const QVariantMap& map, QLatin1StringView key) {
    const auto found = map.constFind(key);
    if (found == map.cend()) {
        return std::nullopt;
    }
    return *found;
}

// "NAME" + `tag` + the UTC time, and "-1", "-2" ... when that name exists.
QString freeSidePath(const QString& path, const QString& tag, const QDateTime& now) {
    const QFileInfo info(path);
    // The stamp counts whole seconds, so a third copy made within the same second ends in "-2".
    // UTC keeps the stamps from repeating when local clocks are set back.
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 0;; ++attempt) {
        const QString suffix = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt);
        const QString target = info.dir().filePath(info.fileName() + tag + stamp + suffix);
        // A link at the name (one that leads nowhere too) is no free name: the write
        // would follow it.
        if (const QFileInfo taken(target); !taken.exists() && !taken.isSymLink()) {
            return target;
        }
    }
}

// A held entry stands for a song of the kept copy, which it names by its title alone: it
// is written back only while no song of the library has that title. A song that came
// in under it since is another song, and is given none of the kept one's places or keys.
bool isStillHeld(const LibraryData& data, const QString& title) {
    return !data.hasSong(title);
}

// `titles` with the held ones of `stored` (the playlist as the load found it) back in
// their places: each after the title it followed there, as far as that one is still in.
QStringList withHeld(QStringList titles, const QStringList& stored, const LibraryData& data) {
    // `at` is where the next held title goes. With titles [A, B] and stored [A, X, B, Y], X and Y
    // held: A sets it to 1, X goes in at 1, B (now at 2) sets it to 3, and Y goes in at 3, giving
    // [A, X, B, Y].
    qsizetype at = 0;
    for (const QString& title : stored) {
        if (!isStillHeld(data, title)) {
            // A title the user has taken out of the playlist leaves `at` alone, so a held title
            // after it follows the last one still found, or goes to the front when there is none.
            if (const qsizetype found = titles.indexOf(title); found >= 0) {
                at = found + 1;
            }
        } else if (!titles.contains(title)) {
            titles.insert(at++, title);
        }
    }
    return titles;
}

// The playlists' and the trash's values with the held entries (library_data.h) back in,
// for the playlists the user still has.
QVariantMap playlistsWithHeld(const LibraryData& data) {
    QVariantMap playlists = data.playlists;
    const QStringList names = playlists.value(keys::kPlaylistNames).toStringList();
    QVariantList lists = playlists.value(keys::kPlaylistsArray).toList();
    for (const auto& [name, stored] : data.held.playlists) {
        // Names and lists are parallel arrays matched by index. A playlist deleted or renamed
        // since the load has no index here, and its held titles are dropped; the size check covers
        // an array shorter than the names.
        if (const qsizetype i = names.indexOf(name); i >= 0 && i < lists.size()) {
            lists[i] = withHeld(lists.at(i).toStringList(), stored, data);
        }
    }
    // Inserted only when something is held, so an array key that was never set is not created here
    // and still reaches defaultsEntries without a value.
    if (!data.held.playlists.isEmpty()) {
        playlists.insert(keys::kPlaylistsArray, lists);
    }
    if (!data.held.playlistTranspositions.isEmpty()) {
        QVariantMap all = playlists.value(keys::kPlaylistsTranspositions).toMap();
        for (auto it = data.held.playlistTranspositions.cbegin();
             it != data.held.playlistTranspositions.cend(); ++it) {
            if (!names.contains(it.key())) {
                continue;
            }
            QVariantMap chosen = all.value(it.key()).toMap();
            const QVariantMap held = it->toMap();
            for (auto title = held.cbegin(); title != held.cend(); ++title) {
                // A transposition already present for the title wins over the held one.
                if (isStillHeld(data, title.key()) && !chosen.contains(title.key())) {
                    chosen.insert(title.key(), *title);
                }
            }
            all.insert(it.key(), chosen);
        }
        playlists.insert(keys::kPlaylistsTranspositions, all);
    }
    return playlists;
}

// Unlike in playlists, held titles go to the end of the trash, in their held order; their former
// places are not restored.
QStringList trashWithHeld(const LibraryData& data) {
    QStringList trash = data.trashed;
    for (const QString& title : data.held.trash) {
        if (isStillHeld(data, title) && !trash.contains(title)) {
            trash.append(title);
        }
    }
    return trash;
}

}  // namespace

// Each step reads the untouched `data` and changes only the copy, so the test for a still-held
// title sees the same songs throughout.
LibraryData withHeldEntries(const LibraryData& data) {
    LibraryData written = data;
    if (!data.held.isEmpty()) {
        written.playlists = playlistsWithHeld(data);
        written.trashed = trashWithHeld(data);
        held::writeSongSettingsBack(written, data);
        // Clearing this ends the recursion in defaultsEntries: its second call finds nothing held
        // and builds the plain list.
        written.held = {};
    }
    return written;
}

// An entry without a value stands for a key that is not set. The list has the same keys in both
// branches, which storedKeys relies on.
QList<DefaultsEntry> defaultsEntries(const LibraryData& data) {
    if (!data.held.isEmpty()) {
        QList<DefaultsEntry> entries = defaultsEntries(withHeldEntries(data));
        for (DefaultsEntry& entry : entries) {
            if (entry.first == QLatin1StringView(held::kTakenTitlesKey)) {
                // Taken from the original `data`, because the merged copy no longer has held
                // entries and so left this key without a value.
                entry.second = held::takenTitlesValue(data);
            }
        }
        return entries;
    }
    return {
        {QString(keys::kTransposedSongTitles),
         valueWhenSet(data.persistence, keys::kTransposedSongTitles)},
        {QString(keys::kTransposedSongValues),
         valueWhenSet(data.persistence, keys::kTransposedSongValues)},
        {QString(keys::kPlaylistNames), valueWhenSet(data.playlists, keys::kPlaylistNames)},
        {QString(keys::kPlaylistsArray), valueWhenSet(data.playlists, keys::kPlaylistsArray)},
        {QString(keys::kPlaylistsTranspositions),
         valueWhenSet(data.playlists, keys::kPlaylistsTranspositions)},
        {QString(keys::kPlayerPersistence), QVariant(data.playerPersistence)},
        {QString(keys::kChordDiagramsPersistence), QVariant(data.chordDiagrams)},
        {QString(keys::kMainSongArray), QVariant(data.mainLibrary)},
        {QString(keys::kLastViewedSongs), QVariant(data.lastViewed)},
        {QString(keys::kLastImportedSongs), QVariant(data.lastImport)},
        {QString(keys::kLastEditedSongs), QVariant(data.lastEdited)},
        {QString(keys::kTrashedSongsArray), QVariant(data.trashed)},
        {QString(held::kTakenTitlesKey), std::nullopt},  // set above while entries are held
    };
}

const QStringList& replacedKeys() {
    static const QStringList list = {QString(keys::kOldPlayerStyle), QString(keys::kOldPlayerTempo),
                                     QString(keys::kOldPlayerChoruses)};
    return list;
}

// Derived from the entries of an empty library, so a key added to defaultsEntries is included here
// by itself. This works only while unset keys are listed there too, instead of being left out. The
// replaced keys have no entry and are added by hand. Built once, on first use.
const QStringList& storedKeys() {
    static const QStringList list = [] {
        QStringList all;
        for (const DefaultsEntry& entry : defaultsEntries(LibraryData{})) {
            all.append(entry.first);
        }
        all << replacedKeys();
        return all;
    }();
    return list;
}

foundation::Result<QList<library_file::Record>> readLibraryFile(const QString& path,
                                                                library_file::Charts charts) {
    const foundation::Result<std::optional<QByteArray>> bytes = readLibraryBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    // No bytes at all is not an error: it reads as a library without songs. Bytes that do not
    // decode still fail.
    if (!bytes->has_value()) {
        return QList<library_file::Record>();
    }
    return library_file::decodeAll(**bytes, charts);
}

foundation::Result<std::optional<QByteArray>> readLibraryBytes(const QString& path) {
    return foundation::readRegularFile(path);
}

foundation::Status writeLibraryFile(const QString& path, const QHash<QString, model::Song>& songs,
                                    const QStringList& titles) {
    // Encoding comes before anything touches the disk, so songs that cannot be encoded leave the
    // existing file as it was.
    const foundation::Result<QByteArray> bytes = library_file::encode(songs, titles);
    if (!bytes) {
        return bytes.error();
    }
    // The result is not looked at here: if the folder is still absent, the write below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const foundation::Status written = foundation::writeFileDurably(path, *bytes); !written) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     written.error().detail);
    }
    return {};
}

// The target is in the same folder as the file. On success nothing is left at `path`, and the new
// path is returned.
foundation::Result<QString> moveAside(const QString& path, const QDateTime& now) {
    const QString target = freeSidePath(path, QStringLiteral(".corrupt-"), now);
    if (!QFile::rename(path, target)) {
        return foundation::makeError(QStringLiteral("error.library.unreadable"),
                                     QStringLiteral("could not move %1 aside").arg(path));
    }
    return target;
}

// The pattern matches the names moveAside gives, not the ".rejected-" files. QDir sorts by name by
// default, so the stamps put older copies first.
QStringList keptCopies(const QString& path) {
    const QFileInfo info(path);
    const QStringList names = info.dir().entryList({info.fileName() + QStringLiteral(".corrupt-*")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    QStringList copies;
    for (const QString& name : names) {
        copies.append(info.dir().filePath(name));
    }
    return copies;
}

// Writes the records as an XML property list to a new file of their own; the library file is
// neither read nor changed.
foundation::Result<QString> keepRejected(const QString& path, const QVariantList& records,
                                         const QDateTime& now) {
    const foundation::Result<QByteArray> bytes =
        foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml);
    if (!bytes) {
        return bytes.error();
    }
    const QString target = freeSidePath(path, QStringLiteral(".rejected-"), now);
    if (const foundation::Status written = foundation::writeFileDurably(target, *bytes); !written) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     written.error().detail);
    }
    return target;
}

}  // namespace library::store
