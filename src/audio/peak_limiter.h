#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// Holds a file's mix under a ceiling, as a master's limiter does: the gain falls smoothly
// over the look-ahead before a sample over the ceiling, so that the sample leaves at
// the ceiling, and recovers over the release after it. Where the mix stays under the
// ceiling the samples leave unchanged, each kLookAheadSeconds later than it came in;
// finish() lets the last of them out. Interleaved stereo; no allocation after the
// constructor (it runs on a file writer's thread).
class PeakLimiter {
public:
    static constexpr double kLookAheadSeconds = 0.0015;
    static constexpr double kReleaseSeconds = 0.08;
    // -1.5 dBFS of sample peak: an export's true peak then stays under -1 dBTP.
    static constexpr float kCeiling = 0.8414f;

    explicit PeakLimiter(double sampleRate, float ceiling = kCeiling);

    // Takes `frames` frames from `in`; writes to `out` the frames that leave (as many as
    // came in, less the look-ahead still held at the start) and returns their count.
    // `out` has room for `frames`; it may be `in`.
    int process(const float* in, int frames, float* out);
    // The frames still held (at most the look-ahead), as if silence followed.
    int finish(float* out);
    int lookAheadFrames() const { return m_length - 1; }

private:
    void push(float left, float right);

    float m_ceiling;
    int m_length;                   // the window: the look-ahead and the attack, in frames
    double m_releaseStep;           // the share of the way back to 1 per frame
    std::vector<float> m_delay;     // the frames held, interleaved, as a ring
    std::vector<double> m_held;     // the gains of the window, as a ring
    std::vector<double> m_targets;  // each frame's own gain, as a ring
    int64_t m_count = 0;            // frames taken in
    double m_heldSum = 0;
    double m_lastHeld = 1;
    int m_belowOne = 0;  // gains under 1 in the window
    std::vector<float> m_scratch;
};

}  // namespace audio
