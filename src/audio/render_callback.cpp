// The device's render callback: runs on PortAudio's audio thread. It only try-locks
// the mixer lock; when the main thread holds it the block is silent and the miss
// counter goes up. No allocation, no Qt, no logging here.
#include "audio/device_output.h"
#include "audio/mix_engine.h"

#include <algorithm>

namespace audio {

// audio thread
void renderDeviceBlock(MixEngine& engine, float* interleaved, unsigned long frames) {
    std::unique_lock lock(engine.mixerLock(), std::try_to_lock);
    if (!lock.owns_lock()) {
        std::fill_n(interleaved, frames * 2, 0.0f);
        engine.missCounter().fetch_add(1, std::memory_order_relaxed);
        return;
    }
    engine.renderLocked(interleaved, int(frames));
}

}  // namespace audio
