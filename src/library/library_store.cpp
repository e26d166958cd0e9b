#include "library/library_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#include "foundation/durable_file.h"
#include "foundation/property_list.h"
#include "library/library_keys.h"
#include "model/zorvi_coder.h"

namespace library::store {
namespace {

void insertWhenSet(QVariantMap& record, const QString& key, const QString& value) {
    if (!value.isNull()) {
        record.insert(key, value);
    }
}

// Scrambling a chart costs many times more than finding it again, and most charts do
// not change between two saves: each save reuses the texts of the one before it and
// keeps only the charts it wrote. The texts depend on the chart alone.
class ScrambledCharts {
public:
    QString scrambled(const QString& chart) {
        auto found = m_previous.constFind(chart);
        QString text = found != m_previous.cend() ? *found : model::ZorviCoder::nascondi(chart);
        m_current.insert(chart, text);
        return text;
    }
    // The charts of this save become the ones the next save looks in.
    void finish() {
        m_previous = std::move(m_current);
        m_current.clear();
    }

private:
    QHash<QString, QString> m_previous;
    QHash<QString, QString> m_current;
};

std::optional<QVariant> valueWhenSet(const QVariantMap& map, QLatin1StringView key) {
    const auto found = map.constFind(key);
    if (found == map.cend()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace

QVariantList libraryRecords(const QHash<QString, model::Song>& songs, const QStringList& titles) {
    // Made once: a key built per record would cost an allocation each.
    static const QString kTitle(keys::kRecordTitle);
    static const QString kComposer(keys::kRecordComposer);
    static const QString kStyle(keys::kRecordStyle);
    static const QString kKeySignature(keys::kRecordKeySignature);
    static const QString kChordProgression(keys::kRecordChordProgression);
    static std::mutex cacheMutex;
    static ScrambledCharts cache;
    const std::lock_guard lock(cacheMutex);

    QVariantList records;
    records.reserve(titles.size());
    for (const QString& title : titles) {
        const auto song = songs.constFind(title);
        if (song == songs.cend() || song->title.isEmpty()) {
            continue;
        }
        QVariantMap record;
        insertWhenSet(record, kTitle, song->title);
        insertWhenSet(record, kComposer, song->composer);
        insertWhenSet(record, kStyle, song->style);
        insertWhenSet(record, kKeySignature, song->keySignature);
        if (!song->chordProgression.isNull()) {
            record.insert(kChordProgression, cache.scrambled(song->chordProgression));
        }
        records.append(record);
    }
    cache.finish();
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
    if (const foundation::Status written = foundation::writeFileDurably(path, *bytes); !written) {
        return foundation::makeError(QStringLiteral("error.library.unwritable"),
                                     written.error().detail);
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
