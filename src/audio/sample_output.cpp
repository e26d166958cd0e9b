#include "audio/sample_output.h"

#include "audio/detail/device_stream.h"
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

DeviceSampleOutput::DeviceSampleOutput(SamplePlayer& player) {
    const double sampleRate = player.sampleRate();
    m_stream = std::make_unique<detail::DeviceStream>(
        [sampleRate](const detail::StreamHook& hook) {
            // A late block of a click is a lost click, not a hole in the band: the
            // device's low latency, so the sound follows the finger.
            const auto lowLatency = [](const PaDeviceInfo* info) {
                return info ? info->defaultLowOutputLatency : 0.02;
            };
            return detail::asBackend([&] {
                return detail::PortAudioStream::openDefaultOutput(sampleRate, kBufferFrames,
                                                                  lowLatency, hook);
            });
        },
        &sampleCallback, &player, 2 * sizeof(float));
    m_started = m_stream->start();
}

DeviceSampleOutput::~DeviceSampleOutput() = default;

std::optional<foundation::Status> DeviceSampleOutput::started() const {
    return m_started.outcome();
}

bool DeviceSampleOutput::lost() const {
    const auto outcome = started();
    return outcome && outcome->ok() && m_stream->ended();
}

}  // namespace audio
