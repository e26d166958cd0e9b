/*
 * Checks how delayed steps and animations behave on a hand-driven clock, so time passes only when
 * a test calls advance. Each test builds the clock first, then the scheduler on it and, where
 * needed, the animator on that scheduler. Callbacks write into local variables, which are asserted
 * between advances that stop just before or exactly on a due time.
 */
#include "ui/platform/scheduler.h"
#include "ui/platform/animator.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "platform_test_support.h"

#include <memory>
#include <vector>

namespace ui::platform {
namespace {

TEST(Scheduler, RunsEachStepAtItsTimeAndNeverBeforeReturning) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    std::vector<int> ran;
    // Queued out of time order on purpose: the run order has to come from the due times, 0, 500,
    // 1000.
    scheduler.after(0.5, nullptr, [&] { ran.push_back(500); });
    scheduler.after(0.0, nullptr, [&] { ran.push_back(0); });
    scheduler.after(1.0, nullptr, [&] { ran.push_back(1000); });
    EXPECT_TRUE(ran.empty()) << "a step of no delay still waits for a later turn";
    clock.advance(0);
    EXPECT_EQ(ran, (std::vector<int>{0}));
    clock.advance(499);
    EXPECT_EQ(ran, (std::vector<int>{0}));
    clock.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 500}));
    clock.advance(500);
    EXPECT_EQ(ran, (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(Scheduler, DropsStepsWhoseContextWentOrThatWereCancelled) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    int ran = 0;
    auto context = std::make_unique<QObject>();
    scheduler.after(0.1, context.get(), [&] { ++ran; });
    const quint64 cancelled = scheduler.after(0.1, nullptr, [&] { ++ran; });
    EXPECT_TRUE(scheduler.isPending(cancelled));
    scheduler.cancel(cancelled);
    EXPECT_FALSE(scheduler.isPending(cancelled));
    // Both steps were due at 100 ms, so the advance to 200 passes them; a count of 0 shows that
    // each was dropped, one by its context and one by its id.
    context.reset();
    clock.advance(200);
    EXPECT_EQ(ran, 0);
}

TEST(Scheduler, AStepCanScheduleItselfAgainAsTheRetriesDo) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    bool ready = false;
    int tries = 0;
    // A std::function, since a lambda held in an auto variable could not name itself in its own
    // initializer.
    std::function<void()> attempt = [&] {
        ++tries;
        if (!ready) {
            scheduler.after(0.5, nullptr, attempt);
        }
    };
    scheduler.after(1.0, nullptr, attempt);
    clock.advance(2000);  // tries at 1.0, 1.5 and 2.0 s
    EXPECT_EQ(tries, 3);
    // The third try has already queued a fourth for 2.5 s. That one still runs and counts, but
    // queues nothing more, so the later 5000 ms add no try.
    ready = true;
    clock.advance(500);
    EXPECT_EQ(tries, 4);
    clock.advance(5000);
    EXPECT_EQ(tries, 4);
}

TEST(Scheduler, GoingAwayCallsOffWhatIsPending) {
    foundation::ManualClock clock;
    int ran = 0;
    {
        // The inner block ends the scheduler while the clock lives on and passes the step's due
        // time.
        Scheduler scheduler(clock);
        scheduler.after(0.1, nullptr, [&] { ++ran; });
    }
    clock.advance(1000);
    EXPECT_EQ(ran, 0);
}

