#include "cli/cli.h"

namespace cli {

// Each subcommand lives in a file of its own (cmd_NAME.cpp) and is listed here.
int runVersion(Context& context);
int runChords(Context& context);

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"version", "", "print the program's version", &runVersion},
        {"chords", "CHORD [--guitar|--ukulele|--piano|--piano-two-hands]",
         "print the diagram choices of a chord", &runChords},
    };
    return table;
}

}  // namespace cli
