#include "audio/sample_output.h"

#include "audio/detail/portaudio_calls.h"
#include "audio/detail/portaudio_stream.h"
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

}  // namespace

struct DeviceSampleOutput::Impl {
    std::unique_ptr<detail::PortAudioStream> stream;
};

foundation::Result<std::unique_ptr<DeviceSampleOutput>> DeviceSampleOutput::open(
    SamplePlayer& player) {
    // A late block of a click is a lost click, not a hole in the band: the device's
    // low latency, so the sound follows the finger.
    const auto lowLatency = [](const PaDeviceInfo* info) {
        return info ? info->defaultLowOutputLatency : 0.02;
    };
    auto stream = detail::PortAudioStream::openDefaultOutput(player.sampleRate(), kBufferFrames,
                                                             lowLatency, &sampleCallback, &player);
    if (!stream) {
        return stream.error();
    }
    if (PaError e = Pa_StartStream((*stream)->get()); e != paNoError) {
        return detail::noOutputDevice(Pa_GetErrorText(e));
    }
    auto impl = std::make_unique<Impl>();
    impl->stream = std::move(stream).value();
    return std::unique_ptr<DeviceSampleOutput>(new DeviceSampleOutput(std::move(impl)));
}

DeviceSampleOutput::DeviceSampleOutput(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
DeviceSampleOutput::~DeviceSampleOutput() = default;

bool DeviceSampleOutput::isRunning() const {
    return Pa_IsStreamActive(m_impl->stream->get()) == 1;
}

}  // namespace audio
