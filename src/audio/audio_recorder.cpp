/*
 * Carries microphone blocks from the input thread to the mixer thread. Each block is scaled to
 * float, metered and written to a ring that lives from start to stop; the mixer side asks how much
 * is queued and takes it out. Without a ring, deliveries are dropped and requests give 0.
 */
#include "audio/audio_recorder.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
constexpr size_t kScratchSamples = 4096;
}

AudioRecorder::AudioRecorder(int deviceId, std::unique_ptr<MicrophoneInput> input)
    : m_deviceId(deviceId), m_input(std::move(input)), m_scratch(kScratchSamples) {}

AudioRecorder::~AudioRecorder() {
    stop();
}

void AudioRecorder::start() {
    if (m_isRecording)
        return;
    // The ring must exist before the input starts, since deliverInput discards what arrives
    // without one.
    m_ring = std::make_unique<RingBuffer>(kRingSamples);
    m_isRecording = true;
    m_inputStatus = m_input ? m_input->start(*this)
                            : foundation::Status(foundation::makeError(
                                  "audio.error.no_input_device", QStringLiteral("no input")));
}

void AudioRecorder::stop() {
    if (!m_isRecording)
        return;
    // The input stops first because its thread writes into the ring released below.
    if (m_input)
        m_input->stop();
    m_isRecording = false;
    m_ring.reset();
}

void AudioRecorder::setLevel(float level) {
    m_level = std::clamp(level, 0.0f, 1.0f);
}

size_t AudioRecorder::availableSamples() const {
    return m_ring ? m_ring->available() : 0;
}

size_t AudioRecorder::requestData(float* samples, size_t count) {
    if (!m_ring)
        return 0;
    const size_t n = std::min(count, m_ring->available());
    return n && m_ring->read(samples, n) ? n : 0;
}

// input thread
void AudioRecorder::deliverInput(const int16_t* samples, size_t count) {
    // An empty block would also make the mean below divide by zero.
    if (!m_ring || count == 0)
        return;
    const float level = m_level.load(std::memory_order_relaxed);
    double sum = 0;
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, m_scratch.size());
        for (size_t i = 0; i < n; ++i) {
            // At level 0.5 a sample of 16384 becomes 0.25, so the meter follows the level too.
            m_scratch[i] = float(samples[done + i]) / 32768.0f * level;
            sum += double(m_scratch[i]) * m_scratch[i];
        }
        // A block goes in whole or not at all; a long one goes in as its pieces.
        m_ring->write(m_scratch.data(), n);
        done += n;
    }
    m_currentRms = float(std::sqrt(sum / double(count))) * kMeterScale;
}

}  // namespace audio
