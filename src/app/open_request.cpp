#include "app/open_request.h"

#include <QDir>
#include <QUrl>

namespace app {
namespace {

const QLatin1String kLinkScheme("zorvib://");
const QLatin1String kLegacyLinkScheme("zorvibook://");

bool isPagePath(const QString& path) {
    // Case as written: a page saved by the program is "….html".
    return path.endsWith(QLatin1String(".html")) || path.endsWith(QLatin1String(".htm"));
}

// A URL: a scheme of two characters or more before the first colon ("zorvib:",
// "file:", "mailto:"). A plain path has a slash or nothing of the kind before any colon
// (a relative name with a colon is given as "./a:b.zvb").
bool hasScheme(const QString& argument) {
    const qsizetype colon = argument.indexOf(u':');
    if (colon < 2 || !argument[0].isLetter() || argument[0].unicode() > 0x7f) {
        return false;
    }
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = argument[i];
        const bool allowed =
            c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

OpenRequest fileRequest(const QString& absolutePath) {
    return {isPagePath(absolutePath) ? OpenKind::SongLinkPage : OpenKind::SongFile,
            QDir::cleanPath(absolutePath)};
}

}  // namespace

OpenRequest routeOpenedArgument(const QString& argument, const QString& workingFolder) {
    if (argument.startsWith(kLinkScheme)) {
        return {OpenKind::SongLink, argument};
    }
    if (argument.startsWith(kLegacyLinkScheme)) {
        return {OpenKind::LegacySongLink, argument};
    }
    if (argument.isEmpty()) {
        return {};
    }
    if (hasScheme(argument)) {
        const QUrl url(argument, QUrl::TolerantMode);
        // Only a local file address names something here; "file://host/..." of another
        // host is not ours to open.
        if (url.isValid() && url.isLocalFile() && url.host().isEmpty()) {
            return fileRequest(url.toLocalFile());
        }
        return {};
    }
    return fileRequest(QDir(workingFolder).absoluteFilePath(argument));
}

QStringList absoluteOpenArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList absolute;
    absolute.reserve(arguments.size());
    for (const QString& argument : arguments) {
        const OpenRequest request = routeOpenedArgument(argument, workingFolder);
        const bool plainPath =
            !argument.isEmpty() && !hasScheme(argument) &&
            (request.kind == OpenKind::SongFile || request.kind == OpenKind::SongLinkPage);
        absolute.append(plainPath ? request.target : argument);
    }
    return absolute;
}

}  // namespace app
