/*
 * Folds each stereo block to mono, sends it through a separate chain of combs and allpasses for
 * each output side, and adds the result onto the block. The constructor sizes the delay lines, so
 * processing only walks storage that exists. Setters leave clamped values in atomics; process()
 * loads them, refreshes the comb feedback when the decay has changed, and cuts the buffer into
 * pieces that fit the scratch arrays. Filter state persists between pieces, so the tail carries on
 * across calls.
 */
#include "audio/room_reverb.h"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Comb and allpass lengths in seconds (mutually prime at common rates); the right
// side is a little longer so the two sides decorrelate.
constexpr std::array kCombSeconds = {0.02973, 0.03371, 0.03731, 0.04093};
constexpr std::array kAllpassSeconds = {0.00510, 0.00173};
constexpr double kRightSpread = 0.00052;
constexpr float kAllpassGain = 0.5f;
constexpr float kCombDamping = 0.2f;  // high frequencies fall faster, as in a room
constexpr float kWetScale = 0.25f;    // four combs summed
constexpr double kLowCrossoverHz = 250.0;

// 2000 mB is 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and 0 gives 1.
float millibelsToGain(float mb) {
    return std::pow(10.0f, mb / 2000.0f);
}

}  // namespace

RoomReverb::RoomReverb(double sampleRate) : m_sampleRate(sampleRate) {
    for (size_t s = 0; s < m_sides.size(); ++s) {
        const double spread = s == 0 ? 0.0 : kRightSpread;
        // At 44100 Hz the first comb holds 1311 samples on the left and 1334 on the right. The
        // floor of one sample keeps line[pos] valid at very low rates.
        for (size_t i = 0; i < kCombSeconds.size(); ++i)
            m_sides[s].combs[i].line.assign(
                size_t(std::max(1.0, (kCombSeconds[i] + spread) * sampleRate)), 0.0f);
        for (size_t i = 0; i < kAllpassSeconds.size(); ++i)
            m_sides[s].allpasses[i].line.assign(
                size_t(std::max(1.0, (kAllpassSeconds[i] + spread) * sampleRate)), 0.0f);
    }
    m_lowPassCoefficient = float(1.0 - std::exp(-2.0 * M_PI * kLowCrossoverHz / sampleRate));
    refreshDerived();
}

void RoomReverb::setRoom(float roomMb) {
    m_roomMb = std::clamp(roomMb, -10000.0f, 0.0f);
}
void RoomReverb::setRoomLf(float roomLfMb) {
    m_roomLfMb = std::clamp(roomLfMb, -10000.0f, 0.0f);
}
void RoomReverb::setDecayTime(float decaySeconds) {
    m_decaySeconds = std::clamp(decaySeconds, 0.1f, 20.0f);
}

// The cache and the gains are plain members, so after construction this belongs to the process()
// thread. The cache starts at -1, which no clamped decay equals, so the constructor's call fills
// the gains.
void RoomReverb::refreshDerived() {
    const float decay = m_decaySeconds.load();
    if (decay == m_cachedDecay)
        return;
    m_cachedDecay = decay;
    // Each comb loses 60 dB over the decay time: g = 10^(-3 * delay / T).
    for (size_t i = 0; i < m_feedback.size(); ++i) {
        const double delay = double(m_sides[0].combs[i].line.size()) / m_sampleRate;
        // A 1311-sample comb at 44100 Hz with a 1 s decay gets 10^(-0.0892), about 0.814.
        m_feedback[i] = float(std::pow(10.0, -3.0 * delay / decay));
    }
}

void RoomReverb::processBlock(float* interleaved, int frames, float wetGain, float lowGain) {
    // The mono input is saved first because the left pass writes into interleaved before the right
    // pass runs.
    for (int f = 0; f < frames; ++f)
        m_input[size_t(f)] = 0.5f * (interleaved[2 * f] + interleaved[2 * f + 1]);
    for (size_t s = 0; s < 2; ++s) {
        Side& side = m_sides[s];
        std::fill_n(m_wet.begin(), frames, 0.0f);
        for (size_t i = 0; i < side.combs.size(); ++i) {
            Comb& c = side.combs[i];
            float* line = c.line.data();
            const size_t length = c.line.size();
            const float feedback = m_feedback[i];
            size_t pos = c.pos;
            float store = c.store;
            for (int f = 0; f < frames; ++f) {
                const float out = line[pos];
                // The weights sum to 1, so the lowest frequencies pass the damping at full level
                // and feedback alone sets their decay.
                store = out * (1.0f - kCombDamping) + store * kCombDamping;
                line[pos] = m_input[size_t(f)] + store * feedback;
                if (++pos == length)
                    pos = 0;
                m_wet[size_t(f)] += out;
            }
            c.pos = pos;
            c.store = store;
        }
        for (Allpass& a : side.allpasses) {
            float* line = a.line.data();
            const size_t length = a.line.size();
            size_t pos = a.pos;
            for (int f = 0; f < frames; ++f) {
                const float sum = m_wet[size_t(f)];
                // An impulse of 1 leaves at once as -0.5 and stores 0.75, which comes out one line
                // length later.
                const float out = line[pos] - kAllpassGain * sum;
                line[pos] = sum + kAllpassGain * out;
                if (++pos == length)
                    pos = 0;
                m_wet[size_t(f)] = out;
            }
            a.pos = pos;
        }
        float low = side.lowState;
        for (int f = 0; f < frames; ++f) {
            const float wet = m_wet[size_t(f)] * kWetScale;
            // Split the room at the crossover and scale its low band by Room LF.
            low += m_lowPassCoefficient * (wet - low);
            const float shaped = (wet - low) + lowGain * low;
            interleaved[2 * f + int(s)] += wetGain * shaped;
        }
        side.lowState = low;
    }
}

void RoomReverb::process(float* interleaved, int frames) {
    const float roomMb = m_roomMb.load();
    // The gain at -10000 mB would still be 0.00001, so it takes this return to leave the block
    // untouched.
    if (roomMb <= kDryRoomMb)
        return;
    refreshDerived();
    const float wetGain = millibelsToGain(roomMb);
    const float lowGain = millibelsToGain(m_roomLfMb.load());
    for (int done = 0; done < frames; done += kBlockFrames)
        processBlock(interleaved + 2 * done, std::min(kBlockFrames, frames - done), wetGain,
                     lowGain);
}

}  // namespace audio
