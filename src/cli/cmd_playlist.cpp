/*
 * Changes one playlist per call: creates, renames or deletes it, or adds or removes a song. The
 * action and its number of words are checked first, then the library is opened, the change is made
 * on the open book, and the library is saved. Any refusal returns its own exit code and skips the
 * save.
 */
#include "cli/library_access.h"
#include "foundation/localization.h"
#include "library/song_book.h"
#include "model/field_text.h"

namespace cli {
namespace {

constexpr char kUsage[] =
    "usage: zorvi playlist create NAME | rename OLD NEW | delete NAME | add NAME TITLE | "
    "remove NAME TITLE\n";

// Gives -1 when the playlist exists, which the caller tells from an exit code by testing for >= 0.
// Otherwise the failure has already been reported and its code is returned.
int playlistMissing(Context& context, library::SongBook& book, const QString& name) {
    return book.playlist(name) ? -1 : libraryFailure(context, "LIBRARY_PLAYLIST_NOT_FOUND", name);
}

// Relies on runPlaylist having matched the word count to the action: words.at(1) is read for add
// and remove without a test, and any action not named in the chain is handled as remove.
int change(Context& context, library::SongBook& book, const QString& action,
           const QStringList& words) {
    const QString& name = words.at(0);
    if (action == QLatin1String("create") || action == QLatin1String("rename")) {
        // For create the only word is both first and last, so newName equals name; for rename it
        // is the second word.
        const QString& newName = words.last();
        if (newName.trimmed().isEmpty()) {
            return failure(context, "LIBRARY_PLAYLIST_NAME_EMPTY",
                           foundation::tr("LIBRARY_PLAYLIST_NAME_EMPTY"));
        }
        if (!model::isFieldText(newName)) {
            return failure(context, "LIBRARY_FIELD_UNSTORABLE",
                           foundation::trFormat("LIBRARY_FIELD_UNSTORABLE", "playlist name",
                                                model::firstRefusedCharacter(newName)));
        }
        // This also refuses renaming a playlist to the name it already has.
        if (book.playlist(newName)) {
            return libraryFailure(context, "LIBRARY_PLAYLIST_EXISTS", newName);
        }
        if (action == QLatin1String("create")) {
            book.createPlaylist(newName);
            return kExitOk;
        }
    }
    // Create has returned by now, so each remaining action needs the playlist to exist.
    if (const int missing = playlistMissing(context, book, name); missing >= 0) {
        return missing;
    }
    if (action == QLatin1String("rename")) {
        book.renamePlaylist(name, words.last());
    } else if (action == QLatin1String("delete")) {
        book.deletePlaylist(name);
    } else if (action == QLatin1String("add")) {
        const QString& title = words.at(1);
        if (!book.containsSong(title)) {
            return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
        }
        if (!book.addSongToPlaylist(name, title)) {
            return libraryFailure(context, "LIBRARY_SONG_IN_TRASH", title);
        }
    } else if (!book.removeSongFromPlaylist(name, words.at(1))) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_IN_PLAYLIST", words.at(1), name);
    }
    return kExitOk;
}

}  // namespace

int runPlaylist(Context& context) {
    QStringList words = context.args;
    const QString action = words.isEmpty() ? QString() : words.takeFirst();
    const bool oneWord = action == QLatin1String("create") || action == QLatin1String("delete");
    const bool twoWords = action == QLatin1String("rename") || action == QLatin1String("add") ||
                          action == QLatin1String("remove");
    // An unknown or absent action leaves both flags false and so ends here too.
    if (!(oneWord && words.size() == 1) && !(twoWords && words.size() == 2)) {
        context.err << kUsage;
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const int status = change(context, book, action, words);
    return status == kExitOk ? saveLibrary(context) : status;
}

}  // namespace cli
