#pragma once

#include <QString>
#include <QStringList>

namespace app {

// What an address or path the program was given on its command line (or from a
// second start) asks for.
enum class OpenKind {
    SongLink,        // "zorvib://..."
    LegacySongLink,  // "zorvibook://..."
    SongFile,        // a local file that is not a page: the song-file import decides
    SongLinkPage,    // a local ".html" (or ".htm") page of song links
    Ignored,         // another scheme: nothing happens
};

struct OpenRequest {
    OpenKind kind = OpenKind::Ignored;
    // The link text for a link, the absolute local path for a file or a page.
    QString target;

    friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
};

// Routes one argument as the desktop passes it (%U): a song link of either scheme, a
// "file://" URL or a plain path (relative paths are taken from `workingFolder`).
OpenRequest routeOpenedArgument(const QString& argument, const QString& workingFolder);

// The arguments after the program's name, each made independent of the working
// folder (plain paths become absolute), for handing to a running instance.
QStringList absoluteOpenArguments(const QStringList& arguments, const QString& workingFolder);

}  // namespace app
