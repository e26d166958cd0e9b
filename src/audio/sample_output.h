#pragma once

#include "foundation/result.h"

#include <memory>

namespace audio {

class SamplePlayer;

// A stream of its own on the default sound device that plays a SamplePlayer, beside the
// band's output: a click is never queued behind the band's buffers, and it never
// stops, pauses or re-buffers the band. Short buffers, so a click follows its key
// press closely. Main thread.
class DeviceSampleOutput {
public:
    // Starts playing `player` (which must outlive the output). Error
    // "audio.error.no_output_device" when there is no device or it will not open.
    static foundation::Result<std::unique_ptr<DeviceSampleOutput>> open(SamplePlayer& player);
    ~DeviceSampleOutput();
    DeviceSampleOutput(const DeviceSampleOutput&) = delete;
    DeviceSampleOutput& operator=(const DeviceSampleOutput&) = delete;

    bool isRunning() const;

private:
    struct Impl;
    explicit DeviceSampleOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
