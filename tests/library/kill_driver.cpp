// The process the kill test shoots at: it seeds a 5,000-song library, saves it again
// and again with one new song each time, and checks what a killed run left behind.
//   kill_driver DOCUMENTS seed             5,000 songs, saved once
//   kill_driver DOCUMENTS run RUN COUNT    COUNT saves, each adding "Kill RUN-i";
//                                          prints "saved Kill RUN-i" after each save
//   kill_driver DOCUMENTS check TITLES...  exit 0 when the file loads as it is and
//                                          holds every title given
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdio>

#include "foundation/defaults.h"
#include "foundation/property_list.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"

namespace {

std::unique_ptr<library::SongBook> open(foundation::Defaults& defaults, const QString& documents) {
    library::SongBook::Options options;
    options.retryTimer = library::makeIdleRetryTimer();
    return std::make_unique<library::SongBook>(defaults, documents, std::move(options));
}

int seed(library::SongBook& book) {
    for (int i = 0; i < 5000; ++i) {
        book.addUserSong(QStringLiteral("Seed %1").arg(i), "Composer", "Medium Swing", "", "C",
                         QStringLiteral("[T44C^7   |A-7   |D-7   |G7   Z %1").arg(i));
    }
    book.sortEverything();
    if (!book.savePersistenceData()) {
        return 1;
    }
    return 0;
}

int run(library::SongBook& book, const QString& runId, int count) {
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Kill %1-%2").arg(runId).arg(i);
        book.addUserSong(title, "Killer", "Funk", "", "E", "[E7#9   Z");
        if (!book.savePersistenceData()) {
            return 1;
        }
        std::printf("saved %s\n", title.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}

// The file must parse exactly as written: the load would move an unreadable one aside.
int check(const QString& documents, const QStringList& titles) {
    QFile file(QDir(documents).filePath("UserSongs.plist"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no library file\n");
        return 1;
    }
    const auto root = foundation::PropertyList::read(file.readAll());
    if (!root || root->typeId() != QMetaType::QVariantList) {
        std::fprintf(stderr, "the library file does not load\n");
        return 1;
    }
    QSet<QString> present;
    for (const QVariant& record : root->toList()) {
        present.insert(record.toMap().value("title").toString());
    }
    int missing = 0;
    for (const QString& title : titles) {
        if (!present.contains(title)) {
            std::fprintf(stderr, "lost: %s\n", title.toUtf8().constData());
            ++missing;
        }
    }
    std::printf("%lld songs\n", static_cast<long long>(present.size()));
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kill_driver DOCUMENTS seed|run RUN COUNT|check TITLES...\n");
        return 2;
    }
    const QString documents = args.at(0);
    if (args.at(1) == "check") {
        return check(documents, args.mid(2));
    }
    foundation::Defaults defaults(QDir(documents).filePath("../Settings/defaults.plist"));
    auto book = open(defaults, documents);
    if (args.at(1) == "seed") {
        return seed(*book);
    }
    if (args.at(1) == "run" && args.size() == 4) {
        return run(*book, args.at(2), args.at(3).toInt());
    }
    return 2;
}
