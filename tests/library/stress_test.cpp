#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// Background saves used to read the containers while the main thread changed them,
// and the background trash operations ran without a lock. Under ThreadSanitizer this
// must stay silent:
//   cmake -S . -B build/tsan -G Ninja -DZORVI_BUILD_BENCH=OFF
//     -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread (one line)
//   cmake --build build/tsan --target library_tests
//   build/tsan/tests/library/library_tests --gtest_filter='Stress*' --gtest_repeat=20
TEST(Stress, SavesWhileTheMainThreadEditsAndTrashes) {
    LibraryWorld world;
    QVariantList records;
    for (int i = 0; i < 300; ++i) {
        records.append(record(QStringLiteral("Song %1").arg(i)));
    }
    world.writeLibraryFile(records);
    auto book = world.open();
    book->createPlaylist("Gig");

    std::atomic<bool> done = false;
    std::thread saver([&] {
        while (!done) {
            book->savePersistenceDataInBackground();
            world.timer_->fire();
            std::this_thread::yield();
        }
    });
    std::thread emptier([&] {
        for (int round = 0; round < 20 && !done; ++round) {
            EXPECT_TRUE(book->emptyTrash().ok());
            for (const QString& title : book->trashedSongs()) {
                book->addSongToUntrash(title);
            }
            book->finaliseSongsToUntrash();
        }
    });
    for (int i = 0; i < 200; ++i) {
        const QString title = QStringLiteral("New %1").arg(i);
        book->addUserSong(title, "Me", "Funk", "", "E", "[E7   Z");
        book->addSongToPlaylist("Gig", title);
        book->setTransposition(title, "Gig", i % 12, 4);
        book->addToRecentList(RecentList::LastEdited, title);
        if (i % 3 == 0) {
            book->trashSong(QStringLiteral("Song %1").arg(i), i % 2 == 0);
        }
        book->sortEverything();
    }
    done = true;
    saver.join();
    emptier.join();
    book->finishSaves();
    ASSERT_TRUE(book->savePersistenceData().ok());

    const QStringList titles = book->userSongTitles();
    EXPECT_EQ(world.readLibraryFile().size(), titles.size());
    const LibraryData data = book->snapshot();
    EXPECT_EQ(data.mainLibrary.size() + data.trashed.size(), titles.size());
    for (const QString& title : data.mainLibrary) {
        EXPECT_FALSE(data.trashed.contains(title)) << title;
    }
}

}  // namespace
}  // namespace library
