#pragma once

namespace audio {

// A unit at the end of a system's output chain: it sees the final mix (after the
// room reverb) and may change it in place. Runs on the mixer thread, with the
// mixer lock held; no allocation, no Qt, no logging.
class CaptureNode {
public:
    virtual ~CaptureNode() = default;
    // audio thread
    virtual void process(float* interleaved, int frames) = 0;
};

}  // namespace audio
