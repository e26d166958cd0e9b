#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runTrash(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: zorvi trash TITLE\n";
        return kExitUsage;
    }
    library::SongBook& book = openLibrary();
    const QString& title = context.args.first();
    if (!book.containsSong(title)) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
    }
    if (!book.trashSong(title)) {
        return libraryFailure(context, "LIBRARY_SONG_IN_TRASH", title);
    }
    saveLibrary();
    return kExitOk;
}

}  // namespace cli
