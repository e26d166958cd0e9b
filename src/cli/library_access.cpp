#include "cli/library_access.h"

#include "foundation/localization.h"
#include "library/song_book.h"

#include <QCoreApplication>

namespace cli {

library::SongBook& openLibrary() {
    library::SongBook::setSharedLockHeldForLife(true);
    return library::SongBook::sharedSongs();
}

library::SongBook* usableLibrary(Context& context) {
    library::SongBook& book = openLibrary();
    if (const foundation::Status status = book.loadStatus(); !status) {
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
    const QString k = QString::fromLatin1(key);
    return failure(context, k, foundation::trFormat(k, first, second));
}

int saveLibrary(Context& context) {
    library::SongBook& book = openLibrary();
    book.finishSaves();
    if (const foundation::Status status = book.savePersistenceData(); !status) {
        return failure(
            context, QStringLiteral("LIBRARY_SAVE_FAILED"),
            foundation::trFormat(QStringLiteral("LIBRARY_SAVE_FAILED"), status.error().detail));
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
