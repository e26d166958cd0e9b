/*
 * Exports songs, playlists or the whole library as links, forum code, HTML, song data or MusicXML.
 * Each handler follows the same path: parseRequest checks the arguments, usableLibrary opens the
 * library, the exchange or a format function builds the result, and writeText or writeExportOutput
 * delivers it. Arguments are checked before the library is touched. A title takes precedence over
 * a playlist, which then only accompanies the song.
 */
#include "cli/export_formats.h"
#include "cli/library_access.h"
#include "foundation/localization.h"
#include "library/musicxml.h"
#include "library/song_book.h"
#include "library/song_link.h"
#include "library/song_link_page.h"

namespace cli {
namespace {

// What every interchange format reads: [--playlist NAME | --backup] [TITLE]
// [--key-diff N] [-o FILE].
struct ExportRequest {
    // Empty means that no title was given; the same holds for playlist and output. An empty output
    // sends the result to the standard output.
    QString title;
    QString playlist;
    bool backup = false;
    // Semitone-style range of 0 to 11, checked by parseRequest; here only exportMusicXml reads it.
    int keyDifference = 0;
    QString output;
};

// Takes the options out of context.args, so whatever remains must be the title. Returns nullopt
// for a bad combination, and each caller turns that into a usage error. An option that a format
// does not use is still accepted here.
std::optional<ExportRequest> parseRequest(Context& context) {
    bool ok = true;
    ExportRequest request;
    request.playlist =
        takeOption(context.args, QStringLiteral("--playlist"), ok).value_or(QString());
    request.output = takeOption(context.args, QStringLiteral("-o"), ok).value_or(QString());
    const std::optional<QString> difference =
        takeOption(context.args, QStringLiteral("--key-diff"), ok);
    request.backup = takeFlag(context.args, QStringLiteral("--backup"));
    if (difference) {
        request.keyDifference = difference->toInt(&ok);
        // 0 and 11 pass, while -1 and 12 are refused, as is text that is not a whole number.
        ok = ok && request.keyDifference >= 0 && request.keyDifference <= 11;
    }
    // More than one word left over is refused, so a title containing spaces has to arrive as one
    // argument.
    if (!ok || context.args.size() > 1) {
        return std::nullopt;
    }
    request.title = context.args.value(0);
    // The backup stands alone; otherwise a title (with the playlist whose settings it
    // carries) or a playlist.
    if (request.backup ? !request.title.isEmpty() || !request.playlist.isEmpty()
                       : request.title.isEmpty() && request.playlist.isEmpty()) {
        // For example, --backup with a title ends here, and so does an empty command line, but a
        // title together with --playlist goes on.
        return std::nullopt;
    }
    return request;
}

int unknownSong(Context& context, const QString& title) {
    return libraryFailure(context, "EXPORT_UNKNOWN_SONG", title);
}

int unknownPlaylist(Context& context, const QString& name) {
    return libraryFailure(context, "EXPORT_UNKNOWN_PLAYLIST", name);
}

int writeText(Context& context, const ExportRequest& request, const QString& text) {
    // Text for the standard output goes through the context's stream; only a named file needs the
    // UTF-8 bytes.
    if (request.output.isEmpty()) {
        context.out << text;
        return kExitOk;
    }
    return writeExportOutput(context, text.toUtf8(), request.output);
}

// The main list as one link under "BACKUP", which imports without making a playlist.
QString backupLink(const library::LibraryData& data) {
    // The link is the scheme, then each song's escaped text in main list order, then the closing
    // name. With an empty main list it is just the scheme followed by that name.
    QString link = QString(library::song_link::kScheme);
    for (const QString& title : data.mainLibrary) {
        const auto song = data.songs.constFind(title);
        // A title in the main list without a song record is left out, and the remaining songs are
        // still exported.
        if (song != data.songs.cend()) {
            link += library::song_link::escapedSongString(data, *song, {}, true);
        }
    }
    return link + QStringLiteral("BACKUP");
}

}  // namespace

int exportLink(Context& context) {
    const std::optional<ExportRequest> request = parseRequest(context);
    if (!request) {
        return exportUsageError(context);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    // The link functions work on this copy of the library's data rather than on the song book.
    const library::LibraryData data = opened->snapshot();
    if (request->backup) {
        // Links get a closing newline here and below; the forum and HTML texts are written as they
        // were built.
        return writeText(context, *request, backupLink(data) + u'\n');
    }
    if (!request->title.isEmpty()) {
        const auto link = library::song_link::songLink(data, request->title, request->playlist);
        return link ? writeText(context, *request, *link + u'\n')
                    : unknownSong(context, request->title);
    }
    const auto link = library::song_link::playlistLink(data, request->playlist);
    return link ? writeText(context, *request, *link + u'\n')
                : unknownPlaylist(context, request->playlist);
}

int exportForum(Context& context) {
    const std::optional<ExportRequest> request = parseRequest(context);
    // Forum code has no backup form, so --backup is refused even though parseRequest accepts it.
    if (!request || request->backup) {
        return exportUsageError(context);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    if (!request->title.isEmpty()) {
        const auto song = book.song(request->title);
        return song ? writeText(context, *request,
                                book.exchange().forumCodeForSong(*song, request->playlist))
                    : unknownSong(context, request->title);
    }
    const auto code = book.exchange().forumCodeForPlaylist(request->playlist);
    return code ? writeText(context, *request, *code) : unknownPlaylist(context, request->playlist);
}

int exportHtml(Context& context) {
    const std::optional<ExportRequest> request = parseRequest(context);
    if (!request) {
        return exportUsageError(context);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    if (request->backup) {
        // The page builder is given the output path as its name, which is empty when the page goes
        // to the standard output.
        return writeText(context, *request,
                         book.exchange().htmlPageForBackupNamed(request->output));
    }
    if (!request->title.isEmpty()) {
        const auto song = book.song(request->title);
        return song ? writeText(context, *request,
                                book.exchange().htmlCodeForSong(*song, request->playlist))
                    : unknownSong(context, request->title);
    }
    const auto page = book.exchange().htmlPageForPlaylist(request->playlist);
    return page ? writeText(context, *request, *page) : unknownPlaylist(context, request->playlist);
}

int exportZvb(Context& context) {
    const std::optional<ExportRequest> request = parseRequest(context);
    if (!request) {
        return exportUsageError(context);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    std::optional<QByteArray> bytes;
    if (!request->title.isEmpty()) {
        const auto song = book.song(request->title);
        if (!song) {
            return unknownSong(context, request->title);
        }
        bytes = book.exchange().dataForSong(*song, request->playlist);
    } else {
        // A backup is asked for by passing no playlist at all, which differs from passing an empty
        // name.
        bytes = book.exchange().dataForPlaylist(request->backup ? std::nullopt
                                                                : std::optional(request->playlist));
        if (!bytes) {
            return unknownPlaylist(context, request->playlist);
        }
    }
    // Only the title branch can get here without bytes: the song exists, but no data could be made
    // from it.
    if (!bytes) {
        return libraryFailure(context, "EXPORT_FAILED", request->title);
    }
    // The data goes out as raw bytes, because a trip through QString in writeText could change
    // them.
    return writeExportOutput(context, *bytes, request->output);
}

int exportMusicXml(Context& context) {
    const std::optional<ExportRequest> request = parseRequest(context);
    // This format takes a single song. Requiring a title also rules out --backup, which
    // parseRequest never lets through with one.
    if (!request || request->title.isEmpty()) {
        return exportUsageError(context);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    const auto song = opened->song(request->title);
    if (!song) {
        return unknownSong(context, request->title);
    }
    library::musicxml::ExportOptions options;
    // ZORVI_VERSION must be a string literal macro, since QStringLiteral cannot take a runtime
    // value.
    options.softwareVersion = QStringLiteral(ZORVI_VERSION);
    const auto bytes = library::musicxml::xmlDataFromSong(*song, request->keyDifference, options);
    if (!bytes) {
        return failure(context, bytes.error().key, foundation::tr(bytes.error().key));
    }
    return writeText(context, *request, QString::fromUtf8(*bytes));
}

}  // namespace cli
