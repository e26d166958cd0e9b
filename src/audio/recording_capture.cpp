// The recording's capture node: runs on the mixer thread with the mixer lock held
// (the device callback or the file writer). No allocation, no Qt, no logging; the
// file is appended through the C library's buffered stream.
#include "audio/recording_mix.h"

#include <algorithm>

namespace audio {

// audio thread
void RecordingMix::process(float* interleaved, int frames) {
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, int(m_mic.size()));
        processPiece(interleaved + 2 * size_t(done), n);
        done += n;
    }
}

// audio thread
void RecordingMix::processPiece(float* input, int frames) {
    const size_t samples = size_t(frames) * 2;
    const float* delayed = input;
    if (m_delayFrames.load(std::memory_order_relaxed) != 0 && m_delayLine) {
        m_delayLine->write(input, samples);
        if (!m_delayLine->read(m_readBlock.data(), samples))
            std::fill_n(m_readBlock.data(), samples, 0.0f);
        delayed = m_readBlock.data();
    }
    std::fill_n(m_fileBlock.data(), samples, 0.0f);
    std::fill_n(m_monitorBlock.data(), samples, 0.0f);
    AudioRecorder* recorder = m_recorder.get();
    if (recorder && recorder->isRecording() && recorder->availableSamples() >= size_t(frames)) {
        recorder->requestData(m_mic.data(), size_t(frames));
        for (int f = 0; f < frames; ++f) {
            for (int c = 0; c < 2; ++c) {
                const size_t i = size_t(2 * f + c);
                m_fileBlock[i] = delayed[i] + m_mic[size_t(f)];
                m_monitorBlock[i] = input[i] + m_mic[size_t(f)];
            }
        }
    }
    // The file takes the delayed mix before the monitor changes the output block.
    if (m_file)
        std::fwrite(m_fileBlock.data(), sizeof(float), samples, m_file);
    if (m_isMonitoring.load(std::memory_order_relaxed))
        std::copy_n(m_monitorBlock.data(), samples, input);
}

}  // namespace audio
