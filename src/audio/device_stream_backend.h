#pragma once

#include "foundation/result.h"

#include <functional>
#include <memory>

namespace audio {

namespace detail {
struct StreamHook;
}

// One stream of a sound device as the device thread (DeviceCalls) drives it. Each call
// may take as long as the device does: for good, once a sound server has gone away.
class DeviceStreamBackend {
public:
    virtual ~DeviceStreamBackend() = default;  // stops the stream at once and closes it

    virtual foundation::Status start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Opens a stream (not started) whose blocks go through `hook`; on the device thread.
// Error "audio.error.no_output_device" (or the input's) when it will not open.
using DeviceStreamOpener = std::function<foundation::Result<std::unique_ptr<DeviceStreamBackend>>(
    const detail::StreamHook& hook)>;

}  // namespace audio
