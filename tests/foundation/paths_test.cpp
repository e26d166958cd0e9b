/*
 * Checks that the standard folders follow ZORVI_HOME and that resources are found in the program
 * itself.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/paths.h"

namespace {

using foundation::Paths;

TEST(Paths, HomeRootHoldsEveryFolderAndCreatesThemOnDemand) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray saved = qgetenv("ZORVI_HOME");
    qputenv("ZORVI_HOME", root.path().toLocal8Bit());
    const Paths paths = Paths::standard();
    // Restored before the checks, so a failed assertion cannot leave the variable changed for
    // later tests. The folders are read afterwards, so paths must keep the root it was made with.
    qputenv("ZORVI_HOME", saved);

    const QString folders[] = {paths.documents(), paths.settings(), paths.temporary()};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        // Either spelling passes, since the temporary folder's path may contain a symbolic link
        // that canonicalPath() resolves.
        EXPECT_TRUE(folder.startsWith(QDir(root.path()).canonicalPath()) ||
                    folder.startsWith(root.path()));
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
    EXPECT_NE(paths.documents(), paths.settings());
    EXPECT_NE(paths.settings(), paths.temporary());
}

TEST(Paths, TestsNeverSeeTheUsersFolders) {
    // CTest runs every test with ZORVI_HOME set; the standard folders follow it.
    const QString home = qEnvironmentVariable("ZORVI_HOME");
    // Without the variable the comparison below would have no root to check against.
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(Paths::standard().root(), QDir::cleanPath(QDir(home).absolutePath()));
    EXPECT_TRUE(Paths::settingsFolder().startsWith(Paths::standard().root()));
}

TEST(Paths, ResourcesAreCompiledIn) {
    EXPECT_TRUE(
        QFileInfo::exists(Paths::resources() + QStringLiteral("strings/en/foundation.json")));
}

}  // namespace
