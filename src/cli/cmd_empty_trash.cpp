#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {

int runEmptyTrash(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi empty-trash\n";
        return kExitUsage;
    }
    library::SongBook& book = openLibrary();
    const qsizetype count = book.trashedSongs().size();
    book.finishSaves();
    book.emptyTrash();  // saves
    context.out << count << '\n';
    return kExitOk;
}

}  // namespace cli
