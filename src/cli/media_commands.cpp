#include "cli/media_program.h"

namespace cli {

int runExport(Context& context);
int runRender(Context& context);
int runGlyphs(Context& context);
int runIcons(Context& context);
int runPlay(Context& context);

namespace {

// The rows of the command table without a runner of their own (commands.cpp).
constexpr MediaCommand kMediaCommands[] = {
    {"export", &runExport}, {"render", &runRender}, {"icons", &runIcons},
    {"glyphs", &runGlyphs}, {"play", &runPlay},
};

// Linked as an object file, so this runs in every program that links zorvi::cli.
[[maybe_unused]] const bool kInstalled = installMediaCommands(kMediaCommands);

}  // namespace
}  // namespace cli
