#include "audio/sample_output.h"

#include "audio/detail/portaudio_calls.h"
#include "audio/detail/quiet_alsa.h"
#include "audio/sample_player.h"

namespace audio {
namespace {

constexpr unsigned long kBufferFrames = 256;

// audio thread
int sampleCallback(const void* /*input*/, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/,
                   void* user) {
    static_cast<SamplePlayer*>(user)->render(static_cast<float*>(output), int(frames));
    return paContinue;
}

foundation::Error noDevice(const char* detail) {
    return foundation::makeError("audio.error.no_output_device", QString::fromUtf8(detail));
}

}  // namespace

struct DeviceSampleOutput::Impl {
    bool initialized = false;
    PaStream* stream = nullptr;

    ~Impl() {
        if (stream) {
            Pa_StopStream(stream);
            Pa_CloseStream(stream);
        }
        if (initialized) {
            Pa_Terminate();
        }
    }
};

foundation::Result<std::unique_ptr<DeviceSampleOutput>> DeviceSampleOutput::open(
    SamplePlayer& player) {
    if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok()) {
        return loaded.error();
    }
    auto impl = std::make_unique<Impl>();
    detail::quietAlsaDiagnostics();
    if (PaError e = Pa_Initialize(); e != paNoError) {
        return noDevice(Pa_GetErrorText(e));
    }
    impl->initialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
        return noDevice("no default output device");
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 2;
    params.sampleFormat = paFloat32;
    // A late block of a click is a lost click, not a hole in the band: the device's
    // low latency, so the sound follows the finger.
    params.suggestedLatency = info ? info->defaultLowOutputLatency : 0.02;
    if (PaError e = Pa_OpenStream(&impl->stream, nullptr, &params, player.sampleRate(),
                                  kBufferFrames, paNoFlag, &sampleCallback, &player);
        e != paNoError) {
        impl->stream = nullptr;
        return noDevice(Pa_GetErrorText(e));
    }
    if (PaError e = Pa_StartStream(impl->stream); e != paNoError) {
        return noDevice(Pa_GetErrorText(e));
    }
    return std::unique_ptr<DeviceSampleOutput>(new DeviceSampleOutput(std::move(impl)));
}

DeviceSampleOutput::DeviceSampleOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
DeviceSampleOutput::~DeviceSampleOutput() = default;

bool DeviceSampleOutput::isRunning() const {
    return Pa_IsStreamActive(m_impl->stream) == 1;
}

}  // namespace audio
