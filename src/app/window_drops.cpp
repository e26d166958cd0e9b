/*
 * Sorts a drop into import arguments, taking the URLs in their given order and turning to the
 * plain text only when they yield nothing.
 */
#include "app/window_drops.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace app {
namespace {

bool isSongLink(const QString& text) {
    return text.startsWith(QStringLiteral("zorvib://"), Qt::CaseInsensitive) ||
           text.startsWith(QStringLiteral("zorvibook://"), Qt::CaseInsensitive);
}

bool isImportableFile(const QString& path) {
    // suffix() is what follows the last dot, so "My.Songs.ZVB" gives "zvb".
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("zvb") || suffix == QStringLiteral("html") ||
           suffix == QStringLiteral("htm");
}

}  // namespace

QStringList droppedImportArguments(const QMimeData& data) {
    QStringList arguments;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            // isFile() turns away a folder with a matching name and a path that no longer exists.
            if (isImportableFile(path) && QFileInfo(path).isFile()) {
                arguments.append(path);
            }
        } else if (isSongLink(url.toString())) {
            arguments.append(url.toString());
        }
    }
    // A dragged link often arrives as both URL and text; this condition keeps it from being listed
    // twice.
    if (arguments.isEmpty() && data.hasText()) {
        const QString text = data.text().trimmed();
        if (isSongLink(text)) {
            arguments.append(text);
        }
    }
    return arguments;
}

}  // namespace app
