#include <QByteArray>
#include <QString>

#include <unistd.h>
#include <cerrno>

#include "cli/cli.h"
#include "cli/library_access.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/result.h"
#include "library/input_limits.h"
#include "library/song_book.h"
#include "library/song_link.h"

namespace cli {
namespace {

const Command& importCommand() {
    static const Command* command = [] {
        for (const Command& candidate : commands()) {
            if (QLatin1String(candidate.name) == QLatin1String("import")) {
                return &candidate;
            }
        }
        return static_cast<const Command*>(nullptr);
    }();
    return *command;
}

// A link on the standard input, read to its end: a pipe hands it over in pieces as
// the writer sends them. Past the longest link (UTF-8 takes at most three bytes a
// unit) the read stops, so an endless input ends too.
foundation::Result<QString> readStandardInput() {
    constexpr qint64 kMaxBytes = qint64(library::input::kMaxLinkLength) * 3;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Part of a link is no link: nothing of it is imported.
            return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                         QStringLiteral("the standard input"));
        }
        if (got == 0) {
            return QString::fromUtf8(bytes).trimmed();
        }
        bytes.append(buffer, got);
        if (bytes.size() > kMaxBytes) {
            return foundation::makeError(QStringLiteral("IMPORT_LINK_TOO_LONG"), {});
        }
    }
}

// Every record the import read but refused is named, so none is lost without a word.
void reportRefused(Context& context, const library::input::RefusedRecords& refused) {
    if (refused.isEmpty()) {
        return;
    }
    for (const library::input::RefusedRecord& record : refused) {
        context.err << "IMPORT_RECORD_REFUSED: " << library::input::refusalMessage(record) << '\n';
    }
    context.err << "IMPORT_RECORDS_REFUSED: "
                << foundation::trFormat(QStringLiteral("IMPORT_RECORDS_REFUSED"), refused.size())
                << '\n';
    context.err.flush();
}

int finishImport(Context& context, library::SongBook& book, int result,
                 const library::input::RefusedRecords& refused) {
    reportRefused(context, refused);
    if (result == 0) {
        context.out << result << '\n';
        context.out.flush();
        return failure(context, QStringLiteral("IMPORT_NOTHING_IMPORTED"),
                       foundation::tr(QStringLiteral("IMPORT_NOTHING_IMPORTED")));
    }
    book.sortEverything();
    // The count says what is stored: none is printed for an import the save did not keep.
    const int status = saveLibrary(context);
    if (status == kExitOk) {
        context.out << result << '\n';
        context.out.flush();
    }
    return status;
}

}  // namespace

int runImport(Context& context) {
    if (context.args.size() != 1) {
        return usageError(importCommand(), context);
    }
    const foundation::Result<QString> read =
        context.args.first() == QLatin1String("-")
            ? readStandardInput()
            : foundation::Result<QString>(context.args.first());
    if (!read && read.error().key != QLatin1String("IMPORT_LINK_TOO_LONG")) {
        return libraryFailure(context, "IMPORT_UNREADABLE_FILE", read.error().detail);
    }
    if (!read || read->size() > library::input::kMaxLinkLength) {
        return failure(context, QStringLiteral("IMPORT_LINK_TOO_LONG"),
                       foundation::trFormat(QStringLiteral("IMPORT_LINK_TOO_LONG"),
                                            library::input::kMaxLinkLength));
    }
    const QString& source = *read;
    const bool current = source.startsWith(QLatin1String("zorvib://"));
    const bool legacy = source.startsWith(QLatin1String("zorvibook://"));
    const bool songFile = !current && !legacy && source.endsWith(QLatin1String(".zvb"));
    const bool page =
        !current && !legacy &&
        (source.endsWith(QLatin1String(".html")) || source.endsWith(QLatin1String(".htm")));
    if (!current && !legacy && !songFile && !page) {
        return failure(context, QStringLiteral("IMPORT_UNKNOWN_SOURCE"),
                       foundation::tr(QStringLiteral("IMPORT_UNKNOWN_SOURCE")));
    }
    // Told apart from a link without songs: a link read in part must not pass as whole.
    if ((current || legacy) && library::song_link::isCutLink(source)) {
        return failure(context, QStringLiteral("IMPORT_LINK_CUT"),
                       foundation::tr(QStringLiteral("IMPORT_LINK_CUT")));
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    if (page) {
        const foundation::Result<QByteArray> bytes =
            library::input::readInputFile(source, library::input::kMaxPageBytes);
        if (!bytes) {
            return libraryFailure(context, bytes.error().key.toLatin1().constData(), source);
        }
        library::input::RefusedRecords refused;
        const int result = book.exchange().importSongsFromHtmlPage(*bytes, &refused);
        return finishImport(context, book, result, refused);
    }
    if (songFile) {
        if (const foundation::Status checked =
                library::input::checkInputFile(source, library::input::kMaxSongFileBytes);
            !checked) {
            return libraryFailure(context, checked.error().key.toLatin1().constData(), source);
        }
        // The archive reader logs why a file did not decode; the command's one message
        // is the importer's, so a refused file's log line is not printed beside it.
        int result = 0;
        QStringList diagnostics;
        library::input::RefusedRecords refused;
        {
            const foundation::LogCapture capture;
            result = book.exchange().importUserSongFile(source, &refused);
            diagnostics = capture.lines();
        }
        if (result != 0) {
            for (const QString& line : diagnostics)
                foundation::log("%@", line);
        }
        return finishImport(context, book, result, refused);
    }
    library::input::RefusedRecords refused;
    const int result =
        current ? book.exchange().importSongsFromUrlString(source, false, {}, &refused)
                : book.exchange().importSongsFromUrlStringOldFormat(source, {}, &refused);
    return finishImport(context, book, result, refused);
}

}  // namespace cli
