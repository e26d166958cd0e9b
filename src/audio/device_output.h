#pragma once

#include "audio/device_calls.h"
#include "audio/device_stream_backend.h"

#include <memory>

namespace audio {

class MixEngine;

namespace detail {
class DeviceStream;
}

// The band's stream on the default sound device through PortAudio, pulling the mixer in
// its callback. Main thread; every device call runs on the device thread, so none of
// these waits for the device: each says what came of it through its DeviceCall.
class DeviceOutput {
public:
    // The stream PortAudio opens on the default device.
    static DeviceStreamOpener defaultDevice(double sampleRate, int bufferFrames);

    // Nothing is opened yet. The engine must outlive the output.
    DeviceOutput(MixEngine& engine, DeviceStreamOpener opener);
    ~DeviceOutput();
    DeviceOutput(const DeviceOutput&) = delete;
    DeviceOutput& operator=(const DeviceOutput&) = delete;

    // Error "audio.error.no_output_device" when there is no device or it will not open.
    DeviceCall open();
    // Opens the stream first when it is not open; one a call has been stuck in for
    // long (DeviceStream::stuck) is renewed first.
    DeviceCall start();
    void stop();
    // The stream is given up (its start failed or never ended): it is cut off from the
    // mixer now, and the next start opens a fresh one.
    void renew();
    // The blocks this stream has pulled (DeviceStream::pulledBlocks); a renewed stream
    // counts from 0. Whether it ended since its start (DeviceStream::ended).
    uint64_t pulledBlocks() const;
    bool ended() const;

private:
    MixEngine& m_engine;
    DeviceStreamOpener m_opener;
    std::unique_ptr<detail::DeviceStream> m_stream;
};

// audio thread: one device block; try-locks the mixer and gives silence (counting a
// miss) when the main thread holds it.
void renderDeviceBlock(MixEngine& engine, float* interleaved, unsigned long frames);

}  // namespace audio
