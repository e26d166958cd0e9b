#include "cli/library_access.h"

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace cli {

library::SongBook& openLibrary() {
    library::SongBook::setSharedLockHeldForLife(true);
    return library::SongBook::sharedSongs();
}

namespace {

// Whether this process has told of the files its load kept aside.
std::atomic<bool> g_setAsideTold = false;
// Whether it has told of the records its load left out.
std::atomic<bool> g_keptTold = false;
// Whether it has told that the library can only be read.
std::atomic<bool> g_readOnlyTold = false;

library::SongBook* usable(Context& context, library::SongBook& book,
                          ReadOnlyNote note = ReadOnlyNote::Said) {
    // A damaged file was kept aside and the library came up empty: the user hears of it
    // before anything runs on the empty library (the next command runs on it).
    const QString library = book.files().setAsideFile();
    const QString settings = foundation::Defaults::standardDefaults().setAsidePath();
    if ((!library.isEmpty() || !settings.isEmpty()) && !g_setAsideTold.exchange(true)) {
        if (!settings.isEmpty()) {
            failure(context, QStringLiteral("SETTINGS_SET_ASIDE"),
                    foundation::trFormat(QStringLiteral("SETTINGS_SET_ASIDE"), settings));
        }
        if (!library.isEmpty()) {
            failure(context, QStringLiteral("LIBRARY_SET_ASIDE"),
                    foundation::trFormat(QStringLiteral("LIBRARY_SET_ASIDE"), library));
        }
        return nullptr;
    }
    if (const library::KeptRecords kept = book.files().keptRecords();
        !kept.file.isEmpty() && !g_keptTold.exchange(true)) {
        // The rest of the library is whole: the command runs, but the user hears of
        // the records it goes on without.
        context.err << "LIBRARY_RECORDS_KEPT: "
                    << foundation::trFormat(QStringLiteral("LIBRARY_RECORDS_KEPT"), kept.count,
                                            kept.file)
                    << '\n';
        context.err.flush();
    }
    if (const QString reason = book.files().readOnlyReason();
        !reason.isEmpty() && note == ReadOnlyNote::Said && !g_readOnlyTold.exchange(true)) {
        // Reading commands go on; a change is refused at its save.
        context.err << "LIBRARY_READ_ONLY: "
                    << foundation::trFormat(QStringLiteral("LIBRARY_READ_ONLY"), reason) << '\n';
        context.err.flush();
    }
    if (const foundation::Status status = book.files().loadStatus(); !status) {
        const foundation::Error& why = status.error();
        if (why.key == QLatin1String("LIBRARY_BUSY")) {
            failure(context, why.key, why.detail);
        } else {
            failure(context, QStringLiteral("LIBRARY_UNUSABLE"),
                    foundation::trFormat(QStringLiteral("LIBRARY_UNUSABLE"), why.detail));
        }
        return nullptr;
    }
    return &book;
}

}  // namespace

library::SongBook* usableLibrary(Context& context, ReadOnlyNote note) {
    return usable(context, openLibrary(), note);
}

library::SongBook* usableLibraryWithoutCharts(Context& context,
                                              std::unique_ptr<library::SongBook>& holder) {
    if (library::SongBook::sharedSongsMade()) {
        return usableLibrary(context);
    }
    library::SongBook::Options options = library::SongBook::sharedOptions();
    options.holdLockForLife = true;
    options.charts = library::library_file::Charts::Skipped;
    holder = std::make_unique<library::SongBook>(foundation::Defaults::standardDefaults(),
                                                 foundation::Paths::standard().documents(),
                                                 std::move(options));
    return usable(context, *holder);
}

namespace {
std::atomic<bool> g_quickExitAllowed = false;
}  // namespace

void allowQuickExit() {
    g_quickExitAllowed = true;
}

int endAfterReading(Context& context, library::SongBook& book, int status) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool kUnderSanitizer = true;
#else
    constexpr bool kUnderSanitizer = false;
#endif
#else
    constexpr bool kUnderSanitizer = false;
#endif
    if (kUnderSanitizer || !g_quickExitAllowed) {
        return status;
    }
    context.out.flush();
    context.err.flush();
    book.files().releaseLock();
    if (std::fflush(nullptr) != 0) {
        std::_Exit(kExitFailed);
    }
    std::_Exit(status);
}

std::optional<QString> takeOption(QStringList& args, const QString& name, bool& ok) {
    const qsizetype at = args.indexOf(name);
    if (at < 0) {
        return std::nullopt;
    }
    if (at + 1 >= args.size()) {
        ok = false;
        args.removeAt(at);
        return std::nullopt;
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool takeFlag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

int libraryFailure(Context& context, const char* key, const QString& first, const QString& second) {
    // A change the library refused (it can only be read) fails for that reason, not for
    // the one its "nothing changed" would suggest.
    if (library::SongBook::sharedSongsMade()) {
        if (const foundation::Status refused = openLibrary().files().refusedChange();
            !refused && refused.error().key == QLatin1String("LIBRARY_READ_ONLY")) {
            return failure(context, refused.error().key,
                           foundation::trFormat(refused.error().key, refused.error().detail));
        }
    }
    const QString k = QString::fromLatin1(key);
    return failure(context, k, foundation::trFormat(k, first, second));
}

int saveLibrary(Context& context) {
    return reportSave(context, openLibrary().files().commitChange());
}

int reportSave(Context& context, const foundation::Status& status) {
    const library::SongBook& book = openLibrary();
    if (!status) {
        if (status.error().key == QLatin1String("LIBRARY_READ_ONLY")) {
            return failure(context, status.error().key,
                           foundation::trFormat(status.error().key, status.error().detail));
        }
        return failure(
            context, QStringLiteral("LIBRARY_SAVE_FAILED"),
            foundation::trFormat(QStringLiteral("LIBRARY_SAVE_FAILED"), status.error().detail));
    }
    if (const QString unconfirmed = book.files().unconfirmedSave(); !unconfirmed.isEmpty()) {
        // Stored: a repeat would make the change twice.
        context.err << "LIBRARY_SAVE_UNCONFIRMED: "
                    << foundation::trFormat(QStringLiteral("LIBRARY_SAVE_UNCONFIRMED"), unconfirmed)
                    << '\n';
        context.err.flush();
    }
    return kExitOk;
}

std::unique_ptr<QCoreApplication> ensureApplication() {
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "zorvi";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace cli
