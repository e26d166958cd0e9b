#include "app/startup_load.h"

#include "app/life_cycle.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/notification_center.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

namespace app {
namespace {

using test::spinUntil;

// A load that stops before each report until the test lets it go on, so the test
// decides when every step happens.
struct GatedLoad {
    std::vector<double> steps;
    std::counting_semaphore<64> gate{0};
    std::atomic<bool> onMainThread = false;
    std::atomic<bool> finished = false;

    StartupLoad::Load load() {
        return [this](const StartupLoad::Progress& progress) {
            onMainThread = foundation::isMainThread();
            for (const double step : steps) {
                gate.acquire();
                progress(step);
            }
            gate.acquire();
            finished = true;
        };
    }
};

struct Seen {
    std::vector<double> progress;
    int done = 0;
    bool offMainThread = false;
    double progressAtDone = -1;

    StartupLoad::Handlers handlers() {
        return {[this](double value) {
                    offMainThread = offMainThread || !foundation::isMainThread();
                    progress.push_back(value);
                },
                [this] {
                    ++done;
                    progressAtDone = progress.empty() ? -1 : progress.back();
                }};
    }
};

TEST(StartupLoad, EachStepReachesTheMainThreadWhileTheLoadWaitsAndDoneComesLast) {
    GatedLoad gated;
    gated.steps = {0.0, 0.12, 0.24, 0.4, 0.75, 1.0};
    Seen seen;
    StartupLoad load(gated.load(), seen.handlers());
    load.start();
    for (const double step : gated.steps) {
        SCOPED_TRACE(step);
        gated.gate.release();
        // The loading thread is parked at its next report; the main thread keeps running.
        ASSERT_TRUE(
            spinUntil([&] { return !seen.progress.empty() && seen.progress.back() == step; }));
        EXPECT_FALSE(load.isLoaded());
        EXPECT_EQ(seen.done, 0);
    }
    gated.gate.release();
    ASSERT_TRUE(spinUntil([&] { return seen.done == 1; }));
    EXPECT_TRUE(load.isLoaded());
    EXPECT_TRUE(gated.finished);
    EXPECT_FALSE(gated.onMainThread) << "the load ran on the main thread";
    EXPECT_FALSE(seen.offMainThread) << "progress was handled off the main thread";
    EXPECT_EQ(seen.progress, gated.steps);
    EXPECT_EQ(seen.progressAtDone, 1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.done, 1);
}

TEST(StartupLoad, ReportsFasterThanTheMainThreadMergeIntoTheLatest) {
    Seen seen;
    StartupLoad load(
        [](const StartupLoad::Progress& progress) {
            for (int k = 0; k <= 10000; ++k) {
                progress(k / 10000.0);
            }
        },
        seen.handlers());
    load.start();
    load.waitUntilLoaded();  // the main thread takes nothing meanwhile
    ASSERT_TRUE(spinUntil([&] { return seen.done == 1; }));
    ASSERT_FALSE(seen.progress.empty());
    EXPECT_LE(seen.progress.size(), 2u);
    EXPECT_EQ(seen.progress.back(), 1.0);
}

// The fault this guards against: a load that waits for the main thread to draw each
// report, while the main thread waits in the library's once-only guard for the load.
TEST(StartupLoad, TheMainThreadAskingForTheLibraryDuringTheLoadDoesNotDeadlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    foundation::Defaults defaults(dir.filePath("defaults.plist"));
    ASSERT_TRUE(library::SongBook::seedExercisesIfMissing(dir.path()));

    foundation::OnceGuard guard;
    std::unique_ptr<library::SongBook> book;
    std::binary_semaphore loading{0};
    auto create = [&](const StartupLoad::Progress& progress) {
        guard.callOnce([&] {
            library::SongBook::Options options;
            bool first = true;
            options.loadProgress = [&](double value) {
                progress(value);
                if (std::exchange(first, false)) {
                    loading.release();
                }
            };
            book = std::make_unique<library::SongBook>(defaults, dir.path(), std::move(options));
        });
    };
    Seen seen;
    StartupLoad load(create, seen.handlers());
    load.start();
    loading.acquire();  // the load has begun reporting
    const bool ranHere = guard.callOnce([] {});
    EXPECT_FALSE(ranHere) << "the main thread should have waited for the load's library";
    ASSERT_TRUE(book);
    EXPECT_EQ(book->mainLibrary().size(), library::SongBook::exerciseRecords().size());
    ASSERT_TRUE(spinUntil([&] { return seen.done == 1; }));
    EXPECT_EQ(seen.progress.back(), 1.0);
}

class Journal {
public:
    void add(const QString& entry) {
        std::lock_guard lock(m_mutex);
        m_entries.append(entry);
    }
    QStringList entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_entries;
};

// `lost`: what the library answers after the saves, whether changes are left unstored.
LifeCycle::Saves journaledSaves(Journal& journal, bool lost = false) {
    return {[&journal] { journal.add("library defaults"); },
            [&journal] { journal.add("library saves"); },
            [&journal] {
                journal.add("synchronize");
                return foundation::Status();
            },
            [&journal] { journal.add("imports"); },
            [&journal] { journal.add("reload"); },
            [&journal, lost] {
                journal.add("lost?");
                return lost;
            }};
}

// A start-up whose load waits at a gate, with a life cycle over it whose saves write
// into the journal.
struct GatedStart {
    Journal journal;
    std::binary_semaphore gate{0};
    StartupLoad load{[this](const StartupLoad::Progress&) {
                         gate.acquire();
                         journal.add("loaded");
                     },
                     {{}, [this] { journal.add("done"); }}};
    LifeCycle lifeCycle{load, journaledSaves(journal)};
};

// Coming back to the front reads in what `zorvi` changed meanwhile, but never before
// the load has finished, and not once the program is ending.
TEST(LifeCycle, ComingBackReadsOtherProgramsChangesAfterTheLoad) {
    GatedStart start;
    auto& [journal, gate, load, lifeCycle] = start;
    load.start();
    lifeCycle.reloadWhatChangedElsewhere();
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.entries().isEmpty());
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return journal.entries().size() >= 3; }));
    EXPECT_EQ(journal.entries(), (QStringList{"loaded", "done", "reload"}));
    lifeCycle.willTerminate();
    const qsizetype before = journal.entries().size();
    lifeCycle.reloadWhatChangedElsewhere();
    QCoreApplication::processEvents();
    EXPECT_EQ(journal.entries().size(), before);
}

