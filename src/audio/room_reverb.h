#pragma once

#include <array>
#include <atomic>
#include <vector>

namespace audio {

// The room reverb after the mix, shaped after the kit's SFX reverb: Room is the
// level of the room effect in millibels (-10000 exactly dry, 0 full), Room LF the
// level of its low frequencies (below 250 Hz) in millibels, Decay Time the seconds
// the tail takes to fall by 60 dB. The dry signal always passes at unity.
//
// A small Schroeder network per side: four damped comb filters in parallel, two
// allpass filters in series, delays set for the sample rate. Parameters are atomics,
// so the main thread changes Room while the mixer runs.
class RoomReverb {
public:
    static constexpr float kDryRoomMb = -10000.0f;

    explicit RoomReverb(double sampleRate);

    void setRoom(float roomMb);             // clamped to -10000..0
    void setRoomLf(float roomLfMb);         // clamped to -10000..0
    void setDecayTime(float decaySeconds);  // clamped to 0.1..20
    float room() const { return m_roomMb.load(); }
    float roomLf() const { return m_roomLfMb.load(); }
    float decayTime() const { return m_decaySeconds.load(); }

    // Adds the room to interleaved stereo frames in place (mixer thread, no allocation).
    // At Room -10000 the block is left untouched, bit for bit.
    void process(float* interleaved, int frames);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    struct Side {
        std::array<Comb, 4> combs;
        std::array<Allpass, 2> allpasses;
        float lowState = 0;
    };

    // A block of at most kBlockFrames: comb by comb, then allpass by allpass, each
    // frame's sum taken in the same order as frame by frame (the same samples, bit
    // for bit), with no division in the loops.
    static constexpr int kBlockFrames = 512;
    void processBlock(float* interleaved, int frames, float wetGain, float lowGain);
    void refreshDerived();

    double m_sampleRate;
    std::atomic<float> m_roomMb{kDryRoomMb};
    std::atomic<float> m_roomLfMb{0.0f};
    std::atomic<float> m_decaySeconds{1.0f};
    std::array<Side, 2> m_sides;
    float m_lowPassCoefficient = 0;
    // Derived from the atomics at the start of each block.
    float m_cachedDecay = -1;
    std::array<float, 4> m_feedback{};
    std::array<float, kBlockFrames> m_input{};
    std::array<float, kBlockFrames> m_wet{};
};

}  // namespace audio
