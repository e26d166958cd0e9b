/*
 * Raises real signals in the test process and follows them through the event loop to the saves of
 * a quit. The first test checks only the delivery. The second joins a load, a library, link
 * imports and a life cycle as a program would, raises SIGTERM once the first playlist is
 * acknowledged, then opens the library again from disk. The imports and the quit both depend on
 * the event loop turning, which spinUntil provides.
 */
#include "app/termination_signals.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include "app/life_cycle.h"
#include "app/opened_imports.h"
#include "app/startup_load.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

namespace app {
namespace {

TEST(TerminationSignals, SigtermAndSigintArriveAsASignalOfTheEventLoop) {
    TerminationSignals termination;
    // Checked before raising: with no handler installed, SIGTERM's default action would end the
    // test process.
    ASSERT_TRUE(termination.isInstalled());
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(requested.size(), 0);  // nothing runs inside the handler
    ASSERT_TRUE(test::spinUntil([&] { return requested.size() == 2; }));
    EXPECT_EQ(requested[0].first().toInt(), SIGTERM);
    EXPECT_EQ(requested[1].first().toInt(), SIGINT);
}

// A playlist link of `count` songs named "<prefix> 1", ...
QString playlistLink(const QString& prefix, int count) {
    // Ten fields joined by "=", closed by "===", make one song, and the playlist's name follows
    // the last song. For "First" and 2 the unescaped text runs "First 1=Someone==Medium
    // Swing=F=...=0=0===", the same for "First 2", then "First".
    QString link = "zorvib://";
    for (int i = 1; i <= count; ++i) {
        const QString record = QStringList{QStringLiteral("%1 %2").arg(prefix).arg(i),
                                           "Someone",
                                           "",
                                           "Medium Swing",
                                           "F",
                                           "",
                                           model::ZorviCoder::nascondi("[T44F^7 |Bb7 |C7 |F^7 Z"),
                                           "",
                                           "0",
                                           "0"}
                                   .join('=');
        link += model::escapedStringForURL(record + "===");
    }
    return link + model::escapedStringForURL(prefix);
}

TEST(TerminationSignals, SigtermDuringAnImportKeepsEveryAcknowledgedSong) {
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    const QString settings = home.filePath("defaults.plist");
    foundation::Defaults defaults(settings);
    foundation::NotificationCenter center;
    StartupLoad load([](const StartupLoad::Progress&) {}, {});
    library::SongBook book(defaults, documents);
    load.start();
    load.waitUntilLoaded();

    OpenedImports imports([&load](std::function<void()> work) { load.whenLoaded(std::move(work)); },
                          [&book]() -> library::SongBook& { return book; }, center);
    // The entries are positional and do not stand in running order: willTerminate calls the
    // fourth, the wait for imports, first, so that the saves after it include the songs those
    // imports add. The reload and the question about lost changes stay empty.
    LifeCycle lifeCycle(load, {[&book] { (void)book.savePersistenceDataUserDefaults(); },
                               [&book] { book.finishSaves(); },
                               [&defaults] { return defaults.synchronize(); },
                               [&imports] { imports.waitForImports(); },
                               {},
                               {}});
    TerminationSignals termination;
    bool terminated = false;
    // willTerminate returns after the saves have run, so `terminated` also tells the test that the
    // files may be read.
    QObject::connect(&termination, &TerminationSignals::terminationRequested, [&] {
        lifeCycle.willTerminate();
        terminated = true;
    });

    QStringList acknowledged;
    QObject::connect(&imports, &OpenedImports::playlistImported, [&](int) {
        acknowledged.append(book.playlistNames().constLast());
        // Only the first acknowledgement raises the signal; later ones are just recorded, and
        // their playlists must survive too.
        if (acknowledged.size() == 1) {
            ::raise(SIGTERM);  // while the next link is being imported
        }
    });
    // The second link is sixteen times as long as its neighbours, which gives the signal a wide
    // stretch of importing to fall into.
    imports.openArguments(
        {playlistLink("First", 50), playlistLink("Second", 800), playlistLink("Third", 50)},
        home.path());
    ASSERT_TRUE(test::spinUntil([&] { return terminated; }));

    // What the next start reads: every acknowledged song is there, and the library is
    // whole (a link under way at the signal is in it completely or not at all).
    foundation::Defaults reread(settings);
    library::SongBook after(reread, documents);
    // With nothing acknowledged the loop below would check nothing and pass.
    ASSERT_FALSE(acknowledged.isEmpty());
    for (const QString& name : acknowledged) {
        SCOPED_TRACE(name.toStdString());
        // A playlist missing from the reread library becomes an empty list, which the next
        // assertion rejects.
        const QStringList songs = after.playlist(name).value_or(QStringList());
        ASSERT_FALSE(songs.isEmpty());
        for (const QString& title : songs) {
            EXPECT_TRUE(after.containsSong(title)) << title.toStdString();
        }
    }
    // This pass also covers playlists stored without an acknowledgement: each title they list must
    // have its song.
    for (const QString& name : after.playlistNames()) {
        for (const QString& title : after.playlist(name).value_or(QStringList())) {
            EXPECT_TRUE(after.containsSong(title)) << title.toStdString();
        }
    }
    // A link under way at the signal is finished, one not begun is dropped: either
    // way no playlist is cut short.
    EXPECT_EQ(after.playlist("First").value_or(QStringList()).size(), 50);
    // Absence is accepted here, a partial playlist is not: "Second" with 799 songs fails. "First"
    // has no such choice, as its import had finished before the signal was raised.
    for (const auto& [name, size] : {std::pair{"Second", 800}, std::pair{"Third", 50}}) {
        if (const std::optional<QStringList> songs = after.playlist(name)) {
            EXPECT_EQ(songs->size(), size) << name;
        }
    }
}

}  // namespace
}  // namespace app
