/*
 * Exercises background work, main-thread calls, a serial queue, a once guard and timers, on real
 * threads as well as on a clock moved by hand. Tests that need the real event loop share one
 * application object and poll it until a flag set by a callback shows up. The manual clock tests
 * need no loop: calls run inside `advance`, so their times can be compared exactly. Callbacks
 * write to locals of the test by reference, so each test waits or advances before it reads them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

#include "foundation/clock.h"
#include "foundation/dispatch.h"
#include "foundation/main_loop_timer.h"

namespace {

using foundation::MainLoopTimer;
using foundation::ManualClock;
using foundation::ScheduledCall;

class DispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "foundation_tests";
            static char* argv[] = {name, nullptr};
            // QCoreApplication keeps references to `argc` and `argv`, so these are static too and
            // live as long as the application.
            static QCoreApplication app(argc, argv);
        }
    }

    // Runs the main loop until `done` or five seconds pass.
    template <typename Predicate>
    static bool spinUntil(Predicate done) {
        const QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            // Returns as soon as no events are left, so the loop polls; the 10 ms only caps one
            // pass.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }
};

TEST_F(DispatchTest, BackgroundWorkHandsItsResultToTheMainThread) {
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    int result = 0;
    foundation::runInBackground(
        [&] {
            workThread = QThread::currentThread();
            return 6 * 7;
        },
        [&](int value) {
            doneThread = QThread::currentThread();
            result = value;
        });
    // Zero means "not yet called back", which works because the expected 42 is not zero.
    ASSERT_TRUE(spinUntil([&] { return result != 0; }));
    EXPECT_EQ(result, 42);
    EXPECT_NE(workThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(doneThread, QCoreApplication::instance()->thread());
    EXPECT_TRUE(foundation::isMainThread());
}

TEST_F(DispatchTest, MainThreadWorkIsQueuedEvenFromTheMainThread) {
    bool ran = false;
    foundation::runOnMainThread([&] { ran = true; });
    // Checked before any events are processed, so a direct call inside `runOnMainThread` would
    // already show here.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(spinUntil([&] { return ran; }));
}

TEST_F(DispatchTest, SerialQueueKeepsOrderAndOnceGuardRunsOnce) {
    std::vector<int> order;
    {
        // The inner scope destroys the queue before `order` is read. Nothing else waits for the
        // 100 calls, so the size check relies on the destructor finishing them.
        foundation::SerialQueue queue;
        for (int i = 0; i < 100; ++i) {
            queue.async([&order, i] { order.push_back(i); });
        }
    }
    ASSERT_EQ(order.size(), 100u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    foundation::OnceGuard guard;
    std::atomic<int> runs{0};
    std::atomic<int> ranHere{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back(QThread::create([&] {
            // `runs` counts executions and `ranHere` counts true returns, so exactly one of the
            // eight threads must learn that it did the work.
            if (guard.callOnce([&] { ++runs; })) {
                ++ranHere;
            }
        }));
        threads.back()->start();
    }
    for (auto& thread : threads) {
        thread->wait();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranHere, 1);
}

TEST(ManualClock, RunsDueCallsInOrderAtTheirTimes) {
    ManualClock clock(1000);
    std::vector<std::pair<char, qint64>> calls;
    // `name` is copied because the parameter is gone once `record` returns.
    auto record = [&](char name) { return [&, name] { calls.emplace_back(name, clock.nowMs()); }; };
    ScheduledCall late = clock.schedule(10, record('c'));
    ScheduledCall first = clock.schedule(5, record('a'));
    ScheduledCall second = clock.schedule(5, [&] {
        calls.emplace_back('b', clock.nowMs());
        // Scheduled while advancing and due within the same advance.
        static ScheduledCall chained;
        // The handle is static because a local one would cancel the call on leaving this callback,
        // as `dropped` does below. Set at 1005, it is due at 1007.
        chained = clock.schedule(2, record('d'));
    });
    ScheduledCall cancelled = clock.schedule(6, record('x'));
    cancelled.cancel();
    { ScheduledCall dropped = clock.schedule(7, record('y')); }

    clock.advance(4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(clock.nowMs(), 1004);
    // Moves from 1004 to 1010, and a call due exactly at the end still runs: 'c' at 1000 + 10.
    clock.advance(6);
    const std::vector<std::pair<char, qint64>> expected{
        {'a', 1005}, {'b', 1005}, {'d', 1007}, {'c', 1010}};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(late.isPending());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(MainLoopTimer, RepeatsAndObeysItsOwnCallback) {
    ManualClock clock;
    MainLoopTimer timer(clock);
    std::vector<qint64> fired;
    timer.start(5, [&] {
        fired.push_back(clock.nowMs());
        // The third firing is at 15, yet the next still comes at 20; the new interval counts from
        // there, giving 120.
        if (fired.size() == 3) {
            timer.setInterval(100);  // as a position timer slows after the count-in
        }
        if (fired.size() == 5) {
            timer.stop();
        }
    });
    clock.advance(20);
    EXPECT_EQ(fired, (std::vector<qint64>{5, 10, 15, 20}));
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<qint64>{5, 10, 15, 20, 120}));
    EXPECT_FALSE(timer.isActive());

    auto owned = std::make_unique<MainLoopTimer>(clock);
    int calls = 0;
    owned->start(1, [&] {
        ++calls;
        // With an interval of 1, advancing by 10 would otherwise give ten calls.
        owned.reset();  // the callback destroys its own timer
    });
    clock.advance(10);
    EXPECT_EQ(calls, 1);

    MainLoopTimer once(clock);
    int onceCalls = 0;
    once.start(
        3, [&] { ++onceCalls; }, false);
    clock.advance(100);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_FALSE(once.isActive());
}

TEST_F(DispatchTest, SystemClockTimerFiresOnTheMainLoop) {
    MainLoopTimer timer;
    QThread* firedOn = nullptr;
    const qint64 start = foundation::Clock::system().nowMs();
    timer.start(
        20, [&] { firedOn = QThread::currentThread(); }, false);
    ASSERT_TRUE(spinUntil([&] { return firedOn != nullptr; }));
    EXPECT_EQ(firedOn, QCoreApplication::instance()->thread());
    // One millisecond under the interval is tolerated.
    EXPECT_GE(foundation::Clock::system().nowMs() - start, 19);

    // Scheduled from a background thread, still called on the main thread.
    QThread* scheduledFiredOn = nullptr;
    ScheduledCall call;
    std::unique_ptr<QThread> scheduler(QThread::create([&] {
        call = foundation::Clock::system().schedule(
            1, [&] { scheduledFiredOn = QThread::currentThread(); });
    }));
    scheduler->start();
    // The scheduling thread has ended before the loop is polled, so the call cannot depend on it,
    // and `call` is no longer being written.
    scheduler->wait();
    ASSERT_TRUE(spinUntil([&] { return scheduledFiredOn != nullptr; }));
    EXPECT_EQ(scheduledFiredOn, QCoreApplication::instance()->thread());
}

}  // namespace
