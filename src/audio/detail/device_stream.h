#pragma once

#include "audio/detail/portaudio_api.h"
#include "audio/device_calls.h"
#include "audio/device_stream_backend.h"

#include <cstdint>
#include <memory>

namespace audio::detail {

// What a stream calls for its blocks: PortAudio's callback and its user data.
struct StreamHook {
    PaStreamCallback* callback = nullptr;
    void* user = nullptr;
    // Called with `user` once the stream has ended, stopped or by itself (an error of
    // the device, its server gone); null for none.
    PaStreamFinishedCallback* finished = nullptr;
};

// A device stream driven from the main thread: it opens, starts and stops on the device
// thread (DeviceCalls::shared()), so no call here waits for the device. The handle's
// end cuts the stream off from its callback at once (what it pulls may go with the
// handle) and closes it on the device thread later.
class DeviceStream {
public:
    // What the handle, its calls and the stream's callback share (device_stream.cpp).
    struct Slot;

    // `callback` with `user` fills or takes the blocks (audio thread) while this handle
    // lives; `outputFrameBytes` is one output frame's size, for the silence given once
    // it is cut off (0 for an input stream).
    DeviceStream(DeviceStreamOpener opener, PaStreamCallback* callback, void* user,
                 size_t outputFrameBytes);
    ~DeviceStream();
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;

    // Opens the stream (not started), unless it is open.
    DeviceCall open();
    // Opens it first when need be (again after an open that failed), then starts it.
    DeviceCall start();
    DeviceCall stop();
    // A call on this stream has run for longer than DeviceCalls::kStuckAfter (a sound
    // server that went away holds it): the stream is no use any more. Any thread.
    bool stuck() const;
    // The blocks the stream has pulled through the callback so far: a started stream
    // whose count stands still has stopped being played (a suspended device). Any thread.
    uint64_t pulledBlocks() const;
    // The stream has ended since its last start: by a stop, or by itself (an error of
    // the device, its sound server gone). Any thread.
    bool ended() const;

private:
    std::shared_ptr<Slot> m_slot;
};

}  // namespace audio::detail
