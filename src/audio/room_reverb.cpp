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

float millibelsToGain(float mb) {
    return std::pow(10.0f, mb / 2000.0f);
}

}  // namespace

RoomReverb::RoomReverb(double sampleRate) : m_sampleRate(sampleRate) {
    for (size_t s = 0; s < m_sides.size(); ++s) {
        const double spread = s == 0 ? 0.0 : kRightSpread;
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

void RoomReverb::refreshDerived() {
    const float decay = m_decaySeconds.load();
    if (decay == m_cachedDecay)
        return;
    m_cachedDecay = decay;
    // Each comb loses 60 dB over the decay time: g = 10^(-3 * delay / T).
    for (size_t i = 0; i < m_feedback.size(); ++i) {
        const double delay = double(m_sides[0].combs[i].line.size()) / m_sampleRate;
        m_feedback[i] = float(std::pow(10.0, -3.0 * delay / decay));
    }
}

float RoomReverb::processSide(Side& side, float input, const std::array<float, 4>& feedback) {
    float sum = 0;
    for (size_t i = 0; i < side.combs.size(); ++i) {
        Comb& c = side.combs[i];
        const float out = c.line[c.pos];
        c.store = out * (1.0f - kCombDamping) + c.store * kCombDamping;
        c.line[c.pos] = input + c.store * feedback[i];
        c.pos = (c.pos + 1) % c.line.size();
        sum += out;
    }
    for (Allpass& a : side.allpasses) {
        const float delayed = a.line[a.pos];
        const float out = delayed - kAllpassGain * sum;
        a.line[a.pos] = sum + kAllpassGain * out;
        a.pos = (a.pos + 1) % a.line.size();
        sum = out;
    }
    return sum * kWetScale;
}

void RoomReverb::process(float* interleaved, int frames) {
    const float roomMb = m_roomMb.load();
    if (roomMb <= kDryRoomMb)
        return;
    refreshDerived();
    const float wetGain = millibelsToGain(roomMb);
    const float lowGain = millibelsToGain(m_roomLfMb.load());
    for (int f = 0; f < frames; ++f) {
        float* frame = interleaved + 2 * f;
        const float input = 0.5f * (frame[0] + frame[1]);
        for (size_t s = 0; s < 2; ++s) {
            Side& side = m_sides[s];
            const float wet = processSide(side, input, m_feedback);
            // Split the room at the crossover and scale its low band by Room LF.
            side.lowState += m_lowPassCoefficient * (wet - side.lowState);
            const float shaped = (wet - side.lowState) + lowGain * side.lowState;
            frame[s] += wetGain * shaped;
        }
    }
}

}  // namespace audio
