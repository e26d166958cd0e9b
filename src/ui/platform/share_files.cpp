#include "ui/platform/share_files.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/durable_file.h"
#include "foundation/log.h"
#include "model/text_helpers.h"

namespace ui::platform {
namespace {

const QString kUnreadable = QStringLiteral("error.file.unreadable");

foundation::Status checkSource(const QString& source) {
    const QFileInfo info(source);
    // Not a FIFO or a device: reading those could block or never end.
    if (!info.isFile() || !info.isReadable()) {
        return foundation::makeError(kUnreadable, source);
    }
    return {};
}

// The file is in place when only the folder's sync failed after the rename: saved, and
// the missing confirmation goes to the log rather than into a failure alert.
foundation::Status placed(const foundation::Status& copied) {
    if (!copied && copied.error().key == QLatin1String("error.file.unconfirmed")) {
        foundation::log("The file was saved, but the disk did not confirm it: %@",
                        copied.error().detail);
        return {};
    }
    return copied;
}

}  // namespace

QString firstFreeFilePath(const QString& folder, const QString& baseName,
                          const QString& extension) {
    const QDir dir(folder);
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    QString candidate = dir.filePath(baseName + suffix);
    for (int number = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink();
         ++number) {
        candidate = dir.filePath(QStringLiteral("%1 %2%3").arg(baseName).arg(number).arg(suffix));
    }
    return candidate;
}

foundation::Result<QString> copyIntoFolder(const QString& source, const QString& folder,
                                           const QString& baseName) {
    if (const foundation::Status readable = checkSource(source); !readable) {
        return readable.error();
    }
    const QFileInfo info(source);
    QString base = model::safeFilename(baseName.trimmed()).remove(QChar(0));
    // A name of dots alone would climb out of the folder.
    if (base.isEmpty() || base.count(u'.') == base.size()) {
        base = model::safeFilename(info.completeBaseName());
    }
    if (base.isEmpty() || base.count(u'.') == base.size()) {
        base = QStringLiteral("file");
    }
    if (!QDir().mkpath(folder)) {
        return foundation::makeError(QStringLiteral("error.file.unwritable"), folder);
    }
    const QString target = firstFreeFilePath(folder, base, info.suffix());
    if (const foundation::Status copied =
            placed(foundation::copyFileDurably(source, target, foundation::Links::Guarded));
        !copied) {
        return copied.error();
    }
    return target;
}

foundation::Status copyToPath(const QString& source, const QString& target) {
    if (const foundation::Status readable = checkSource(source); !readable) {
        return readable;
    }
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
        return {};  // saving a file onto itself
    }
    return placed(foundation::copyFileDurably(source, target, foundation::Links::Guarded));
}

}  // namespace ui::platform
