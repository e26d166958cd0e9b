#pragma once

#include <memory>

#include "audio/detail/portaudio_api.h"
#include "foundation/result.h"

namespace audio::detail {

// A stereo float stream on the default output device, opened (not started). Its
// destruction stops and closes it and releases this hold on PortAudio, so every
// failure on the way out of opening undoes exactly what was done.
class PortAudioStream {
public:
    // The latency to ask of the device, from its own figures (null when it gives none).
    using Latency = double (*)(const PaDeviceInfo* info);

    // Error "audio.error.no_output_device" with PortAudio's text.
    static foundation::Result<std::unique_ptr<PortAudioStream>> openDefaultOutput(
        double sampleRate, unsigned long bufferFrames, Latency latency, PaStreamCallback* callback,
        void* user);

    ~PortAudioStream();
    PortAudioStream(const PortAudioStream&) = delete;
    PortAudioStream& operator=(const PortAudioStream&) = delete;

    PaStream* get() const { return m_stream; }

private:
    PortAudioStream() = default;

    bool m_initialized = false;
    PaStream* m_stream = nullptr;
};

// "audio.error.no_output_device" with PortAudio's text.
foundation::Error noOutputDevice(const char* detail);

}  // namespace audio::detail
