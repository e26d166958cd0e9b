#pragma once

#include <atomic>
#include <functional>

#include <memory>
#include <utility>
#include "foundation/clock.h"

namespace ui::kit {

// One scheduled run of a block on a foundation::Clock (the main thread's event loop
// for the system clock; a ManualClock in tests). The pending run holds
// the handle, so the block runs whether or not the caller keeps it; cancelling only
// makes the run do nothing when its time comes.
class DelayedBlock {
public:
    explicit DelayedBlock(std::function<void()> block) : m_block(std::move(block)) {}

    void cancel() { m_cancelled = true; }
    // Runs the block unless cancelled (the scheduled run calls this).
    void run() const;

private:
    std::function<void()> m_block;
    // Atomic so a cancel from a worker thread is no data race with the run.
    std::atomic<bool> m_cancelled = false;
};

using DelayedBlockHandle = std::shared_ptr<DelayedBlock>;

// Runs `block` after `delaySeconds` on `clock`: for the system clock on the main thread
// (0 or less: on a later turn of the event loop, never before returning), callable
// from any thread, and needing a QCoreApplication. The delay is truncated to whole
// nanoseconds and rounded up to the clock's milliseconds, so the run never comes early.
// No handle, and nothing scheduled, for an empty block.
DelayedBlockHandle performBlock(std::function<void()> block, double delaySeconds,
                                foundation::Clock& clock = foundation::Clock::system());

// As performBlock, passing `object` to the block; the pending run keeps the object
// until its due time, cancelled or not.
template <typename T>
DelayedBlockHandle performBlock(std::function<void(const T&)> block, T object, double delaySeconds,
                                foundation::Clock& clock = foundation::Clock::system());

// Calls off a pending run; a null handle, a finished run or a second cancel do nothing.
void cancelBlock(const DelayedBlockHandle& handle);

namespace detail {
// Schedules the run of `handle` and keeps `keepAlive` until the due time.
void scheduleDelayedBlock(DelayedBlockHandle handle, std::shared_ptr<void> keepAlive,
                          double delaySeconds, foundation::Clock& clock);
}  // namespace detail

template <typename T>
DelayedBlockHandle performBlock(std::function<void(const T&)> block, T object, double delaySeconds,
                                foundation::Clock& clock) {
    if (!block) {
        return nullptr;
    }
    auto held = std::make_shared<T>(std::move(object));
    // The handle's own block sees the object weakly: the pending run alone owns it.
    std::weak_ptr<T> weak = held;
    auto handle = std::make_shared<DelayedBlock>([block = std::move(block), weak] {
        if (const auto object = weak.lock()) {
            block(*object);
        }
    });
    detail::scheduleDelayedBlock(handle, std::move(held), delaySeconds, clock);
    return handle;
}

}  // namespace ui::kit
