/*
 * Holds the table that ties each subcommand name to its argument summary, description, runner and,
 * for some, a function that supplies further help. Runners are declared here by hand and stored as
 * pointers, so the table reaches them without a header for each command. Rows for commands that
 * this program does not run itself are kept with a null runner, so they can still be found and
 * described.
 */
#include "cli/cli.h"
#include "cli/generation_options.h"

namespace cli {

// Each subcommand lives in a file of its own (cmd_NAME.cpp) and is listed here. The rows
// without a runner draw or make sound: they run in zorvi-media (media_program.h).
int runVersion(Context& context);
// These declarations must match the definitions in namespace cli exactly. A different name or
// parameter list declares another function, and the program then fails to link once the table
// takes its address. A new command needs its definition, a declaration here and a row below.
int runChords(Context& context);
int runParse(Context& context);
int runTranspose(Context& context);
int runScramble(Context& context);
int runUnscramble(Context& context);
int runHeight(Context& context);
int runDefaults(Context& context);
int runImport(Context& context);
int runList(Context& context);
int runShow(Context& context);
int runPlaylists(Context& context);
int runAdd(Context& context);
int runTrash(Context& context);
int runUntrash(Context& context);
int runEmptyTrash(Context& context);
int runRestoreExercises(Context& context);
int runPlaylist(Context& context);
int runSetKey(Context& context);
int runGenerate(Context& context);
int runStyles(Context& context);
int runCodes(Context& context);
// Not a runner: it returns text, and the "add" row carries it as its further help.
QString chartTextHelp();  // cmd_add.cpp

// The table is built on the first call and lives until the program ends, so the returned
// reference, and pointers to its rows, stay valid between calls.
const std::vector<Command>& commands() {
    // Fields are given by position: name, arguments, description, runner, further help. The last
    // is left out where a command has none. Whoever starts a command must test the runner for null
    // first: export, render, icons, glyphs and play have none, though export and play still carry
    // the shared generation help. The argument texts are written by hand and several commands
    // repeat theirs in their own usage message, as set-key does, so a changed option has to be
    // altered in both places.
    static const std::vector<Command> table = {
        {"version", "", "print the program's version", &runVersion},
        {"chords", "CHORD [--guitar|--ukulele|--piano|--piano-two-hands]",
         "print the diagram choices of a chord", &runChords},
        {"codes", "TITLE --mode 2|3|7 [--style NAME]",
         "print a chart's chord-diagram codes and printed bar numbers as JSON", &runCodes},
        {"defaults", "get KEY | set KEY VALUE | remove KEY | dump [--json]",
         "read and change the stored settings", &runDefaults},
        {"import", "LINK|FILE.zvb|PAGE.html|-",
         "import the songs of a song link, song file or page; print the import count", &runImport},
        {"export",
         "--format link|forum|html|zvb|musicxml [--playlist NAME | --backup] [TITLE] "
         "[--key-diff N] [-o FILE] | --format midi|wav|m4a TITLE [--style NAME] [--tempo N] "
         "[--choruses N] [--key-diff N] [--practice-tempo N] [--practice-keys N] "
         "[--count-in 0..3] [--seed N] -o FILE | --format pdf TITLE [--key-diff N] -o FILE",
         "write a song, a playlist or the library in a sharing format, a song's chart as "
         "PDF, or its accompaniment as MIDI, WAV or AAC (--seed: the generator's choices "
         "fixed, as for generate)",
         nullptr, &generationOptionsHelp},
        {"parse", "[--unfold] [--key-diff N] CHART|-", "print the bars of a chart as JSON",
         &runParse},
        {"transpose", "--key KEY --by N CHART|-", "print a chart moved by N semitones",
         &runTranspose},
        {"scramble", "TEXT|-", "print a chart as it is stored", &runScramble},
        {"unscramble", "TEXT|-", "print a stored chart in plain text", &runUnscramble},
        {"height", "CHART|-", "print the drawn height of a chart in design units", &runHeight},
        {"list",
         "[--sort title|composer|style] [--playlist NAME | --trash | --last-viewed | "
         "--last-imported | --last-edited]",
         "print the titles of a song list in displayed order", &runList},
        {"show", "TITLE", "print a song as JSON", &runShow},
        {"playlists", "", "print the playlists with their song counts", &runPlaylists},
        {"add", "--title T --composer C --style S --key K --chart CHART",
         "add a song to the library", &runAdd, &chartTextHelp},
        {"trash", "TITLE", "move a song to the trash", &runTrash},
        {"untrash", "TITLE", "take a song out of the trash", &runUntrash},
        {"empty-trash", "", "delete the trashed songs for good", &runEmptyTrash},
        {"restore-exercises", "", "add the missing exercise songs again", &runRestoreExercises},
        {"playlist",
         "create NAME | rename OLD NEW | delete NAME | add NAME TITLE | remove NAME TITLE",
         "change a playlist", &runPlaylist},
        {"set-key", "TITLE KEY [--playlist NAME]", "choose the key a song is played in",
         &runSetKey},
        {"generate",
         "TITLE|--chart CHART [--title T] [--key K] [--style NAME] [--tempo N] [--choruses N] "
         "[--key-diff N] [--from-bar N] [--loop A B] [--practice-tempo N] [--practice-keys N] "
         "[--count-in 0..3] [--seed N] -o song.mid",
         "write the accompaniment of a chart as a Standard MIDI File (--seed: the same "
         "choices every run, for tests and reproducible output)",
         &runGenerate, &generationOptionsHelp},
        {"styles", "", "list the accompaniment styles: name, class, tempo, feel", &runStyles},
        {"render",
         "TITLE|--chart CHART [--width PX] [--mode 0|2|3|4|6|7] [--night] [--key-diff N] "
         "[--instrument C|Bb|Eb|F|G] [--mark-bar N] -o chart.png|chart.svg|chart.pdf",
         "draw a chart as the song screen would", nullptr},
        {"icons", "[--scale 1|2] -o sheet.png|sheet.svg",
         "draw a contact sheet of every icon in every state", nullptr},
        {"glyphs",
         "[--set standard|hand] [--ink black|white|highlight] [--scale N] -o "
         "sheet.png|sheet.svg|sheet.pdf",
         "draw a contact sheet of every chart glyph", nullptr},
        {"play",
         "TITLE [--style NAME] [--tempo N] [--choruses N] [--key-diff N] [--from-bar N] "
         "[--loop A B] [--practice-tempo N] [--practice-keys N] [--count-in 0..3]",
         "play a song's accompaniment on the sound device (Ctrl-C stops)", nullptr,
         &generationOptionsHelp},
    };
    // Returned by reference, so callers share this one table and do not copy it.
    return table;
}

}  // namespace cli
