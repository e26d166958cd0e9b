#include "library/load_retry.h"

#include "library/save_scheduler.h"
#include "library/song_book.h"

namespace library {

LoadRetry::LoadRetry(std::unique_ptr<RetryTimer> timer) : m_timer(std::move(timer)) {}

LoadRetry::~LoadRetry() {
    m_timer->stop();
}

void LoadRetry::start(SongBook& book) {
    if (!book.files().isWaitingForLock()) {
        return;
    }
    m_timer->start(kInterval, [this, &book] {
        // Each try only looks at the lock, so the main thread never waits on it.
        if (book.files().retryLoadIfBusy() || !book.files().isWaitingForLock()) {
            m_timer->stop();
        }
    });
}

bool LoadRetry::isWaiting() const {
    return m_timer->isActive();
}

}  // namespace library
