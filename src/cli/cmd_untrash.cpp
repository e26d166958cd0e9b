/*
 * Takes one song out of the trash and saves the library. A title that is not in the trash is
 * refused before anything changes, whether or not such a song exists.
 */
#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runUntrash(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: zorvi untrash TITLE\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const QString& title = context.args.first();
    if (!book.isTrashed(title)) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_IN_TRASH", title);
    }
    book.untrashSong(title);
    return saveLibrary(context);
}

}  // namespace cli
