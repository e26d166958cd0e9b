/*
 * Prints song titles one per line, taken from a single source: a playlist, the trash, one of the
 * recent lists or, with none of these named, the main list in a chosen order. The words of the
 * call are checked before the library is opened, so most usage mistakes cost no library read.
 * Every source fills the same optional list, and a playlist or sort word that is not known ends
 * the command before the printing loop.
 */
#include "cli/library_access.h"
#include "library/library_keys.h"
#include "library/song_book.h"

#include <memory>

namespace cli {
namespace {

// Walks the keys in the order given and appends what the passed member function returns for each.
// Nothing is merged, so a title returned under two keys is listed twice.
QStringList byIndex(const library::SongBook& book, const QStringList& keys,
                    QStringList (library::SongBook::*titlesUnder)(const QString&) const) {
    QStringList titles;
    for (const QString& key : keys) {
        if (key != QLatin1String(library::keys::kIndexSearch)) {
            titles += (book.*titlesUnder)(key);
        }
    }
    return titles;
}

std::optional<QStringList> sortedMainList(const library::SongBook& book, const QString& sort) {
    if (sort == QLatin1String("title")) {
        return byIndex(book, book.songNameIndexes(),
                       &library::SongBook::songTitlesWithInitialLetter);
    }
    if (sort == QLatin1String("composer")) {
        return byIndex(book, book.composers(), &library::SongBook::songTitlesByComposer);
    }
    if (sort == QLatin1String("style")) {
        return byIndex(book, book.songStyles(), &library::SongBook::songTitlesWithStyle);
    }
    // No list at all marks an unknown sort word; a known one over an empty index gives an empty
    // list, which prints nothing and still succeeds.
    return std::nullopt;
}

}  // namespace

int runList(Context& context) {
    const Command& self = commandNamed("list");
    QStringList args = context.args;
    bool ok = true;
    const QString sort = takeOption(args, "--sort", ok).value_or("title");
    const std::optional<QString> playlist = takeOption(args, "--playlist", ok);
    const bool trash = takeFlag(args, "--trash");
    const bool viewed = takeFlag(args, "--last-viewed");
    const bool imported = takeFlag(args, "--last-imported");
    const bool edited = takeFlag(args, "--last-edited");
    // The flags add as 0 or 1: `--trash --last-viewed` sums to 2 and is refused, while a sum of 0
    // leads to the sorted main list.
    if (!ok || !args.isEmpty() ||
        int(playlist.has_value()) + trash + viewed + imported + edited > 1) {
        return usageError(self, context);
    }
    // Titles only: the charts are left unread.
    std::unique_ptr<library::SongBook> holder;
    library::SongBook* const opened = usableLibraryWithoutCharts(context, holder);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    std::optional<QStringList> titles;
    if (playlist) {
        titles = book.playlist(*playlist);
        if (!titles) {
            return libraryFailure(context, "LIBRARY_PLAYLIST_NOT_FOUND", *playlist);
        }
    } else if (trash) {
        titles = book.trashedSongs();
    } else if (viewed || imported || edited) {
        titles = book.recentList(viewed     ? library::RecentList::LastViewed
                                 : imported ? library::RecentList::LastImported
                                            : library::RecentList::LastEdited);
    } else {
        titles = sortedMainList(book, sort);
        if (!titles) {
            return usageError(self, context);
        }
    }
    for (const QString& title : *titles) {
        context.out << title << '\n';
    }
    return endAfterReading(context, book, kExitOk);
}

}  // namespace cli
