/*
 * Empties the library's trash and prints how many songs it held, but only once the save has
 * succeeded.
 */
#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runEmptyTrash(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi empty-trash\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    // Counted first, because the list no longer holds these songs after emptyTrash.
    const qsizetype count = book.trashedSongs().size();
    (void)book.emptyTrash();  // saves; the commit below tells what is stored
    const int status = saveLibrary(context);
    if (status == kExitOk) {
        context.out << count << '\n';
    }
    return status;
}

}  // namespace cli
