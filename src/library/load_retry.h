#pragma once

#include <chrono>
#include <memory>

namespace library {

class RetryTimer;
class SongBook;

// When another program kept the library's lock through the program's start-up load,
// the library comes up empty and is never written. This tries the load again on the
// program's clock until it goes through; the library then posts
// kLibraryReloadedNotification, on which the lists reload.
class LoadRetry {
public:
    static constexpr std::chrono::milliseconds kInterval{1000};

    explicit LoadRetry(std::unique_ptr<RetryTimer> timer);
    ~LoadRetry();
    LoadRetry(const LoadRetry&) = delete;
    LoadRetry& operator=(const LoadRetry&) = delete;

    // Starts the tries when `book` is waiting for the lock; nothing otherwise. The
    // book must outlive this object.
    void start(SongBook& book);
    bool isWaiting() const;

private:
    std::unique_ptr<RetryTimer> m_timer;
};

}  // namespace library
