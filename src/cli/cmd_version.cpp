/*
 * Prints the program name and its build-time version, and refuses any arguments.
 */
#include "cli/cli.h"

namespace cli {

int runVersion(Context& context) {
    if (!context.args.isEmpty()) {
        context.err << "usage: zorvi version\n";
        return kExitUsage;
    }
    context.out << "zorvi " << ZORVI_VERSION << '\n';
    return kExitOk;
}

}  // namespace cli
