#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "foundation/log.h"
#include "library/input_limits.h"
#include "library/song_book.h"
#include "library/song_file.h"

namespace library {

int SongBook::importSongsFromFile(const QString& path, input::RefusedRecords* refused) {
    if (path.isEmpty()) {
        return 0;
    }
    const foundation::Result<QByteArray> bytes =
        input::readInputFile(path, input::kMaxSongFileBytes);
    if (!bytes) {
        foundation::log("%@", bytes.error().detail);
        return 0;
    }
    const song_file::FileImport imported =
        locked([&](LibraryData& data) { return song_file::importSongArchive(data, *bytes, path); });
    if (refused != nullptr) {
        refused->append(imported.refused);
    }
    if (imported.consumed) {
        savePersistenceDataInBackground();
        removeFileAtPath(path);
    }
    return imported.result;
}

int SongBook::importUserSongFile(const QString& path, input::RefusedRecords* refused) {
    // A FIFO or a device would be copied without end; a huge file is refused unread.
    const QFileInfo source(path);
    if (!source.isFile() || source.size() > input::kMaxSongFileBytes) {
        foundation::log("not imported, no regular file of at most %@ bytes: %@",
                        QString::number(input::kMaxSongFileBytes), path);
        return 0;
    }
    // Each copy gets a folder of its own: the file name names the playlist, so the
    // copy keeps it even when another file of that name waits in the inbox.
    const QString folder = QDir(inboxFolder()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(folder)) {
        return 0;
    }
    const QString copy = QDir(folder).filePath(QFileInfo(path).fileName());
    if (!QFile::copy(path, copy)) {
        QDir(folder).removeRecursively();
        return 0;
    }
    const int result = importSongsFromFile(copy, refused);
    // The copy is ours alone: whatever the import made of it (refused, or a song the
    // library already holds), nothing of it stays in the inbox.
    QDir(folder).removeRecursively();
    return result;
}

QString SongBook::inboxFolder() const {
    return QDir(m_documentsFolder).filePath(QStringLiteral("Inbox"));
}

void SongBook::removeFileAtPath(const QString& path) {
    QFile file(path);
    if (!file.remove()) {
        foundation::log("error deleting imported .zvb file: %@", file.errorString());
    }
}

std::optional<QByteArray> SongBook::dataForSong(const model::Song& song,
                                                const QString& playlist) const {
    return locked(
        [&](const LibraryData& data) { return song_file::dataForSong(data, song, playlist); });
}

std::optional<QByteArray> SongBook::dataForPlaylist(const std::optional<QString>& playlist) const {
    return locked(
        [&](const LibraryData& data) { return song_file::dataForPlaylist(data, playlist); });
}

}  // namespace library
