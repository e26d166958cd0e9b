#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include "cli/cli.h"
#include "command_runner.h"

namespace {

using CliRun = cli::testing::CommandRun;

// The walk starts from a first run's library, which an earlier test of this binary
// may have opened in-process on its own home: each command runs as a program.
TEST(LibraryCommands, AWalkThroughTheLibrary) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto run = [&](const QStringList& args) {
        return cli::testing::runProcess(QStringLiteral(ZORVI_EXECUTABLE),
                                        QStringList{"--home", home.path()} + args);
    };

    // A first run starts from the exercises.
    const CliRun first = run({"list"});
    ASSERT_EQ(first.status, cli::kExitOk);
    EXPECT_GE(first.out.count('\n'), 20);

    EXPECT_EQ(run({"add", "--title", "My Tune", "--composer", "Me", "--style", "Rock", "--key", "E",
                   "--chart", "[E7   |A7   Z"})
                  .status,
              cli::kExitOk);
    EXPECT_EQ(run({"add", "--title", "My Tune", "--composer", "Me", "--style", "Rock", "--key", "E",
                   "--chart", "[E7   Z"})
                  .status,
              cli::kExitFailed);
    EXPECT_EQ(run({"add", "--title", "Other", "--key", "H"}).status, cli::kExitFailed);
    EXPECT_TRUE(run({"show", "My Tune"}).out.contains("\"style\": \"Rock\""));
    EXPECT_TRUE(run({"list", "--sort", "composer"}).out.contains("My Tune\n"));
    // Title and composer in the library's own forms, as the editor stores them: the
    // article at the back, the two names of the composer flipped (shown "Tom Tester").
    EXPECT_EQ(run({"add", "--title", "The Girl from Ipanema", "--composer", "Tom Tester", "--style",
                   "Bossa Nova", "--key", "F", "--chart", "[F^7   Z"})
                  .status,
              cli::kExitOk);
    const CliRun girl = run({"show", "Girl from Ipanema, The"});
    EXPECT_EQ(girl.status, cli::kExitOk);
    EXPECT_TRUE(girl.out.contains("\"composer\": \"Tester Tom\"")) << girl.out.toStdString();
    EXPECT_EQ(run({"trash", "Girl from Ipanema, The"}).status, cli::kExitOk);
    EXPECT_EQ(run({"empty-trash"}).out, "1\n");

    EXPECT_EQ(run({"playlist", "create", "Gig"}).status, cli::kExitOk);
    EXPECT_EQ(run({"playlist", "add", "Gig", "My Tune"}).status, cli::kExitOk);
    EXPECT_EQ(run({"set-key", "My Tune", "G", "--playlist", "Gig"}).status, cli::kExitOk);
    EXPECT_EQ(run({"playlists"}).out, "Gig\t1\n");
    EXPECT_EQ(run({"list", "--playlist", "Gig"}).out, "My Tune\n");

    EXPECT_EQ(run({"trash", "My Tune"}).status, cli::kExitOk);
    EXPECT_EQ(run({"list", "--trash"}).out, "My Tune\n");
    EXPECT_EQ(run({"playlists"}).out, "Gig\t0\n");
    EXPECT_EQ(run({"untrash", "My Tune"}).status, cli::kExitOk);
    EXPECT_EQ(run({"untrash", "My Tune"}).status, cli::kExitFailed);
    EXPECT_EQ(run({"trash", "My Tune"}).status, cli::kExitOk);
    EXPECT_EQ(run({"empty-trash"}).out, "1\n");
    EXPECT_EQ(run({"show", "My Tune"}).status, cli::kExitFailed);
    EXPECT_EQ(run({"restore-exercises"}).out, "0\n");
    EXPECT_EQ(run({"playlist", "rename", "Gig", "Friday"}).status, cli::kExitOk);
    EXPECT_EQ(run({"playlist", "delete", "Gig"}).status, cli::kExitFailed);
    EXPECT_EQ(run({"playlist", "frob"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"list", "--sort", "key"}).status, cli::kExitUsage);
}

}  // namespace
