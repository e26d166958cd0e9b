/*
 * Mixes overlapping playbacks of one mono sample into stereo blocks, and synthesises a short click
 * that can serve as such a sample. trigger() only raises a counter; render() starts voices for the
 * difference from the count it last saw, so no queue is needed. Voices belong to the rendering
 * thread and keep their place in the sample from block to block until they reach its end.
 */
#include "audio/sample_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

SamplePlayer::SamplePlayer(std::vector<float> mono, double sampleRate)
    : m_sample(std::move(mono)), m_sampleRate(sampleRate) {}

void SamplePlayer::trigger() {
    m_triggers.fetch_add(1, std::memory_order_release);
}

void SamplePlayer::setVolume(float volume) {
    // std::clamp would hand a NaN straight through, so non-finite input is turned into silence
    // first.
    m_volume.store(std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f),
                   std::memory_order_relaxed);
}

void SamplePlayer::render(float* interleaved, int frames) {
    // Pairs with the release in trigger(): a volume set before a trigger on the same thread is
    // visible once that trigger is counted here.
    const uint64_t triggered = m_triggers.load(std::memory_order_acquire);
    // Seven new triggers start four voices; m_started still moves past all seven, so the other
    // three are dropped rather than played late.
    const uint64_t waiting = std::min<uint64_t>(triggered - m_started, kVoices);
    m_started = triggered;
    const float gain = m_volume.load(std::memory_order_relaxed);
    for (uint64_t i = 0; i < waiting; ++i) {
        // A free voice, else the one furthest along (nearly silent by then).
        auto voice = std::find_if(m_playing.begin(), m_playing.end(),
                                  [](const Voice& v) { return !v.playing; });
        if (voice == m_playing.end()) {
            voice = std::max_element(
                m_playing.begin(), m_playing.end(),
                [](const Voice& a, const Voice& b) { return a.position < b.position; });
        }
        *voice = Voice{0, gain, true};
    }
    std::fill(interleaved, interleaved + 2 * size_t(std::max(frames, 0)), 0.0f);
    for (Voice& voice : m_playing) {
        if (!voice.playing) {
            continue;
        }
        // A playing voice's position never exceeds the sample size, so the subtraction cannot
        // wrap; an empty sample gives 0 and frees the voice below.
        const size_t count =
            std::min(size_t(std::max(frames, 0)), m_sample.size() - voice.position);
        for (size_t f = 0; f < count; ++f) {
            const float value = m_sample[voice.position + f] * voice.gain;
            interleaved[2 * f] += value;
            interleaved[2 * f + 1] += value;
        }
        voice.position += count;
        voice.playing = voice.position < m_sample.size();
    }
}

std::vector<float> renderKeyClick(double sampleRate) {
    const double rate = sampleRate > 0 ? sampleRate : 44100.0;
    const size_t frames = size_t(std::lround(rate * 0.012));  // 12 ms
    std::vector<float> click(frames);
    uint32_t noise = 0x2545F491u;  // a fixed seed: the same click every time
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double white = double(noise) / double(UINT32_MAX) * 2.0 - 1.0;
        // By 12 ms this envelope has fallen to e^-8, about 0.0003, so the click can end without a
        // fade.
        const double tick = std::sin(2.0 * std::numbers::pi * 3200.0 * t) * std::exp(-t / 0.0015);
        const double burst = white * std::exp(-t / 0.0008);
        // A 0.3 ms attack so the first sample is 0 and the start does not pop.
        const double attack = std::min(1.0, t / 0.0003);
        click[i] = float(0.5 * attack * (0.7 * tick + 0.3 * burst));
    }
    return click;
}

}  // namespace audio
