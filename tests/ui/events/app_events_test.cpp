/*
 * Checks the bridge that turns notifications posted to a NotificationCenter into typed Qt signals
 * on AppEvents. A test attaches spies or lambdas, posts to the centre and compares what the
 * signals carried. A post made on the main thread is delivered before it returns, while one from
 * another thread waits in the event queue until processEvents runs. The announce methods go the
 * other way, into the centre, and come back through the same signals. The bridge observes the
 * centre, so the centre has to be created first and outlive it.
 */
#include "ui/events/app_events.h"

#include "engine/engine_notifications.h"
#include "engine/performance.h"
#include "foundation/notification_center.h"
#include "player/player_notifications.h"
#include "ui/events/interface_notifications.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace ui::events {
namespace {

model::Measure barWith(const QString& root) {
    model::Measure bar;
    model::Chord chord;
    chord.root = root;
    bar.chords.append(chord);
    return bar;
}

class AppEventsTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the bridge is gone before the
    // centre it observes.
    foundation::NotificationCenter center;
    AppEvents events{center};
};

TEST_F(AppEventsTest, BarAnnouncementsBecomeBarChanges) {
    // The info map decides the fields: an empty map means cleared, and the kPlayerIsNotActiveKey
    // entry means held. A value that is no number, such as "x", leaves bar empty without counting
    // as cleared, while 0 is kept as a bar number.
    struct Case {
        const char* name;
        QVariantMap info;
        bool cleared;
        bool held;
        std::optional<qint64> bar;
    };
    const Case cases[] = {
        {"stop", {}, true, false, std::nullopt},
        {"playing", {{player::kBarNumberKey, 3}}, false, false, 3},
        {"held",
         {{player::kBarNumberKey, 0}, {player::kPlayerIsNotActiveKey, "Player is off"}},
         false,
         true,
         0},
        {"not a number", {{player::kBarNumberKey, "x"}}, false, false, std::nullopt},
    };
    QList<BarChange> seen;
    QObject::connect(&events, &AppEvents::barChanged,
                     [&seen](const BarChange& change) { seen.append(change); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        center.post(player::kNewMeasureForChordNotification, nullptr, c.info);
        ASSERT_EQ(seen.size(), 1);  // at once, inside the post
        EXPECT_EQ(seen[0].cleared, c.cleared);
        EXPECT_EQ(seen[0].held, c.held);
        EXPECT_EQ(seen[0].bar, c.bar);
    }
}

TEST_F(AppEventsTest, PlayerNotificationsBecomeTypedSignals) {
    // A spy records only what is emitted after it is made, so all of them have to exist before the
    // first post.
    QSignalSpy marked(&events, &AppEvents::chartMarked);
    QSignalSpy chorus(&events, &AppEvents::chorusCounterChanged);
    QSignalSpy countIn(&events, &AppEvents::countInBeat);
    QSignalSpy position(&events, &AppEvents::playbackPositionChanged);
    QSignalSpy started(&events, &AppEvents::audioStarted);
    QSignalSpy hidden(&events, &AppEvents::playerHidden);
    QSignalSpy chorusStart(&events, &AppEvents::chorusStarted);
    QSignalSpy foreground(&events, &AppEvents::cameToForeground);
    QSignalSpy playlists(&events, &AppEvents::playlistsEdited);

    center.post(player::kNewMeasureNotification, nullptr,
                {{player::kMarkedChordProgressionKey, "[C|*D]"}});
    // The leading minus sign is a flag and not part of the chart: "-[C|D]" arrives as "[C|D]" with
    // false, while the text posted above without it arrives unchanged with true.
    center.post(player::kNewMeasureNotification, nullptr,
                {{player::kMarkedChordProgressionKey, "-[C|D]"}});
    center.post(player::kChorusMarkNotification, nullptr,
                {{player::kChorusTextKey, "2/3"}, {player::kPracticeKeyDifferenceKey, 5}});
    center.post(player::kCountInMarkNotification, nullptr, {{player::kCountInStringKey, "*"}});
    center.post(player::kMidiPlayerNotification, nullptr,
                {{player::kElapsedKey, QVariant::fromValue(qulonglong(1500))},
                 {player::kTotalKey, QVariant::fromValue(qulonglong(60000))}});
    center.post(player::kAudioDidStartNotification);
    center.post(player::kHidePlayerNotification);
    center.post(player::kChorusMarkForChordNotification);
    center.post(kHasComeToForegroundNotification);
    center.post(kPlaylistEditDoneNotification);

    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked[0], (QVariantList{"[C|*D]", true}));
    EXPECT_EQ(marked[1], (QVariantList{"[C|D]", false}));
    ASSERT_EQ(chorus.size(), 1);
    EXPECT_EQ(chorus[0], (QVariantList{"2/3", 5}));
    ASSERT_EQ(countIn.size(), 1);
    EXPECT_EQ(countIn[0][0].toString(), "*");
    ASSERT_EQ(position.size(), 1);
    EXPECT_EQ(position[0][0].toULongLong(), 1500u);
    EXPECT_EQ(position[0][1].toULongLong(), 60000u);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(hidden.size(), 1);
    EXPECT_EQ(chorusStart.size(), 1);
    EXPECT_EQ(foreground.size(), 1);
    EXPECT_EQ(playlists.size(), 1);
}

