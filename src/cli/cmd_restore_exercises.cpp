#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runRestoreExercises(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi restore-exercises\n";
        return kExitUsage;
    }
    library::SongBook& book = openLibrary();
    book.finishSaves();
    context.out << book.restoreExercises() << '\n';  // saves
    return kExitOk;
}

}  // namespace cli
