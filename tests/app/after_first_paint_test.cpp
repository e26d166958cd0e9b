/*
 * Checks runAfterFirstPaint with a clock the tests move by hand, so no real time has to pass. The
 * callback must run once, on the scheduler turn after a paint, or at the 2000 deadline when
 * nothing paints. Destroying the widget first must cancel it.
 */
#include "app/after_first_paint.h"

#include "foundation/clock.h"
#include "ui/platform/scheduler.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace app {
namespace {

struct Watched {
    foundation::ManualClock clock;
    // Declared after the clock it is built on, since members are initialised in declaration order.
    ui::platform::Scheduler scheduler{clock};
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    int runs = 0;

    void watch() {
        runAfterFirstPaint(*widget, 2000, scheduler, [this] { ++runs; });
    }
};

TEST(AfterFirstPaint, RunsOnceOnTheTurnAfterTheFirstFrame) {
    Watched watched;
    watched.widget->resize(40, 30);
    watched.widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(watched.widget.get()));
    // Lets frames pending from the show go by, so the repaint below is the first one watched.
    QCoreApplication::processEvents();
    watched.watch();
    watched.clock.advance(0);
    EXPECT_EQ(watched.runs, 0) << "nothing was drawn yet";

    watched.widget->repaint();
    EXPECT_EQ(watched.runs, 0) << "not inside the repaint";
    watched.clock.advance(0);
    EXPECT_EQ(watched.runs, 1);

    watched.widget->repaint();
    watched.clock.advance(5000);
    EXPECT_EQ(watched.runs, 1) << "neither a later frame nor the deadline runs it again";
}

TEST(AfterFirstPaint, AWidgetThatDrawsNothingRunsItAtTheLatestAndAGoneOneNever) {
    Watched hidden;
    hidden.watch();
    hidden.clock.advance(1999);
    EXPECT_EQ(hidden.runs, 0);
    hidden.clock.advance(1);
    EXPECT_EQ(hidden.runs, 1);

    Watched gone;
    gone.watch();
    gone.widget.reset();
    // Well past the 2000 deadline, so a callback still waiting would have run.
    gone.clock.advance(5000);
    EXPECT_EQ(gone.runs, 0);
}

}  // namespace
}  // namespace app
