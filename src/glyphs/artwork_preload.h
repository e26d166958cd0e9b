#pragma once

namespace glyphs {

// Reads every outline and placement table of the kit now, on the calling thread, so the
// first chart drawn finds them parsed (the program calls it on a thread of its own while
// the library loads). Each table is read once whoever asks first; safe from any thread.
void preloadArtwork();

}  // namespace glyphs
