#include "audio/detail/device_stream.h"

#include "audio/detail/portaudio_stream.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

namespace audio::detail {

struct DeviceStream::Slot {
    // Held by the callback while it runs, and by the handle as it cuts the callback off.
    std::mutex gate;
    bool connected = true;
    PaStreamCallback* callback = nullptr;
    void* user = nullptr;
    size_t outputFrameBytes = 0;
    DeviceStreamOpener opener;
    // The blocks the stream has asked of the callback while connected (audio thread).
    std::atomic<uint64_t> pulls{0};
    // The stream ended (a stop of ours, or by itself) since its last start.
    std::atomic<bool> ended{false};
    // Device thread only. Destroyed before the gate and the counts: no block and no end
    // comes after it.
    std::unique_ptr<DeviceStreamBackend> backend;
    // When the call on the stream that runs now began (steady milliseconds), or -1.
    std::atomic<qint64> callSinceMs{-1};

    foundation::Status open();
};

namespace {

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A call on the slot's stream, timed while it runs (DeviceStream::stuck). While an
// earlier call on the stream still runs (on a thread given up), the stream is not
// touched from a second thread: the call fails.
template <typename Call>
std::function<foundation::Status()> timed(std::shared_ptr<DeviceStream::Slot> slot, Call call) {
    return [slot = std::move(slot), call = std::move(call)]() -> foundation::Status {
        qint64 idle = -1;
        if (!slot->callSinceMs.compare_exchange_strong(idle, steadyMs()))
            return noOutputDevice("the stream is held by a call that never ended");
        foundation::Status outcome = call(*slot);
        slot->callSinceMs = -1;
        return outcome;
    };
}

// audio thread
int gatedCallback(const void* input, void* output, unsigned long frames,
                  const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* user) {
    auto& slot = *static_cast<DeviceStream::Slot*>(user);
    std::unique_lock lock(slot.gate, std::try_to_lock);
    if (lock.owns_lock() && slot.connected) {
        slot.pulls.fetch_add(1, std::memory_order_relaxed);
        return slot.callback(input, output, frames, time, flags, slot.user);
    }
    if (output && slot.outputFrameBytes > 0)
        std::memset(output, 0, frames * slot.outputFrameBytes);
    // Cut off: the stream ends itself; busy (the handle is cutting it off): silence.
    return lock.owns_lock() ? paAbort : paContinue;
}

// The stream's own thread, as the stream ends (a stop, an abort, an error).
void streamEnded(void* user) {
    static_cast<DeviceStream::Slot*>(user)->ended = true;
}

}  // namespace

foundation::Status DeviceStream::Slot::open() {
    if (backend)
        return {};
    auto opened = opener(StreamHook{&gatedCallback, this, &streamEnded});
    if (!opened)
        return opened.error();
    backend = std::move(opened).value();
    return {};
}

DeviceStream::DeviceStream(DeviceStreamOpener opener, PaStreamCallback* callback, void* user,
                           size_t outputFrameBytes)
    // The slot goes on the device thread, whoever lets it go last: its stream closes there.
    : m_slot(new Slot, [](Slot* slot) {
          DeviceCalls::shared().post([slot] {
              delete slot;
              return foundation::Status{};
          });
      }) {
    m_slot->callback = callback;
    m_slot->user = user;
    m_slot->outputFrameBytes = outputFrameBytes;
    m_slot->opener = std::move(opener);
}

DeviceStream::~DeviceStream() {
    std::lock_guard guard(m_slot->gate);
    m_slot->connected = false;
}

DeviceCall DeviceStream::open() {
    return DeviceCalls::shared().post(timed(m_slot, [](Slot& slot) { return slot.open(); }));
}

DeviceCall DeviceStream::start() {
    return DeviceCalls::shared().post(timed(m_slot, [](Slot& slot) -> foundation::Status {
        if (foundation::Status opened = slot.open(); !opened.ok())
            return opened;
        if (slot.backend->isActive() && !slot.ended)
            return {};
        slot.ended = false;
        if (slot.backend->start().ok())
            return {};
        // A stream that ended by itself (its sound server went away) starts no more:
        // a fresh one, to the server there is now.
        slot.backend.reset();
        if (foundation::Status opened = slot.open(); !opened.ok())
            return opened;
        slot.ended = false;
        return slot.backend->start();
    }));
}

DeviceCall DeviceStream::stop() {
    return DeviceCalls::shared().post(timed(m_slot, [](Slot& slot) {
        if (slot.backend && slot.backend->isActive())
            slot.backend->stop();
        return foundation::Status{};
    }));
}

uint64_t DeviceStream::pulledBlocks() const {
    return m_slot->pulls.load(std::memory_order_relaxed);
}

bool DeviceStream::ended() const {
    return m_slot->ended;
}

bool DeviceStream::stuck() const {
    const qint64 since = m_slot->callSinceMs;
    return since >= 0 && steadyMs() - since > DeviceCalls::kStuckAfter.count();
}

}  // namespace audio::detail
