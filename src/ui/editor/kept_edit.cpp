/*
 * Stores one edited song as a property list, reads it back and deletes it, with the writer and the
 * reader sharing one set of record keys. The song is required in the record, while the former
 * title and the playlist are added only when present. Reading checks the types on the way and
 * returns nothing when the song is unusable, rather than a partly filled edit.
 */
#include "ui/editor/kept_edit.h"

#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "foundation/property_list.h"

#include <QDir>
#include <QFile>
#include <QVariantMap>

namespace ui::editor {
namespace {

const QString kSongKey = QStringLiteral("song");
const QString kRenamedFromKey = QStringLiteral("renamedFrom");
const QString kPlaylistKey = QStringLiteral("playlist");
// A kept song is one chart and its info: anything much larger is no such file.
constexpr qint64 kMaxKeptBytes = qint64(16) << 20;

}  // namespace

QString keptEditPath(const QString& settingsFolder) {
    return QDir(settingsFolder).filePath(QStringLiteral("UnsavedEdit.plist"));
}

foundation::Status keepEdit(const KeptEdit& edit, const QString& path) {
    QVariantMap record{{kSongKey, edit.song.songDictionary()}};
    // Null, not empty, marks an edit without a rename, so an empty former title would still be
    // written.
    if (!edit.renamedFrom.isNull()) {
        record.insert(kRenamedFromKey, edit.renamedFrom);
    }
    if (edit.playlist) {
        record.insert(kPlaylistKey, *edit.playlist);
    }
    const foundation::Result<QByteArray> bytes =
        foundation::PropertyList::write(record, foundation::PropertyListFormat::Binary);
    if (!bytes.ok()) {
        return bytes.error();
    }
    return foundation::writeFileDurably(path, bytes.value());
}

std::optional<KeptEdit> readKeptEdit(const QString& path) {
    // Read as the library's own files are: a FIFO or a link planted there is no kept edit.
    const foundation::Result<std::optional<QByteArray>> bytes =
        foundation::readRegularFile(path, kMaxKeptBytes);
    // The result has two layers: a failed read is an error and is logged, while a successful one
    // holding no value is simply no kept edit and passes silently.
    if (!bytes) {
        foundation::log("the kept edit cannot be read: %@", bytes.error().detail);
        return std::nullopt;
    }
    if (!bytes->has_value()) {
        return std::nullopt;
    }
    const foundation::Result<QVariant> read = foundation::PropertyList::read(**bytes);
    if (!read.ok() || read.value().typeId() != QMetaType::QVariantMap) {
        foundation::log("the kept edit %@ is damaged", path);
        return std::nullopt;
    }
    const QVariantMap record = read.value().toMap();
    const QVariant song = record.value(kSongKey);
    // A missing key gives an invalid QVariant, so this one test covers both an absent song and one
    // of the wrong type.
    if (song.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    KeptEdit edit{model::Song::fromDictionary(song.toMap()), {}, std::nullopt};
    if (edit.song.title.isEmpty() || edit.song.chordProgression.isNull()) {
        return std::nullopt;
    }
    // A wrong type here costs only this field: the song is still returned, with renamedFrom left
    // null.
    if (const QVariant from = record.value(kRenamedFromKey); from.typeId() == QMetaType::QString) {
        edit.renamedFrom = from.toString();
    }
    if (const QVariant list = record.value(kPlaylistKey); list.typeId() == QMetaType::QString) {
        edit.playlist = list.toString();
    }
    return edit;
}

void forgetKeptEdit(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path)) {
        foundation::log("the kept edit %@ could not be removed", path);
    }
}

}  // namespace ui::editor
