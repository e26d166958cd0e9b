// The mixer's render path. Everything in this file runs on the audio thread (the
// device callback) or on the file writer's thread, with the mixer lock held:
// no allocation, no Qt, no logging (only a file writer, never paced by a device,
// starts its render-ahead workers here).
#include "audio/capture_node.h"
#include "audio/mix_engine.h"

#include <algorithm>
#include <cmath>

namespace audio {

// audio thread: the parts summed in channel order, each at its gain.
void MixEngine::mixParts(float* interleaved, int frames, const float* const* left,
                         const float* const* right) {
    std::fill_n(interleaved, size_t(frames) * 2, 0.0f);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        const size_t channel = size_t(m_parts[i].channel());
        const float gain = m_gains[channel].load(std::memory_order_relaxed) *
                           m_trims[channel].load(std::memory_order_relaxed);
        const float* l = left[i];
        const float* r = right[i];
        for (int f = 0; f < frames; ++f) {
            interleaved[2 * f] += gain * l[f];
            interleaved[2 * f + 1] += gain * r[f];
        }
    }
}

// audio thread: the parts' next frames from `position` (at most `frames`, never
// past a quantum or chunk boundary) into m_left and m_right; returns the frames.
int MixEngine::renderParts(int64_t position, int frames) {
    if (m_renderAhead && m_aheadUsable && position == 0 && !m_parts.empty()) {
        m_aheadUsable = false;
        if (const int workers = AheadRender::workersFor(int(m_parts.size())); workers > 0) {
            m_ahead = std::make_unique<AheadRender>(workers);
            m_ahead->start(m_parts, m_lengthFrames.load(std::memory_order_relaxed));
        }
    }
    if (m_ahead && m_ahead->running()) {
        const int64_t chunk = position / AheadRender::kChunkFrames;
        const int offset = int(position % AheadRender::kChunkFrames);
        const int n = std::min(frames, AheadRender::kChunkFrames - offset);
        m_ahead->waitFor(chunk);
        for (size_t i = 0; i < m_parts.size(); ++i) {
            m_left[i] = m_ahead->left(i, chunk) + offset;
            m_right[i] = m_ahead->right(i, chunk) + offset;
        }
        return n;
    }
    m_aheadUsable = false;
    const int intoQuantum = int(position % Sequencer::kQuantumFrames);
    const int n = std::min(frames, Sequencer::kQuantumFrames - intoQuantum);
    for (size_t i = 0; i < m_parts.size(); ++i) {
        float* left = m_partStorage.data() + 2 * i * kMaxBlockFrames;
        float* right = left + kMaxBlockFrames;
        m_parts[i].render(position, n, left, right);
        m_left[i] = left;
        m_right[i] = right;
    }
    return n;
}

// audio thread: one piece that never crosses a quantum boundary; returns its frames.
int MixEngine::renderChunk(float* interleaved, int frames) {
    const bool paused = m_paused.load(std::memory_order_relaxed);
    if (!m_hasSound.load(std::memory_order_relaxed) || paused ||
        m_finished.load(std::memory_order_relaxed)) {
        const int n = std::min(frames, kMaxBlockFrames);
        std::fill_n(interleaved, size_t(n) * 2, 0.0f);
        // A paused sound freezes the room too, so the resume continues without a seam.
        if (m_reverb && !(paused && m_hasSound.load(std::memory_order_relaxed)))
            m_reverb->process(interleaved, n);
        return n;
    }
    const int64_t position = m_positionFrames.load(std::memory_order_relaxed);
    const int64_t untilEnd = m_lengthFrames.load(std::memory_order_relaxed) - position;
    const int wanted =
        int(std::min<int64_t>({frames, kMaxBlockFrames, std::max<int64_t>(untilEnd, 0)}));
    if (wanted <= 0) {
        m_finished = true;
        return 0;
    }
    const int n = renderParts(position, wanted);
    mixParts(interleaved, n, m_left.data(), m_right.data());
    // The chunk's slots may be rendered again once the mixer has read them.
    if (m_ahead && (position + n) % AheadRender::kChunkFrames == 0)
        m_ahead->release((position + n) / AheadRender::kChunkFrames - 1);
    if (m_reverb)
        m_reverb->process(interleaved, n);
    m_positionFrames.store(position + n, std::memory_order_relaxed);
    if (position + n >= m_lengthFrames.load(std::memory_order_relaxed))
        m_finished = true;
    // In the tail after the last event: the end once the mix has died away.
    if (m_ringsOut && position + n > m_musicEndFrames.load(std::memory_order_relaxed)) {
        float peak = 0;
        for (int i = 0; i < 2 * n; ++i)
            peak = std::max(peak, std::abs(interleaved[i]));
        m_quietFrames = peak < kTailSilence ? m_quietFrames + n : 0;
        if (m_quietFrames >= int64_t(kTailQuietSeconds * m_sampleRate))
            m_finished = true;
    }
    return n;
}

// audio thread
void MixEngine::renderLocked(float* interleaved, int frames) {
    int done = 0;
    while (done < frames)
        done += renderChunk(interleaved + 2 * size_t(done), frames - done);
    if (m_capture && !m_captureBypassed.load(std::memory_order_relaxed))
        m_capture->process(interleaved, frames);
}

}  // namespace audio
