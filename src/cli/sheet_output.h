#pragma once

#include "cli/cli.h"
#include "gfx/file_export.h"

namespace cli {

// Writes a contact sheet of `size` points to `output` in the format its extension names:
// ".png" at `scale` pixels a point, ".svg", and ".pdf" where `pdf` is set. kExitOk; a
// failure when the file cannot be written; the command's usage error for any other name.
int writeSheet(Context& context, const Command& command, const QString& output, gfx::Size size,
               double scale, bool pdf, const gfx::DrawFunction& draw);

}  // namespace cli
