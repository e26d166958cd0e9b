/*
 * Copies an audio file into the documents folder under the song's title and words the outcome for
 * the user. A failure travels in the result as an error whose detail the message function quotes.
 */
#include "player/save_to_disk.h"

#include "foundation/localization.h"
#include "model/text_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace player {
namespace {

const QString kCopyFailed = QStringLiteral("player.error.copy_failed");

}  // namespace

bool canSaveToDisk(const QString& filePath) {
    const QString extension = QFileInfo(filePath).suffix();
    return extension == QLatin1String("wav") || extension == QLatin1String("m4a");
}

foundation::Result<QString> saveToDisk(const QString& filePath, const QString& songTitle,
                                       const QString& documentsFolder) {
    // The text after the last dot: "take.1.wav" gives "wav".
    const QString extension = QFileInfo(filePath).suffix();
    const QString base = model::safeFilename(songTitle);
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(documentsFolder)) {
        return foundation::makeError(kCopyFailed,
                                     QStringLiteral("cannot create %1").arg(documentsFolder));
    }
    const QDir folder(documentsFolder);
    QString target = folder.filePath(base + u'.' + extension);
    // With "Song.wav" and "Song 1.wav" present, the loop stops at "Song 2.wav".
    for (int n = 1; QFileInfo::exists(target); ++n) {
        target = folder.filePath(QStringLiteral("%1 %2.%3").arg(base).arg(n).arg(extension));
    }
    // QFile::copy writes a temporary file and renames it, so a failure leaves nothing.
    QFile source(filePath);
    // QFile::copy refuses to overwrite, so a file that appears under this name after the check
    // above gives an error and is kept.
    if (!source.copy(target)) {
        return foundation::makeError(kCopyFailed, source.errorString());
    }
    return target;
}

QString saveToDiskMessage(const foundation::Result<QString>& result) {
    if (result.ok()) {
        return foundation::tr(QStringLiteral("FILE_TRANSFER_INSTRUCTIONS"));
    }
    return QStringLiteral("Failed to copy data with error message '%1'.")
        .arg(result.error().detail);
}

}  // namespace player
