#include "audio/device_output.h"

#include <algorithm>

#include "audio/detail/portaudio_stream.h"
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

}  // namespace

struct DeviceOutput::Impl {
    std::unique_ptr<detail::PortAudioStream> stream;
};

foundation::Result<std::unique_ptr<DeviceOutput>> DeviceOutput::open(MixEngine& engine,
                                                                     int bufferFrames) {
    // The low-latency figure leaves a busy desktop no slack: one late block and a
    // sound server re-buffers, which is heard as a hole of a second or more. A
    // practice band needs steadiness more than a few milliseconds.
    const auto steadyLatency = [](const PaDeviceInfo* info) {
        return std::max(info ? info->defaultHighOutputLatency : 0.0, 0.1);
    };
    auto stream = detail::PortAudioStream::openDefaultOutput(
        engine.sampleRate(), unsigned(bufferFrames), steadyLatency, &streamCallback, &engine);
    if (!stream)
        return stream.error();
    auto impl = std::make_unique<Impl>();
    impl->stream = std::move(stream).value();
    return std::unique_ptr<DeviceOutput>(new DeviceOutput(std::move(impl)));
}

DeviceOutput::DeviceOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
DeviceOutput::~DeviceOutput() = default;

foundation::Status DeviceOutput::start() {
    if (Pa_IsStreamActive(m_impl->stream->get()) == 1)
        return {};
    if (PaError e = Pa_StartStream(m_impl->stream->get()); e != paNoError)
        return detail::noOutputDevice(Pa_GetErrorText(e));
    return {};
}

void DeviceOutput::stop() {
    if (Pa_IsStreamActive(m_impl->stream->get()) == 1)
        Pa_StopStream(m_impl->stream->get());
}

bool DeviceOutput::isRunning() const {
    return Pa_IsStreamActive(m_impl->stream->get()) == 1;
}

}  // namespace audio
