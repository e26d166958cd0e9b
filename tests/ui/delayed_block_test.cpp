/*
 * Checks that a block handed to performBlock runs later, once, on the main thread or on a given
 * clock, and that cancelBlock stops it. With no clock given, blocks run only while the main event
 * loop turns, so the tests spin that loop themselves. Delays are in seconds, while the timers and
 * the manual clock count milliseconds.
 */
#include "ui/kit/delayed_block.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using ui::kit::cancelBlock;
using ui::kit::performBlock;

// Turns the event loop until `done` or the time is up.
template <typename Done>
bool spinUntil(Done done, int timeoutMs = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        // Each turn is capped at 5 ms, so the condition and the timeout are looked at again soon.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Asked once more, so a condition met during the last turn still counts.
    return done();
}

// Proving that something does not run needs the full wait with the loop turning; a plain sleep
// would hold back the block and hide a failure.
void spinFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

TEST(DelayedBlock, ZeroAndNegativeDelaysRunLaterNeverInline) {
    for (const double delay : {0.0, -1.0, 0.0000000019}) {
        SCOPED_TRACE(delay);
        bool ran = false;
        const auto handle = performBlock([&ran] { ran = true; }, delay);
        ASSERT_TRUE(handle);
        // Must come before the loop turns, as this is what shows the block was not called inline.
        EXPECT_FALSE(ran);
        EXPECT_TRUE(spinUntil([&] { return ran; }));
    }
}

TEST(DelayedBlock, RunsAfterItsDelayWithoutTheCallerKeepingTheHandle) {
    QElapsedTimer clock;
    clock.start();
    qint64 ranAtMs = -1;
    // The handle is dropped at once, so the pending block has to keep itself alive.
    static_cast<void>(performBlock([&] { ranAtMs = clock.elapsed(); }, 0.05));
    EXPECT_TRUE(spinUntil([&] { return ranAtMs >= 0; }));
    EXPECT_GE(ranAtMs, 50);
}

TEST(DelayedBlock, CancelledBeforeItsTimeNeverRuns) {
    bool ran = false;
    const auto handle = performBlock([&ran] { ran = true; }, 0.01);
    cancelBlock(handle);
    // Cancelling twice and cancelling a null handle are both allowed and do nothing more.
    cancelBlock(handle);
    cancelBlock(nullptr);
    spinFor(60);
    EXPECT_FALSE(ran);
}

TEST(DelayedBlock, EmptyBlockSchedulesNothing) {
    EXPECT_EQ(performBlock(std::function<void()>{}, 0), nullptr);
    EXPECT_EQ(performBlock(std::function<void(const int&)>{}, 1, 0), nullptr);
}

TEST(DelayedBlock, ObjectIsPassedAndHeldUntilTheDueTimeEvenWhenCancelled) {
    auto object = std::make_shared<int>(7);
    std::weak_ptr<int> watch = object;
    int seen = 0;
    const auto passed = performBlock(std::function<void(const std::shared_ptr<int>&)>(
                                         [&seen](const std::shared_ptr<int>& o) { seen = *o; }),
                                     object, 0);
    EXPECT_TRUE(spinUntil([&] { return seen == 7; }));

    // The move gives up the test's own reference, so from here only the pending block keeps the
    // object alive.
    const auto cancelled = performBlock(
        std::function<void(const std::shared_ptr<int>&)>([](const std::shared_ptr<int>&) {}),
        std::move(object), 0.03);
    cancelBlock(cancelled);
    // Cancelling stops the call but does not release the object early; that happens at the due
    // time, even though the handle is still in scope.
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(spinUntil([&] { return watch.expired(); }));
}

TEST(DelayedBlock, RunsOnTheClockItIsGiven) {
    foundation::ManualClock clock;
    QStringList ran;
    static_cast<void>(performBlock([&ran] { ran.append("later"); }, 0.3, clock));
    static_cast<void>(performBlock([&ran] { ran.append("sooner"); }, 0.0001, clock));
    const auto cancelled = performBlock([&ran] { ran.append("cancelled"); }, 0.1, clock);
    cancelBlock(cancelled);
    clock.advance(0);
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(1);  // 0.1 ms is rounded up to the clock's millisecond
    EXPECT_EQ(ran, QStringList{"sooner"});
    // This makes 299 ms in all, past the cancelled block's 100 but one short of the 300 that
    // "later" needs.
    clock.advance(298);
    EXPECT_EQ(ran, QStringList{"sooner"});
    clock.advance(1);
    EXPECT_EQ(ran, (QStringList{"sooner", "later"}));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(DelayedBlock, PostedFromAnotherThreadRunsOnTheMainThread) {
    std::atomic<bool> ran = false;
    std::atomic<bool> onMain = false;
    QThread* const mainThread = QCoreApplication::instance()->thread();
    std::thread worker([&] {
        static_cast<void>(performBlock(
            [&] {
                // Stored before ran, so onMain is already final when the waiting loop sees ran.
                onMain = QThread::currentThread() == mainThread;
                ran = true;
            },
            0.01));
    });
    // The worker has no event loop and is gone before the main loop turns, so the block cannot
    // depend on the thread that posted it.
    worker.join();
    EXPECT_TRUE(spinUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMain);
}

}  // namespace
