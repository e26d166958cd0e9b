/*
 * Runs setupEverything on a temporary home, once empty and once already used, and checks what it
 * leaves on disk. StartupWorld supplies the paths, the settings store and the page colour. The
 * library load is a callback, so the first test inspects the files at the moment the load would
 * begin. Both tests read the settings back through a second Defaults on the same path, since the
 * first could answer from memory.
 */
#include "app/startup_steps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "foundation/defaults.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "styles/style_catalog.h"
#include "ui/more/settings_routines.h"

namespace app {
namespace {

// Members are initialised in declaration order: the paths need `dir` and `defaults` needs
// `storeFile`, so neither may move above what it reads.
struct StartupWorld {
    QTemporaryDir dir;
    QString documents = dir.filePath("Documents");
    QString storeFile = dir.filePath("Settings/defaults.plist");
    foundation::Defaults defaults{storeFile};
    ui::more::SettingsEnvironment settings{"color-0.5 0.5 0.5 1", &styles::builtinStyles(),
                                           model::stylesCatalogue(), [] {}};
    QString libraryFile() const { return QDir(documents).filePath("UserSongs.plist"); }
};

// The library loads after the seed and after the settings have reached the file, so a
// load that reads settings sees a first launch's values.
TEST(StartupSteps, SeedThenSettingsThenTheLibrary) {
    StartupWorld world;
    bool loaded = false;
    setupEverything(world.defaults, world.documents, world.settings, [&] {
        loaded = true;
        EXPECT_TRUE(QFile::exists(world.libraryFile()));
        const foundation::Defaults written(world.storeFile);
        EXPECT_EQ(written.stringForKey("TRANSPOSITION_PREFERENCE"), QStringLiteral("C"));
        EXPECT_EQ(written.stringForKey("FIRST_RUN_V5_IOS"), QStringLiteral("DONE"));
        EXPECT_EQ(written.stringForKey("COLORS"), QStringLiteral("color-0.5 0.5 0.5 1"));
        library::SongBook book(world.defaults, world.documents);
        EXPECT_FALSE(book.mainLibrary().isEmpty());  // the exercises
    });
    // The checks above sit inside the callback; without this flag the test would pass if it never
    // ran.
    EXPECT_TRUE(loaded);
}

TEST(StartupSteps, AnExistingLibraryAndTheUsersSettingsStay) {
    StartupWorld world;
    // Opening a QFile for writing creates the file but not its folder.
    QDir().mkpath(world.documents);
    {
        QFile file(world.libraryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a song list");
    }
    world.defaults.setString("TRANSPOSITION_PREFERENCE", "F");
    world.defaults.setString("FIRST_RUN_V5_IOS", "DONE");
    world.defaults.setString("COLORS", "color-white-0 0 0 1");
    setupEverything(world.defaults, world.documents, world.settings, {});
    QFile file(world.libraryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a song list"));
    const foundation::Defaults written(world.storeFile);
    EXPECT_EQ(written.stringForKey("TRANSPOSITION_PREFERENCE"), QStringLiteral("F"));
    EXPECT_EQ(written.stringForKey("COLORS"), QStringLiteral("color-white-0 0 0 1"));
    EXPECT_EQ(written.doubleForKey("COUNT_IN_VOLUME"), 1.0);  // the repair
}

}  // namespace
}  // namespace app
