#include "library/library_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/property_list.h"
#include "library/library_keys.h"
#include "model/zorvi_coder.h"

namespace library::store {
namespace {

void insertWhenSet(QVariantMap& record, QLatin1StringView key, const QString& value) {
    if (!value.isNull()) {
        record.insert(key, value);
    }
}

std::optional<QVariant> valueWhenSet(const QVariantMap& map, QLatin1StringView key) {
    const auto found = map.constFind(key);
    if (found == map.cend()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace

QVariantList libraryRecords(const QHash<QString, model::Song>& songs, const QStringList& titles) {
    QVariantList records;
    records.reserve(titles.size());
    for (const QString& title : titles) {
        const auto song = songs.constFind(title);
        if (song == songs.cend() || song->title.isEmpty()) {
            continue;
        }
        QVariantMap record;
        insertWhenSet(record, keys::kRecordTitle, song->title);
        insertWhenSet(record, keys::kRecordComposer, song->composer);
        insertWhenSet(record, keys::kRecordStyle, song->style);
        insertWhenSet(record, keys::kRecordKeySignature, song->keySignature);
        if (!song->chordProgression.isNull()) {
            record.insert(keys::kRecordChordProgression,
                          model::ZorviCoder::nascondi(song->chordProgression));
        }
        records.append(record);
    }
    return records;
}

QList<DefaultsEntry> defaultsEntries(const LibraryData& data) {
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
    };
}

const QStringList& storedKeys() {
    static const QStringList list = [] {
        QStringList all;
        for (const DefaultsEntry& entry : defaultsEntries(LibraryData{})) {
            all.append(entry.first);
        }
        all << QString(keys::kOldPlayerStyle) << QString(keys::kOldPlayerTempo)
            << QString(keys::kOldPlayerChoruses);
        return all;
    }();
    return list;
}

foundation::Result<QVariantList> readLibraryFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return QVariantList();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return foundation::makeError(QStringLiteral("error.library.unreadable"),
                                     file.errorString());
    }
    const foundation::Result<QVariant> root = foundation::PropertyList::read(file.readAll());
    if (!root) {
        return foundation::makeError(QStringLiteral("error.library.unreadable"),
                                     root.error().detail);
    }
    if (root->typeId() != QMetaType::QVariantList) {
        return foundation::makeError(QStringLiteral("error.library.unreadable"),
                                     QStringLiteral("the file holds no list of songs"));
    }
    return root->toList();
}

foundation::Status writeLibraryFile(const QString& path, const QVariantList& records) {
    const foundation::Result<QByteArray> bytes =
        foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml);
    if (!bytes) {
        return bytes.error();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     file.errorString());
    }
    return {};
}

foundation::Result<QString> moveAside(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target;
    for (int attempt = 0;; ++attempt) {
        const QString suffix = attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt);
        target =
            info.dir().filePath(info.fileName() + QStringLiteral(".corrupt-") + stamp + suffix);
        if (!QFileInfo::exists(target)) {
            break;
        }
    }
    if (!QFile::rename(path, target)) {
        return foundation::makeError(QStringLiteral("error.library.unreadable"),
                                     QStringLiteral("could not move %1 aside").arg(path));
    }
    return target;
}

}  // namespace library::store
