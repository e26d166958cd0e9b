#include "audio/audio_recorder.h"
#include "audio/detail/device_stream.h"
#include "audio/detail/portaudio_stream.h"

namespace audio {
namespace {

// input thread
int inputCallback(const void* input, void* /*output*/, unsigned long frames,
                  const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/,
                  void* user) {
    // A block PortAudio could not fill comes without data; nothing of it is queued.
    if (input)
        static_cast<AudioRecorder*>(user)->deliverInput(static_cast<const int16_t*>(input), frames);
    return paContinue;
}

// How long a start waits for the device's answer, so that a missing input is said at
// once; a device slower than this starts (or not) later, without holding the window.
constexpr std::chrono::milliseconds kMicrophoneAnswerWait{300};

// The input opens, starts and closes on the device thread.
class DeviceMicrophone : public MicrophoneInput {
public:
    DeviceMicrophone(int deviceId, double sampleRate)
        : m_deviceId(deviceId), m_sampleRate(sampleRate) {}
    ~DeviceMicrophone() override { stop(); }

    foundation::Status start(AudioRecorder& recorder) override {
        stop();
        if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok())
            return loaded;
        m_stream = std::make_unique<detail::DeviceStream>(
            [id = m_deviceId, rate = m_sampleRate](const detail::StreamHook& hook) {
                return detail::asBackend(
                    [&] { return detail::PortAudioStream::openInput(id, rate, hook); });
            },
            &inputCallback, &recorder, 0);
        const auto started = m_stream->start().waitFor(kMicrophoneAnswerWait);
        if (started && !started->ok()) {
            m_stream.reset();
            return *started;
        }
        return {};
    }

    void stop() override { m_stream.reset(); }

private:
    int m_deviceId;
    double m_sampleRate;
    std::unique_ptr<detail::DeviceStream> m_stream;
};

}  // namespace

MicrophoneFactory deviceMicrophoneFactory(double sampleRate) {
    return [sampleRate](int deviceId) -> std::unique_ptr<MicrophoneInput> {
        return std::make_unique<DeviceMicrophone>(deviceId, sampleRate);
    };
}

}  // namespace audio
