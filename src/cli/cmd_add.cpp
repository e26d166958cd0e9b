#include "cli/library_access.h"
#include "foundation/localization.h"
#include "library/library_loader.h"
#include "library/song_book.h"
#include "model/field_text.h"
#include "model/keys.h"

namespace cli {
namespace {

bool isKeyName(const QString& key) {
    const int value = model::integerValueOfKeySignature(key);
    return model::nameOfKeySignatureValue(value, model::isMinorKey(key)) == key ||
           key == QLatin1String("F#") || key == QLatin1String("D#-");
}

}  // namespace

int runAdd(Context& context) {
    QStringList args = context.args;
    bool ok = true;
    // Stored in the library's own forms, as the editor stores what it is given: the
    // article at the back ("Girl from Ipanema, The"), the composer's two names flipped.
    const QString title = model::Song::titleWithArticleInTheBack(
        takeOption(args, "--title", ok).value_or(QString()).trimmed());
    const QString composer =
        model::Song::flippedComposerNames(takeOption(args, "--composer", ok).value_or(""));
    const QString style = takeOption(args, "--style", ok).value_or("");
    const QString key = takeOption(args, "--key", ok).value_or("");
    const QString chart = takeOption(args, "--chart", ok).value_or("");
    if (!ok || !args.isEmpty() || title.isEmpty()) {
        context.err << "usage: zorvi add --title T --composer C --style S --key K --chart CHART\n";
        return kExitUsage;
    }
    if (!isKeyName(key)) {
        return libraryFailure(context, "LIBRARY_UNKNOWN_KEY", key);
    }
    // The lengths the load accepts, so a song added here survives the next start.
    if (title.size() > library::loader::kMaxTitleLength) {
        return failure(context, "LIBRARY_FIELD_TOO_LONG",
                       foundation::trFormat("LIBRARY_FIELD_TOO_LONG", "title",
                                            library::loader::kMaxTitleLength));
    }
    if (composer.size() > library::loader::kMaxNameLength ||
        style.size() > library::loader::kMaxNameLength) {
        return failure(context, "LIBRARY_FIELD_TOO_LONG",
                       foundation::trFormat("LIBRARY_FIELD_TOO_LONG", "composer or style",
                                            library::loader::kMaxNameLength));
    }
    // What the library's files cannot keep is refused by name before the library opens.
    model::Song song;
    song.title = title;
    song.composer = composer;
    song.style = style;
    song.keySignature = key;
    song.chordProgression = chart;
    if (const std::optional<model::RefusedField> refused = model::refusedField(song)) {
        return failure(
            context, "LIBRARY_FIELD_UNSTORABLE",
            foundation::trFormat("LIBRARY_FIELD_UNSTORABLE", refused->field, refused->character));
    }
    library::SongBook* const opened = usableLibrary(context);
    if (!opened) {
        return kExitFailed;
    }
    library::SongBook& book = *opened;
    if (book.containsSong(title)) {
        return libraryFailure(context, "LIBRARY_SONG_EXISTS", title);
    }
    // One change, as the editor's Save makes it (a new song is no edit of the window's).
    if (!book.saveEdit({song, QString(), false}).stored) {
        return libraryFailure(context, "LIBRARY_SONG_EXISTS", title);
    }
    return saveLibrary(context);
}

}  // namespace cli

namespace cli {

// A chart written with ordinary spacing ("C7 | F7 |") crowds a row, since every
// blank is a beat: so the help shows how cells make bars and rows.
QString chartTextHelp() {
    return QStringLiteral(
        "The chart (--chart) is read cell by cell, and the chart draws 16 cells a row:\n"
        "  a chord symbol (C7, Bbm7b5, F/A) takes one cell and lasts one beat; each blank\n"
        "  or \"p\" after it adds a cell and a beat, so \"C7   \" fills a bar of 4/4 and\n"
        "  \"C7 G7 \" splits it in two; \"n\" is no chord.\n"
        "  \"|\" ends a bar; \"[\" \"]\" open and close a section, \"{\" \"}\" a repeat, \"Z\" "
        "the\n"
        "  final bar line; \"T44\" (T34, T68, T12 ...) sets the meter, \"*A\" a rehearsal\n"
        "  mark. Bar lines, meters and marks take no cell.\n"
        "Example, one row of four bars of 4/4, the last split between two chords:\n"
        "  zorvi add --title Blues --composer Me --style \"Medium Swing\" --key C \\\n"
        "    --chart '*A[T44C7   |F7   |C7   |Dm7 G7 Z'\n");
}

}  // namespace cli
