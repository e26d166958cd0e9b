#pragma once

#include "audio/ring_buffer.h"
#include "foundation/result.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace audio {

class AudioRecorder;

// Where microphone blocks come from: the sound device's input, or a fake in tests.
// The source calls AudioRecorder::deliverInput from its own thread while started.
class MicrophoneInput {
public:
    virtual ~MicrophoneInput() = default;
    virtual foundation::Status start(AudioRecorder& recorder) = 0;
    virtual void stop() = 0;
};

// Makes the microphone input for a device id (-1: the default input).
using MicrophoneFactory = std::function<std::unique_ptr<MicrophoneInput>(int deviceId)>;

// The default input device through PortAudio: 16-bit mono at the given rate.
MicrophoneFactory deviceMicrophoneFactory(double sampleRate);

// Captures the microphone as 16-bit mono, converts it to float, scales it by the
// level, measures a meter value and queues the samples for the mixer thread in a
// lock-free ring of 32768 samples.
class AudioRecorder {
public:
    static constexpr size_t kRingSamples = 32768;  // 131072 bytes, about 1.37 s at 24000 Hz
    static constexpr float kMeterScale = 2.8f;

    AudioRecorder(int deviceId, std::unique_ptr<MicrophoneInput> input);
    ~AudioRecorder();

    int deviceId() const { return m_deviceId; }
    // Starts the input (the ring starts empty); the input's failure is kept in
    // inputStatus() and the recorder then simply delivers nothing.
    void start();
    void stop();
    bool isRecording() const { return m_isRecording.load(); }
    const foundation::Status& inputStatus() const { return m_inputStatus; }

    void setLevel(float level);  // kept within 0..1
    float level() const { return m_level.load(); }
    float currentRms() const { return m_currentRms.load(); }

    // Mixer thread: whole samples queued, and taking up to `count` of them.
    size_t availableSamples() const;
    size_t requestData(float* samples, size_t count);

    // Input thread: one block of microphone samples. Blocks that do not fit whole
    // are dropped.
    void deliverInput(const int16_t* samples, size_t count);

private:
    int m_deviceId;
    std::unique_ptr<MicrophoneInput> m_input;
    foundation::Status m_inputStatus;
    std::unique_ptr<RingBuffer> m_ring;
    std::atomic<bool> m_isRecording{false};
    std::atomic<float> m_level{1.0f};
    std::atomic<float> m_currentRms{0.0f};
    std::vector<float> m_scratch;
};

}  // namespace audio
