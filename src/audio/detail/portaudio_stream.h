#pragma once

#include <memory>

#include "audio/detail/portaudio_api.h"
#include "audio/device_stream_backend.h"
#include "foundation/result.h"

namespace audio::detail {

struct StreamHook;

// A PortAudio stream, opened (not started). Its destruction aborts and closes it and
// releases this hold on PortAudio, so every failure on the way out of opening undoes
// exactly what was done. Device thread only (DeviceCalls).
class PortAudioStream final : public DeviceStreamBackend {
public:
    // The latency to ask of the device, from its own figures (null when it gives none).
    using Latency = double (*)(const PaDeviceInfo* info);

    // A stereo float stream on the default output device. Error
    // "audio.error.no_output_device" with PortAudio's text.
    static foundation::Result<std::unique_ptr<PortAudioStream>> openDefaultOutput(
        double sampleRate, unsigned long bufferFrames, Latency latency, const StreamHook& hook);
    // A mono 16-bit stream from the input device `deviceId` (the default when negative).
    // Error "audio.error.no_input_device" with PortAudio's text.
    static foundation::Result<std::unique_ptr<PortAudioStream>> openInput(int deviceId,
                                                                          double sampleRate,
                                                                          const StreamHook& hook);

    ~PortAudioStream() override;
    PortAudioStream(const PortAudioStream&) = delete;
    PortAudioStream& operator=(const PortAudioStream&) = delete;

    foundation::Status start() override;
    void stop() override;
    bool isActive() const override;

private:
    PortAudioStream() = default;
    // PortAudio loaded and initialised for this stream: the error under `key` if not.
    foundation::Status initialize(const char* key);
    // The hook hears the stream's end.
    void tellEnd(const StreamHook& hook);

    const char* m_errorKey = "audio.error.no_output_device";
    bool m_initialized = false;
    PaStream* m_stream = nullptr;
};

// "audio.error.no_output_device" with PortAudio's text.
foundation::Error noOutputDevice(const char* detail);

// Opens a backend with `open`, as a DeviceStreamOpener's result.
template <typename Open>
foundation::Result<std::unique_ptr<DeviceStreamBackend>> asBackend(Open&& open) {
    auto opened = open();
    if (!opened)
        return opened.error();
    return std::unique_ptr<DeviceStreamBackend>(std::move(opened).value());
}

}  // namespace audio::detail
