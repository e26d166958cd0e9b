#include "audio/audio_recorder.h"
#include "audio/detail/quiet_alsa.h"

#include "audio/detail/portaudio_calls.h"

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

class DeviceMicrophone : public MicrophoneInput {
public:
    DeviceMicrophone(int deviceId, double sampleRate)
        : m_deviceId(deviceId), m_sampleRate(sampleRate) {}
    ~DeviceMicrophone() override { stop(); }

    foundation::Status start(AudioRecorder& recorder) override {
        if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok())
            return loaded;
        detail::quietAlsaDiagnostics();
        if (Pa_Initialize() != paNoError)
            return noInput("PortAudio did not start");
        m_initialized = true;
        const PaDeviceIndex device =
            m_deviceId >= 0 ? PaDeviceIndex(m_deviceId) : Pa_GetDefaultInputDevice();
        if (device == paNoDevice || device >= Pa_GetDeviceCount())
            return noInput("no input device");
        PaStreamParameters params{};
        params.device = device;
        params.channelCount = 1;
        params.sampleFormat = paInt16;
        params.suggestedLatency = Pa_GetDeviceInfo(device)->defaultLowInputLatency;
        PaError e =
            Pa_OpenStream(&m_stream, &params, nullptr, m_sampleRate, paFramesPerBufferUnspecified,
                          paNoFlag, &inputCallback, &recorder);
        if (e == paNoError)
            e = Pa_StartStream(m_stream);
        if (e != paNoError)
            return noInput(Pa_GetErrorText(e));
        return {};
    }

    void stop() override {
        if (m_stream) {
            Pa_StopStream(m_stream);
            Pa_CloseStream(m_stream);
            m_stream = nullptr;
        }
        if (m_initialized)
            Pa_Terminate();
        m_initialized = false;
    }

private:
    static foundation::Error noInput(const char* detail) {
        return foundation::makeError("audio.error.no_input_device", QString::fromUtf8(detail));
    }

    int m_deviceId;
    double m_sampleRate;
    bool m_initialized = false;
    PaStream* m_stream = nullptr;
};

}  // namespace

MicrophoneFactory deviceMicrophoneFactory(double sampleRate) {
    return [sampleRate](int deviceId) -> std::unique_ptr<MicrophoneInput> {
        return std::make_unique<DeviceMicrophone>(deviceId, sampleRate);
    };
}

}  // namespace audio
