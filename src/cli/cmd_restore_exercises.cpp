/*
 * Puts missing exercise songs back into the library, saves it and reports how many were restored.
 */
#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runRestoreExercises(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi restore-exercises\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const int restored = book.restoreExercises();  // saves; the commit below tells
    const int status = saveLibrary(context);
    // The count is printed only after a successful save, so a number on standard output means the
    // songs are stored.
    if (status == kExitOk) {
        context.out << restored << '\n';
    }
    return status;
}

}  // namespace cli
