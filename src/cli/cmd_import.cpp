#include <QFile>
#include <QTextStream>

#include "cli/cli.h"
#include "cli/library_access.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "library/input_limits.h"
#include "library/song_book.h"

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

// A link on the standard input, read no further than a link may be long (UTF-8 takes
// at most three bytes a unit), so an endless input ends too.
QString readStandardInput() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(input.read(qint64(library::input::kMaxLinkLength) * 3)).trimmed();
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
    context.out << result << '\n';
    context.out.flush();
    reportRefused(context, refused);
    if (result == 0) {
        return failure(context, QStringLiteral("IMPORT_NOTHING_IMPORTED"),
                       foundation::tr(QStringLiteral("IMPORT_NOTHING_IMPORTED")));
    }
    book.sortEverything();
    return saveLibrary(context);
}

}  // namespace

int runImport(Context& context) {
    if (context.args.size() != 1) {
        return usageError(importCommand(), context);
    }
    const QString source =
        context.args.first() == QLatin1String("-") ? readStandardInput() : context.args.first();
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
