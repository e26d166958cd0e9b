#pragma once

#include "foundation/result.h"

#include <memory>

namespace audio {

class MixEngine;

// The default sound device through PortAudio, pulling the mixer in its callback.
class DeviceOutput {
public:
    // Error "audio.error.no_output_device" when there is no device or it will not open.
    static foundation::Result<std::unique_ptr<DeviceOutput>> open(MixEngine& engine,
                                                                  int bufferFrames);
    ~DeviceOutput();

    foundation::Status start();
    void stop();
    bool isRunning() const;

private:
    struct Impl;
    explicit DeviceOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// audio thread: one device block; try-locks the mixer and gives silence (counting a
// miss) when the main thread holds it.
void renderDeviceBlock(MixEngine& engine, float* interleaved, unsigned long frames);

}  // namespace audio
