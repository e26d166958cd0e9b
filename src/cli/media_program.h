#pragma once

#include <span>

#include "cli/cli.h"

namespace cli {

// The commands that draw or make sound link QtGui, the chart, glyph and ui kits and the
// player; `zorvi` stays free of them so that the others start fast. Their table rows
// have no `run`: they run in the sibling program zorvi-media, which links every
// command and installs these runners (so do the in-process tests, through zorvi::cli).
struct MediaCommand {
    const char* name;
    int (*run)(Context&);
};

// Installs the runners of the media commands in this process; called once, at start.
bool installMediaCommands(std::span<const MediaCommand> commands);

// Runs a media command: in this process when its runner is installed, else by handing
// the command line to zorvi-media beside this executable (which then replaces this
// process; a clear failure when it is missing).
int runMediaCommand(const Command& command, Context& context);

}  // namespace cli
