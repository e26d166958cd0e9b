#include "audio/device_output.h"

#include <algorithm>

#include "audio/detail/quiet_alsa.h"
#include "audio/mix_engine.h"

#include "audio/detail/portaudio_calls.h"

namespace audio {
namespace {

// audio thread
int streamCallback(const void* /*input*/, void* output, unsigned long frames,
                   const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/,
                   void* user) {
    renderDeviceBlock(*static_cast<MixEngine*>(user), static_cast<float*>(output), frames);
    return paContinue;
}

foundation::Error noDevice(const char* detail) {
    return foundation::makeError("audio.error.no_output_device", QString::fromUtf8(detail));
}

}  // namespace

struct DeviceOutput::Impl {
    bool initialized = false;
    PaStream* stream = nullptr;

    ~Impl() {
        if (stream) {
            Pa_StopStream(stream);
            Pa_CloseStream(stream);
        }
        if (initialized)
            Pa_Terminate();
    }
};

foundation::Result<std::unique_ptr<DeviceOutput>> DeviceOutput::open(MixEngine& engine,
                                                                     int bufferFrames) {
    if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok())
        return loaded.error();
    auto impl = std::make_unique<Impl>();
    detail::quietAlsaDiagnostics();
    if (PaError e = Pa_Initialize(); e != paNoError)
        return noDevice(Pa_GetErrorText(e));
    impl->initialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice)
        return noDevice("no default output device");
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 2;
    params.sampleFormat = paFloat32;
    // The low-latency figure leaves a busy desktop no slack: one late block and a
    // sound server re-buffers, which is heard as a hole of a second or more. A
    // practice band needs steadiness more than a few milliseconds.
    params.suggestedLatency = std::max(info ? info->defaultHighOutputLatency : 0.0, 0.1);
    PaError e = Pa_OpenStream(&impl->stream, nullptr, &params, engine.sampleRate(),
                              unsigned(bufferFrames), paNoFlag, &streamCallback, &engine);
    if (e != paNoError) {
        impl->stream = nullptr;
        return noDevice(Pa_GetErrorText(e));
    }
    return std::unique_ptr<DeviceOutput>(new DeviceOutput(std::move(impl)));
}

DeviceOutput::DeviceOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
DeviceOutput::~DeviceOutput() = default;

foundation::Status DeviceOutput::start() {
    if (Pa_IsStreamActive(m_impl->stream) == 1)
        return {};
    if (PaError e = Pa_StartStream(m_impl->stream); e != paNoError)
        return noDevice(Pa_GetErrorText(e));
    return {};
}

void DeviceOutput::stop() {
    if (Pa_IsStreamActive(m_impl->stream) == 1)
        Pa_StopStream(m_impl->stream);
}

bool DeviceOutput::isRunning() const {
    return Pa_IsStreamActive(m_impl->stream) == 1;
}

}  // namespace audio
