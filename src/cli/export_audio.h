#pragma once

#include "cli/cli.h"

namespace cli {

// `zorvi export --format midi|wav|m4a TITLE [generator options] -o FILE`: the song
// through the playback controller's own path. MIDI is the GM-mapped file for other
// players; WAV (16-bit, 44100 Hz) and AAC (".m4a", 44100 Hz) are rendered as the
// controller's audio export renders them.
int runExportMidi(Context& context);
int runExportWav(Context& context);
int runExportM4a(Context& context);

}  // namespace cli
