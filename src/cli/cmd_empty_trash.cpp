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
    const qsizetype count = book.trashedSongs().size();
    book.finishSaves();
    const foundation::Status emptied = book.emptyTrash();  // saves
    context.out << count << '\n';
    // A second save after one that stored the change could only fail where nothing is
    // left to store; after a failed one it tries again.
    return emptied ? reportSave(context, emptied) : saveLibrary(context);
}

}  // namespace cli
