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
    (void)book.emptyTrash();  // saves; a failure is told by the save below
    context.out << count << '\n';
    return saveLibrary(context);
}

}  // namespace cli
