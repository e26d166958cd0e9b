#include "cli/library_access.h"
#include "foundation/result.h"
#include "library/library_files.h"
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
    context.out << book.restoreExercises() << '\n';  // saves
    // The restore's own save decides: a second save that failed over a library already
    // stored would say the restore failed. Only a failed one is tried again, and a
    // library that can only be read (its saves refused) is told as such by that try.
    if (!book.files().lastSaveFailed() && book.files().readOnlyReason().isEmpty()) {
        return reportSave(context, foundation::Status());
    }
    return saveLibrary(context);
}

}  // namespace cli
