#include "cli/library_access.h"
#include "foundation/localization.h"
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
    // stored would say the restore failed. A save refused because the library could only
    // be read took the restore back, so a later save, with the folder writable again,
    // would store nothing and must not count; only a save that failed otherwise (the
    // restore still held here) is tried again.
    const QString readOnly = book.files().readOnlyReason();
    if (!readOnly.isEmpty()) {
        const QString key = QStringLiteral("LIBRARY_READ_ONLY");
        return failure(context, key, foundation::trFormat(key, readOnly));
    }
    if (!book.files().lastSaveFailed()) {
        return reportSave(context, foundation::Status());
    }
    return saveLibrary(context);
}

}  // namespace cli
