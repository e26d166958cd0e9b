#include "cli/cli.h"

namespace cli {

// Each subcommand lives in a file of its own (cmd_NAME.cpp) and is listed here.
int runVersion(Context& context);
int runChords(Context& context);
int runParse(Context& context);
int runTranspose(Context& context);
int runScramble(Context& context);
int runUnscramble(Context& context);
int runHeight(Context& context);
int runDefaults(Context& context);

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"version", "", "print the program's version", &runVersion},
        {"chords", "CHORD [--guitar|--ukulele|--piano|--piano-two-hands]",
         "print the diagram choices of a chord", &runChords},
        {"defaults", "get KEY | set KEY VALUE | remove KEY | dump [--json]",
         "read and change the stored settings", &runDefaults},
        {"parse", "[--unfold] [--key-diff N] CHART|-", "print the bars of a chart as JSON",
         &runParse},
        {"transpose", "--key KEY --by N CHART|-", "print a chart moved by N semitones",
         &runTranspose},
        {"scramble", "TEXT|-", "print a chart as it is stored", &runScramble},
        {"unscramble", "TEXT|-", "print a stored chart in plain text", &runUnscramble},
        {"height", "CHART|-", "print the drawn height of a chart in design units", &runHeight},
    };
    return table;
}

}  // namespace cli
