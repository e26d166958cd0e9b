/*
 * Prints each playlist's name and its number of songs, parted by a tab, one per line; a name for
 * which the book returns no list counts as 0.
 */
#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runPlaylists(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi playlists\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    for (const QString& name : book.playlistNames()) {
        context.out << name << '\t' << book.playlist(name).value_or(QStringList()).size() << '\n';
    }
    return kExitOk;
}

}  // namespace cli
