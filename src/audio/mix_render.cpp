// The mixer's render path. Everything in this file runs on the audio thread (the
// device callback) or on the file writer's thread, with the mixer lock held:
// no allocation, no Qt, no logging.
#include "audio/capture_node.h"
#include "audio/mix_engine.h"

#include <algorithm>

namespace audio {

// audio thread
void MixEngine::mixGroups(float* interleaved, int frames) {
    std::fill_n(interleaved, size_t(frames) * 2, 0.0f);
    for (int i = 0; i < m_usedChannelCount; ++i) {
        const size_t channel = size_t(m_usedChannels[size_t(i)]);
        const float gain = m_gains[channel].load(std::memory_order_relaxed) *
                           m_trims[channel].load(std::memory_order_relaxed);
        const float* left = m_groups[channel * 2];
        const float* right = m_groups[channel * 2 + 1];
        for (int f = 0; f < frames; ++f) {
            interleaved[2 * f] += gain * left[f];
            interleaved[2 * f + 1] += gain * right[f];
        }
    }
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
    const int64_t intoQuantum = position % Sequencer::kQuantumFrames;
    if (intoQuantum == 0)
        m_sequencer->dispatchUntil(position + Sequencer::kQuantumFrames, *m_synth);
    const int64_t untilEnd = m_lengthFrames.load(std::memory_order_relaxed) - position;
    const int n =
        int(std::min<int64_t>({frames, kMaxBlockFrames, Sequencer::kQuantumFrames - intoQuantum,
                               std::max<int64_t>(untilEnd, 0)}));
    if (n <= 0) {
        m_finished = true;
        return 0;
    }
    m_synth->render(n, m_groups.data());
    mixGroups(interleaved, n);
    if (m_reverb)
        m_reverb->process(interleaved, n);
    m_positionFrames.store(position + n, std::memory_order_relaxed);
    if (position + n >= m_lengthFrames.load(std::memory_order_relaxed))
        m_finished = true;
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
