#include <QByteArray>
#include <QString>

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <variant>

#include "cli/cli.h"
#include "cli/library_access.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "library/import_outcome.h"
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
std::variant<QString, library::ImportOutcome> readStandardInput() {
    using library::ImportOutcome;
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
            foundation::log("the standard input could not be read: %@",
                            QString::fromLocal8Bit(std::strerror(errno)));
            return ImportOutcome::failed(ImportOutcome::Cause::Unreadable,
                                         QStringLiteral("the standard input"));
        }
        if (got == 0) {
            return QString::fromUtf8(bytes).trimmed();
        }
        bytes.append(buffer, got);
        if (bytes.size() > kMaxBytes) {
            return ImportOutcome::failed(ImportOutcome::Cause::TooLong);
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

// A failed import says its cause, once, and prints no count.
int reportFailed(Context& context, const library::ImportOutcome& outcome) {
    return failure(context, outcome.key(), outcome.message());
}

int finishImport(Context& context, library::SongBook& book, const library::ImportOutcome& outcome,
                 const library::input::RefusedRecords& refused) {
    reportRefused(context, refused);
    if (!outcome.ok()) {
        return reportFailed(context, outcome);
    }
    book.sortEverything();
    // The count says what is stored: none is printed for an import the save did not keep.
    const int status = saveLibrary(context);
    if (status == kExitOk) {
        context.out << outcome.count() << '\n';
        context.out.flush();
    }
    return status;
}

enum class Source { Link, LegacyLink, SongFile, Page, Unknown };

Source sourceOf(const QString& source) {
    if (source.startsWith(library::song_link::kScheme)) {
        return Source::Link;
    }
    if (source.startsWith(library::song_link::kLegacyScheme)) {
        return Source::LegacyLink;
    }
    if (source.endsWith(QLatin1String(".zvb"))) {
        return Source::SongFile;
    }
    if (source.endsWith(QLatin1String(".html")) || source.endsWith(QLatin1String(".htm"))) {
        return Source::Page;
    }
    return Source::Unknown;
}

}  // namespace

int runImport(Context& context) {
    if (context.args.size() != 1) {
        return usageError(importCommand(), context);
    }
    QString source = context.args.first();
    if (source == QLatin1String("-")) {
        auto read = readStandardInput();
        if (const auto* failed = std::get_if<library::ImportOutcome>(&read)) {
            return reportFailed(context, *failed);
        }
        source = std::get<QString>(std::move(read));
    }
    const Source kind = sourceOf(source);
    if (kind == Source::Unknown) {
        return failure(context, QStringLiteral("IMPORT_UNKNOWN_SOURCE"),
                       foundation::tr(QStringLiteral("IMPORT_UNKNOWN_SOURCE")));
    }
    // The import itself says that the library can only be read: once, as its cause.
    library::SongBook* const opened = usableLibrary(context, ReadOnlyNote::LeftToCommand);
    if (!opened) {
        return kExitFailed;
    }
    library::SongExchange& exchange = opened->exchange();
    library::input::RefusedRecords refused;
    library::ImportOutcome outcome =
        library::ImportOutcome::failed(library::ImportOutcome::Cause::NoSong);
    switch (kind) {
        case Source::Link:
            outcome = exchange.importSongsFromUrlString(source, false, {}, &refused);
            break;
        case Source::LegacyLink:
            outcome = exchange.importSongsFromUrlStringOldFormat(source, {}, &refused);
            break;
        case Source::Page:
            outcome = exchange.importSongsFromPageFile(source, &refused);
            break;
        case Source::SongFile: {
            // The archive reader logs why a file did not decode; the command's one message
            // is the importer's, so a refused file's log line is not printed beside it.
            QStringList diagnostics;
            {
                const foundation::LogCapture capture;
                outcome = exchange.importUserSongFile(source, &refused);
                diagnostics = capture.lines();
            }
            if (outcome.ok()) {
                for (const QString& line : diagnostics)
                    foundation::log("%@", line);
            }
            break;
        }
        case Source::Unknown:
            break;
    }
    return finishImport(context, *opened, outcome, refused);
}

}  // namespace cli
