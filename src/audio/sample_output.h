#pragma once

#include "audio/device_calls.h"

#include <memory>

namespace audio {

class SamplePlayer;

namespace detail {
class DeviceStream;
}

// A stream of its own on the default sound device that plays a SamplePlayer, beside the
// band's output: a click is never queued behind the band's buffers, and it never
// stops, pauses or re-buffers the band. Short buffers, so a click follows its key
// press closely. Main thread; the stream opens, starts and closes on the device thread,
// so nothing here waits for the device.
class DeviceSampleOutput {
public:
    // Starts playing `player`, which must outlive the output (it is cut off from the
    // stream as the output goes).
    explicit DeviceSampleOutput(SamplePlayer& player);
    ~DeviceSampleOutput();
    DeviceSampleOutput(const DeviceSampleOutput&) = delete;
    DeviceSampleOutput& operator=(const DeviceSampleOutput&) = delete;

    // What came of the start: null while the device has not answered; error
    // "audio.error.no_output_device" when there is none or it would not start.
    std::optional<foundation::Status> started() const;
    // The stream that started has ended by itself since (an error of the device, its
    // sound server gone): it plays no more.
    bool lost() const;

private:
    std::unique_ptr<detail::DeviceStream> m_stream;
    DeviceCall m_started;
};

}  // namespace audio
