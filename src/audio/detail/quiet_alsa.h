#pragma once

namespace audio::detail {

// Keeps the sound library's own complaints (missing cards, unknown PCM names, printed
// while PortAudio probes the devices) off standard error: a missing device is reported
// once, by the audio layer, in its own words. Call after PortAudio is loaded (it brings
// the sound library with it) and before it starts; does nothing when that library is
// not in the process. The first call that finds it counts.
void quietAlsaDiagnostics();

}  // namespace audio::detail
