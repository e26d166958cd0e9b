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
    book.finishSaves();
    context.out << book.restoreExercises() << '\n';  // saves; a failure is told below
    return saveLibrary(context);
}

}  // namespace cli