TEST(Scheduler, SecondsBecomeWholeMilliseconds) {
    EXPECT_EQ(secondsToMs(0.3), 300);
    EXPECT_EQ(secondsToMs(1.5), 1500);
    // Negative and NaN delays both become 0; converting NaN straight to an integer would be
    // undefined in C++.
    EXPECT_EQ(secondsToMs(-2.0), 0);
    EXPECT_EQ(secondsToMs(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Animator, StepsRiseToOneOverTheDurationThenFinishOnce) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    Animator animator(scheduler);
    QObject context;
    std::vector<double> steps;
    int finished = 0;
    const quint64 id = animator.animate(
        300, &context, [&](double value) { steps.push_back(value); }, [&] { ++finished; });
    EXPECT_TRUE(animator.isRunning(id));
    clock.advance(150);
    ASSERT_FALSE(steps.empty());
    // The value may lag by a frame: at 16 ms a frame that is 16/300, about 0.053, just inside the
    // tolerance.
    EXPECT_NEAR(steps.back(), 0.5, 0.06);
    EXPECT_EQ(finished, 0);
    clock.advance(150);
    // 300 is no multiple of 16, yet the last step must land on exactly 1.0.
    EXPECT_DOUBLE_EQ(steps.back(), 1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(animator.isRunning(id));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i], steps[i - 1]);
    }
    clock.advance(1000);
    EXPECT_EQ(finished, 1);
}

TEST(Animator, StoppedOrOrphanedRunsNeitherStepNorFinish) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    Animator animator(scheduler);
    int calls = 0;
    const quint64 stopped = animator.animate(
        100, nullptr, [&](double) { ++calls; }, [&] { ++calls; });
    // Stopping is not finishing: both callbacks share one counter, so a finish call would show up
    // too.
    animator.stop(stopped);
    auto context = std::make_unique<QObject>();
    animator.animate(
        100, context.get(), [&](double) { ++calls; }, [&] { ++calls; });
    context.reset();
    clock.advance(500);
    EXPECT_EQ(calls, 0);
}

TEST(Animator, FadesAWidgetAndDropsTheEffectWhenOpaqueAgain) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    Animator animator(scheduler);
    QWidget widget;
    EXPECT_DOUBLE_EQ(Animator::opacity(widget), 1.0);
    bool faded = false;
    animator.fade(widget, 0.0, 200, [&] { faded = true; });
    clock.advance(100);
    EXPECT_NEAR(Animator::opacity(widget), 0.5, 0.1);
    clock.advance(100);
    EXPECT_TRUE(faded);
    EXPECT_DOUBLE_EQ(Animator::opacity(widget), 0.0);
    animator.fade(widget, 1.0, 200);
    clock.advance(200);
    // Full opacity is also what a widget without an effect reports, so the null check below is
    // what proves the effect was removed.
    EXPECT_DOUBLE_EQ(Animator::opacity(widget), 1.0);
    EXPECT_EQ(widget.graphicsEffect(), nullptr);
}

}  // namespace
}  // namespace ui::platform

namespace ui::platform {
namespace {

TEST(Animator, MovesAQPropertyOnItsClockWithTheCurveItWasGiven) {
    foundation::ManualClock clock;
    Scheduler scheduler(clock);
    Animator animator(scheduler);
    QWidget parent;
    auto* tray = new QWidget(&parent);
    tray->move(0, 400);
    int finished = 0;
    animator.animateProperty(*tray, "pos", QPoint(0, 200), 150, [&] { ++finished; });
    clock.advance(75);
    // Halfway from 400 to 200 is 300; one frame is 200 * 16 / 150, about 21 pixels, hence the 25.
    EXPECT_NEAR(tray->y(), 300, 25) << "frames come every 16 ms";
    clock.advance(75);
    EXPECT_EQ(tray->pos(), QPoint(0, 200));
    EXPECT_EQ(finished, 1);
    // Advancing the clock runs no Qt event loop, so deferred deletions have to be sent by hand
    // before the children are counted.
    test::flushDeletes();
    EXPECT_TRUE(tray->findChildren<QObject*>().isEmpty()) << "the animation object went";

    const quint64 id =
        animator.animateProperty(*tray, "pos", QPoint(0, 0), 300, {}, QEasingCurve::InOutQuad);
    clock.advance(30);
    // At 30 of 300 ms the curve gives 2 * 0.1 * 0.1 = 0.02, about y = 196; a linear run would
    // already be at 180 and fail.
    EXPECT_GT(tray->y(), 190) << "an ease-in starts slowly";
    animator.stop(id);
    const QPoint stoppedAt = tray->pos();
    clock.advance(1000);
    EXPECT_EQ(tray->pos(), stoppedAt);
}

}  // namespace
}  // namespace ui::platform
