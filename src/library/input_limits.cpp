#include "library/input_limits.h"

#include <QFile>
#include <QFileInfo>

namespace library::input {

bool holdsControlCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return true;
        }
    }
    return false;
}

bool isCleanSong(const model::Song& song) {
    for (const QString* text :
         {&song.title, &song.composer, &song.composerLastName, &song.style, &song.keySignature,
          &song.timeSignature, &song.chordProgression, &song.playerStyle}) {
        if (holdsControlCharacter(*text)) {
            return false;
        }
    }
    return song.chordProgression.size() <= kMaxChartLength;
}

foundation::Status checkInputFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                     QStringLiteral("%1: no such file").arg(path));
    }
    if (!info.isFile()) {
        return foundation::makeError(QStringLiteral("IMPORT_NOT_A_REGULAR_FILE"),
                                     QStringLiteral("%1: not a regular file").arg(path));
    }
    if (info.size() > maxBytes) {
        return foundation::makeError(
            QStringLiteral("IMPORT_FILE_TOO_LARGE"),
            QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    }
    return {};
}

foundation::Result<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    if (const foundation::Status checked = checkInputFile(path, maxBytes); !checked) {
        return checked.error();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                     QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        return foundation::makeError(
            QStringLiteral("IMPORT_FILE_TOO_LARGE"),
            QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    }
    return bytes;
}

}  // namespace library::input
