/*
 * Records the key one song is played in, either generally or for a named playlist, and saves the
 * library. Arguments and key name are checked before the library is opened, and nothing is changed
 * until the song and playlist checks have passed too.
 */
#include "cli/library_access.h"
#include "library/song_book.h"
#include "model/keys.h"

namespace cli {

int runSetKey(Context& context) {
    QStringList args = context.args;
    bool ok = true;
    const QString playlist = takeOption(args, "--playlist", ok).value_or("");
    if (!ok || args.size() != 2) {
        context.err << "usage: zorvi set-key TITLE KEY [--playlist NAME]\n";
        return kExitUsage;
    }
    const QString& title = args.at(0);
    const QString& key = args.at(1);
    const int value = model::integerValueOfKeySignature(key);
    // A key is known when its number turns back into the same name, so text that merely yields
    // some number is refused. F# and D#- are accepted by spelling, whatever name their number
    // gives back.
    const bool known = model::nameOfKeySignatureValue(value, model::isMinorKey(key)) == key ||
                       key == QLatin1String("F#") || key == QLatin1String("D#-");
    if (!known) {
        return libraryFailure(context, "LIBRARY_UNKNOWN_KEY", key);
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const std::optional<model::Song> song = book.song(title);
    if (!song) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
    }
    if (!playlist.isEmpty()) {
        const std::optional<QStringList> titles = book.playlist(playlist);
        if (!titles) {
            return libraryFailure(context, "LIBRARY_PLAYLIST_NOT_FOUND", playlist);
        }
        if (!titles->contains(title)) {
            return libraryFailure(context, "LIBRARY_SONG_NOT_IN_PLAYLIST", title, playlist);
        }
    }
    book.setTransposition(title, playlist, value, song->integerValueOfKeySignature());
    return saveLibrary(context);
}

}  // namespace cli
