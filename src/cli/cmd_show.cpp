#include <QJsonDocument>
#include <QJsonObject>

#include "cli/library_access.h"
#include "library/song_book.h"

namespace cli {
namespace {

QJsonValue text(const QString& value) {
    return value.isNull() ? QJsonValue() : QJsonValue(value);
}

}  // namespace

int runShow(Context& context) {
    if (context.args.size() != 1) {
        context.err << "usage: zorvi show TITLE\n";
        return kExitUsage;
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    const QString& title = context.args.first();
    const std::optional<model::Song> song = book.song(title);
    if (!song) {
        return libraryFailure(context, "LIBRARY_SONG_NOT_FOUND", title);
    }
    const QJsonObject object{
        {"title", text(song->title)},
        {"composer", text(song->composer)},
        {"composerLastName", text(song->composerLastName)},
        {"style", text(song->style)},
        {"keySignature", text(song->keySignature)},
        {"timeSignature", text(song->timeSignature)},
        {"chordProgression", text(song->chordProgression)},
        {"transposition", text(song->transposition)},
        {"playerTempo", text(song->playerTempo)},
        {"playerStyle", text(song->playerStyle)},
        {"playerChoruses", text(song->playerChoruses)},
        {"lastUpdated", song->lastUpdated},
        {"trashed", book.isTrashed(title)},
    };
    context.out << QJsonDocument(object).toJson(QJsonDocument::Indented);
    return kExitOk;
}

}  // namespace cli
