#include "audio/device_output.h"

#include <algorithm>

#include "audio/detail/device_stream.h"
#include "audio/detail/portaudio_stream.h"
#include "audio/mix_engine.h"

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

DeviceStreamOpener DeviceOutput::defaultDevice(double sampleRate, int bufferFrames) {
    return [sampleRate, bufferFrames](const detail::StreamHook& hook) {
        // The low-latency figure leaves a busy desktop no slack: one late block and a
        // sound server re-buffers, which is heard as a hole of a second or more. A
        // practice band needs steadiness more than a few milliseconds.
        const auto steadyLatency = [](const PaDeviceInfo* info) {
            return std::max(info ? info->defaultHighOutputLatency : 0.0, 0.1);
        };
        return detail::asBackend([&] {
            return detail::PortAudioStream::openDefaultOutput(
                sampleRate, static_cast<unsigned long>(bufferFrames), steadyLatency, hook);
        });
    };
}

DeviceOutput::DeviceOutput(MixEngine& engine, DeviceStreamOpener opener)
    : m_engine(engine), m_opener(std::move(opener)) {
    renew();
}

DeviceOutput::~DeviceOutput() = default;

DeviceCall DeviceOutput::open() {
    return m_stream->open();
}

DeviceCall DeviceOutput::start() {
    // A stream held by a sound server that went away starts no more.
    if (m_stream->stuck())
        renew();
    return m_stream->start();
}

void DeviceOutput::stop() {
    (void)m_stream->stop();
}

uint64_t DeviceOutput::pulledBlocks() const {
    return m_stream->pulledBlocks();
}

bool DeviceOutput::ended() const {
    return m_stream->ended();
}

void DeviceOutput::renew() {
    m_stream = std::make_unique<detail::DeviceStream>(m_opener, &streamCallback, &m_engine,
                                                      2 * sizeof(float));
}

}  // namespace audio