TEST(LifeCycle, GoingInactiveDuringTheLoadSavesOnceRightAfterIt) {
    GatedStart start;
    auto& [journal, gate, load, lifeCycle] = start;
    load.start();
    lifeCycle.willResignActive();
    lifeCycle.willResignActive();
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.entries().isEmpty());
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return journal.entries().size() >= 3; }));
    EXPECT_EQ(journal.entries(), (QStringList{"loaded", "done", "library defaults"}));

    lifeCycle.willResignActive();  // after the load: at once
    EXPECT_EQ(journal.entries().size(), 4);
}

TEST(LifeCycle, QuittingDuringTheLoadWaitsForItThenSavesEverything) {
    Journal journal;
    std::binary_semaphore gate{0};
    std::binary_semaphore quitting{0};
    StartupLoad load(
        [&](const StartupLoad::Progress&) {
            gate.acquire();
            journal.add("loaded");
        },
        {});
    LifeCycle lifeCycle(load, journaledSaves(journal));
    load.start();
    std::thread opener([&] {
        quitting.acquire();
        gate.release();
    });
    quitting.release();
    lifeCycle.willTerminate();
    opener.join();
    const QStringList once{"loaded",        "imports", "library defaults",
                           "library saves", "lost?",   "synchronize"};
    EXPECT_EQ(journal.entries(), once);
    EXPECT_FALSE(lifeCycle.changesLost());
    // A SIGTERM and the quit it causes both reach here: the saves run once.
    lifeCycle.willTerminate();
    EXPECT_EQ(journal.entries(), once);
}

// A quit whose saves leave changes unstored ends the program with a failure status.
TEST(LifeCycle, AQuitThatLeavesChangesUnstoredSaysSo) {
    Journal journal;
    StartupLoad load([](const StartupLoad::Progress&) {}, {});
    LifeCycle lifeCycle(load, journaledSaves(journal, true));
    load.start();
    lifeCycle.willTerminate();
    EXPECT_TRUE(lifeCycle.changesLost());
}

// The program starts the load before its window stands and gives the window's handlers
// later: an end that reached the main thread before them must wait for them, and so must
// the work queued behind the end (the imports of the command line).
TEST(StartupLoad, HandlersGivenAfterTheEndStillGetItFirst) {
    StartupLoad load([](const StartupLoad::Progress& progress) { progress(1.0); });
    load.start();
    load.waitUntilLoaded();
    QStringList order;
    load.whenLoaded([&order] { order << "queued work"; });
    // The end is queued just after the load returns: the event loop turns long enough for
    // it and the progress to arrive, unseen.
    QElapsedTimer turning;
    turning.start();
    while (turning.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(order.isEmpty());

    Seen seen;
    StartupLoad::Handlers handlers = seen.handlers();
    handlers.done = [&order, inner = handlers.done] {
        order << "done";
        inner();
    };
    load.setHandlers(std::move(handlers));
    EXPECT_EQ(seen.done, 1);
    EXPECT_EQ(seen.progressAtDone, 1.0);
    EXPECT_EQ(order, (QStringList{"done", "queued work"}));
    load.whenLoaded([&order] { order << "later work"; });  // after the end: at once
    ASSERT_EQ(order.size(), 3);
    EXPECT_EQ(order.last(), "later work");
}

TEST(StartupLoad, HandlersGivenBeforeTheEndGetItFromTheEventLoop) {
    GatedLoad gated;
    gated.steps = {0.5};
    StartupLoad load(gated.load());
    load.start();
    Seen seen;
    load.setHandlers(seen.handlers());
    gated.gate.release(2);
    ASSERT_TRUE(spinUntil([&] { return seen.done == 1; }));
    EXPECT_EQ(seen.progressAtDone, 0.5);
    EXPECT_FALSE(gated.onMainThread);
}

TEST(StartupLoad, DestroyedBeforeItsQueuedCallsRunDropsThem) {
    int calls = 0;
    {
        StartupLoad load([](const StartupLoad::Progress& progress) { progress(0.5); },
                         {[&calls](double) { ++calls; }, [&calls] { ++calls; }});
        load.start();
        load.waitUntilLoaded();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(LifeCycle, BecomingActivePostsTheForegroundNotificationEachTime) {
    foundation::NotificationCenter center;
    int heard = 0;
    const foundation::ObserverToken token = center.addObserver(
        LifeCycle::kHasComeToForegroundNotification, [&heard](const foundation::Notification& n) {
            EXPECT_EQ(n.object, nullptr);
            ++heard;
        });
    LifeCycle::didBecomeActive(center);
    LifeCycle::didBecomeActive(center);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(LifeCycle::kHasComeToForegroundNotification, "HAS_COME_TO_FOREGROUND_NOTIFICATION");
}

}  // namespace
}  // namespace app
