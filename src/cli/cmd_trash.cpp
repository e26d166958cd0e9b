/*
 * Moves one song to the trash and saves the library, which is written only if the song really
 * moved.
 */
#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runTrash(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: zorvi trash TITLE\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const QString& title = context.args.first();
    // Checked first so that a false result from trashSong can be reported as already in the trash,
    // not as an unknown title.
    if (!book.containsSong(title)) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
    }
    if (!book.trashSong(title)) {
        return libraryFailure(context, "LIBRARY_SONG_IN_TRASH", title);
    }
    return saveLibrary(context);
}

}  // namespace cli
