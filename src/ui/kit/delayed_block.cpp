#include "ui/kit/delayed_block.h"

#include <limits>

namespace ui::kit {

namespace {

// The delay in whole milliseconds of the clock: truncated to nanoseconds first, then
// rounded up, so the run never comes early.
qint64 delayMilliseconds(double delaySeconds) {
    const double ns = delaySeconds * 1000000000.0;
    if (!(ns > 0)) {
        return 0;
    }
    constexpr double kMaxMs = static_cast<double>(std::numeric_limits<qint64>::max() / 1000000);
    if (ns / 1000000.0 >= kMaxMs) {
        return std::numeric_limits<qint64>::max() / 1000000;
    }
    const auto whole = static_cast<qint64>(ns);  // truncated toward zero
    return whole / 1000000 + (whole % 1000000 != 0 ? 1 : 0);
}

}  // namespace

void DelayedBlock::run() const {
    if (!m_cancelled) {
        m_block();
    }
}

void detail::scheduleDelayedBlock(DelayedBlockHandle handle, std::shared_ptr<void> keepAlive,
                                  double delaySeconds, foundation::Clock& clock) {
    // The pending run owns the handle and the object; the block keeps its own cancel
    // flag, so the clock's handle is let go.
    clock
        .schedule(delayMilliseconds(delaySeconds),
                  [handle = std::move(handle), keepAlive = std::move(keepAlive)] { handle->run(); })
        .release();
}

DelayedBlockHandle performBlock(std::function<void()> block, double delaySeconds,
                                foundation::Clock& clock) {
    if (!block) {
        return nullptr;
    }
    auto handle = std::make_shared<DelayedBlock>(std::move(block));
    detail::scheduleDelayedBlock(handle, nullptr, delaySeconds, clock);
    return handle;
}

void cancelBlock(const DelayedBlockHandle& handle) {
    if (handle) {
        handle->cancel();
    }
}

}  // namespace ui::kit