// Regression: the generator posts its own bar records, which the bridge dropped, so the
// live diagrams never had bars to show.
TEST_F(AppEventsTest, TheGeneratorsBarRecordsArriveAsBars) {
    QSignalSpy bars(&events, &AppEvents::songBarsGenerated);
    // The records are posted in the engine's own type. The bridge has to take the Measure out of
    // each one and keep their order, so index 1 must be F.
    QList<engine::PerformanceBar> played;
    for (const char* root : {"C", "F", "G"}) {
        engine::PerformanceBar record;
        record.bar = barWith(QString::fromLatin1(root));
        played.append(record);
    }
    center.post(engine::kSongBarsArrayNotification, nullptr,
                {{engine::kSongBarsArrayKey, QVariant::fromValue(played)}});
    ASSERT_EQ(bars.size(), 1);
    const auto got = bars[0][0].value<QList<model::Measure>>();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[1].chords[0].root, QString("F"));
}

TEST_F(AppEventsTest, BarsPostedOnAnotherThreadArriveOnTheMainThreadInOrder) {
    QList<QThread*> threads;
    QList<QString> roots;
    QObject::connect(&events, &AppEvents::songBarsGenerated,
                     [&](const QList<model::Measure>& bars) {
                         threads.append(QThread::currentThread());
                         roots.append(bars.isEmpty() ? QString() : bars[0].chords[0].root);
                     });
    QThread* worker = QThread::create([this] {
        for (const char* root : {"C", "F"}) {
            // Here the list holds plain Measures, a second payload type that the bridge accepts
            // beside PerformanceBar.
            const QList<model::Measure> bars{barWith(QString::fromLatin1(root))};
            center.post(engine::kSongBarsArrayNotification, nullptr,
                        {{engine::kSongBarsArrayKey, QVariant::fromValue(bars)}});
        }
        center.post(engine::kSongBarsArrayNotification);  // no bars: an empty list
    });
    worker->start();
    // wait blocks the main thread, so the queued posts cannot be delivered before the check that
    // roots is empty. processEvents then hands them over in the order they were posted.
    worker->wait();
    delete worker;
    EXPECT_TRUE(roots.isEmpty());  // not inside the worker's post
    QCoreApplication::processEvents();
    EXPECT_EQ(roots, (QList<QString>{"C", "F", QString()}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST_F(AppEventsTest, AnnouncementsReachTheCentreAndComeBackAsSignals) {
    QSignalSpy visual(&events, &AppEvents::visualSettingsChanged);
    QList<BarChange> bars;
    QObject::connect(&events, &AppEvents::barChanged,
                     [&bars](const BarChange& change) { bars.append(change); });
    QSignalSpy marked(&events, &AppEvents::chartMarked);
    QStringList heard;
    auto token = center.addObserver(
        QString(), [&heard](const foundation::Notification& n) { heard.append(n.name); });

    // Each announcement passes through the centre once, so the observer hears three.
    // announceDiagramsCleared returns as a bar change with cleared set, and announceMarkedChart
    // returns as chartMarked with its text unchanged and the flag false.
    events.announceVisualSettingsChanged();
    events.announceDiagramsCleared();
    events.announceMarkedChart("[*C|D]");

    EXPECT_EQ(heard.size(), 3);
    EXPECT_EQ(visual.size(), 1);
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(bars[0].cleared);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked[0], (QVariantList{"[*C|D]", false}));
}

// Two things must hold when the bridge dies early. The worker's post is still queued when reset
// runs, and processEvents must not deliver it, so seen stays 0. The bridge must also take its
// observers out of the centre, since one left behind could let the last post call into a destroyed
// object.
TEST(AppEventsLifetime, ABridgeGoneBeforeItsQueuedPostsDropsThem) {
    foundation::NotificationCenter center;
    auto events = std::make_unique<AppEvents>(center);
    int seen = 0;
    QObject::connect(events.get(), &AppEvents::audioStarted, [&seen] { ++seen; });
    QThread* worker =
        QThread::create([&center] { center.post(player::kAudioDidStartNotification); });
    worker->start();
    worker->wait();
    delete worker;
    events.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(center.observerCount(), 0);
    center.post(player::kAudioDidStartNotification);  // nobody left to call
}

}  // namespace
}  // namespace ui::events
