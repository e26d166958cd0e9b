/*
 * Prints one song as JSON, trying a quick route before the costly one. The quick route finds the
 * song's record in the library file and takes its trash state from the stored settings. If that
 * gives nothing, the library is opened in full, and the song and its trash state both come from
 * the song book. Only this second route can report that a song was not found.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include <QDir>

#include "cli/library_access.h"
#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/paths.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/song_book.h"

namespace cli {
namespace {

// Keeps a null string apart from an empty one: null becomes JSON null, while an empty string stays
// "". Passing a null QString straight to QJsonValue would lose that difference.
QJsonValue text(const QString& value) {
    return value.isNull() ? QJsonValue() : QJsonValue(value);
}

// One song straight from the library file, read up to its record: the whole load
// would decode every song for it. None when the file is missing or unreadable, or
// holds no such song: the whole load then decides (seeding, moving aside, messages).
std::optional<model::Song> songFromTheFile(const QString& title) {
    const QString path = QDir(foundation::Paths::standard().documents())
                             .filePath(QString(library::keys::kLibraryFileName));
    const foundation::Result<std::optional<QByteArray>> bytes = foundation::readRegularFile(path);
    // Two separate misses end here: the read failed, or it succeeded without yielding any bytes.
    if (!bytes || !bytes->has_value()) {
        return std::nullopt;
    }
    const foundation::Result<std::optional<model::Song>> found =
        library::loader::findSong(**bytes, title);
    return found ? *found : std::nullopt;
}

// Reads the trashed titles from the settings, because no song book is open on the quick route that
// calls this.
bool storedAsTrashed(const QString& title) {
    return foundation::Defaults::standardDefaults()
        .objectForKey(QString(library::keys::kTrashedSongsArray))
        .toStringList()
        .contains(title);
}

// QJsonObject keeps its keys sorted, so the output starts with chordProgression and not with
// title; reordering the entries here does not change what is printed.
void print(Context& context, const model::Song& song, bool trashed) {
    const QJsonObject object{
        {"title", text(song.title)},
        {"composer", text(song.composer)},
        {"composerLastName", text(song.composerLastName)},
        {"style", text(song.style)},
        {"keySignature", text(song.keySignature)},
        {"timeSignature", text(song.timeSignature)},
        {"chordProgression", text(song.chordProgression)},
        {"transposition", text(song.transposition)},
        {"playerTempo", text(song.playerTempo)},
        {"playerStyle", text(song.playerStyle)},
        {"playerChoruses", text(song.playerChoruses)},
        {"lastUpdated", song.lastUpdated},
        {"trashed", trashed},
    };
    context.out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

}  // namespace

int runShow(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: zorvi show TITLE\n";
        return kExitUsage;
    }
    const QString& title = context.args.first();
    if (const std::optional<model::Song> song = songFromTheFile(title)) {
        print(context, *song, storedAsTrashed(title));
        return kExitOk;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    const std::optional<model::Song> song = opened->song(title);
    if (!song) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
    }
    print(context, *song, opened->isTrashed(title));
    return kExitOk;
}

}  // namespace cli
