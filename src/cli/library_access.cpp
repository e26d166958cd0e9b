#include "cli/library_access.h"

#include "foundation/localization.h"
#include "library/song_book.h"

#include <QCoreApplication>

namespace cli {

library::SongBook& openLibrary() {
    return library::SongBook::sharedSongs();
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

void saveLibrary() {
    library::SongBook& book = openLibrary();
    book.finishSaves();
    book.savePersistenceData();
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
