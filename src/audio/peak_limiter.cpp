#include "audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace audio {

PeakLimiter::PeakLimiter(double sampleRate, float ceiling)
    : m_ceiling(ceiling),
      m_length(std::max(2, int(std::lround(kLookAheadSeconds * sampleRate)) + 1)),
      m_releaseStep(1 - std::exp(-1 / (kReleaseSeconds * sampleRate))),
      m_delay(size_t(m_length) * 2, 0.0f),
      m_held(size_t(m_length), 1.0),
      m_targets(size_t(m_length), 1.0),
      m_heldSum(m_length),
      m_scratch(size_t(m_length) * 2, 0.0f) {}

int PeakLimiter::process(const float* in, int frames, float* out) {
    int written = 0;
    for (int f = 0; f < frames; ++f) {
        const float left = in[2 * f];
        const float right = in[2 * f + 1];
        const auto slot = size_t(m_count % m_length);
        // The frame that leaves now came in a window ago; it is read before its slot
        // takes the new one.
        const size_t leaving = (slot + 1) % size_t(m_length);
        const float outLeft = m_delay[2 * leaving];
        const float outRight = m_delay[2 * leaving + 1];
        m_delay[2 * slot] = left;
        m_delay[2 * slot + 1] = right;
        push(left, right);
        if (m_count >= m_length) {
            // The mean of the window's held gains: a ramp down over the window that
            // reaches each peak's own gain as the peak leaves.
            const double gain = m_belowOne == 0 ? 1.0 : m_heldSum / m_length;
            out[2 * written] = float(outLeft * gain);
            out[2 * written + 1] = float(outRight * gain);
            ++written;
        }
    }
    return written;
}

void PeakLimiter::push(float left, float right) {
    const auto slot = size_t(m_count % m_length);
    const float peak = std::max(std::abs(left), std::abs(right));
    m_targets[slot] = peak > m_ceiling ? double(m_ceiling) / peak : 1.0;
    double least = 1.0;
    if (m_targets[slot] < 1.0 || m_belowOne > 0 || m_lastHeld < 1.0) {
        least = *std::min_element(m_targets.begin(), m_targets.end());
    }
    double held = std::min(least, m_lastHeld + (1 - m_lastHeld) * m_releaseStep);
    if (held > 1 - 1e-9) {
        held = 1.0;
    }
    if (m_held[slot] < 1.0) {
        --m_belowOne;
    }
    if (held < 1.0) {
        ++m_belowOne;
    }
    m_heldSum += held - m_held[slot];
    m_held[slot] = held;
    if (m_belowOne == 0) {
        m_heldSum = m_length;  // no drift left from the gains that have gone
    }
    m_lastHeld = held;
    ++m_count;
}

int PeakLimiter::finish(float* out) {
    const int held = int(std::min<int64_t>(m_count, m_length - 1));
    std::fill(m_scratch.begin(), m_scratch.end(), 0.0f);
    int written = 0;
    // Silence after the last frame lets the held frames out.
    while (written < held) {
        written += process(m_scratch.data(), 1, out + 2 * written);
    }
    return written;
}

}  // namespace audio
