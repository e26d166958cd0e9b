#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include "cli/cli.h"
#include "command_runner.h"
#include "model/text_helpers.h"

namespace {

// The library is one per process, so this binary runs one home.
TEST(ImportCommand, PrintsTheCountAndFailsOnBadLinks) {
    QTemporaryDir home;
    const auto run = [&](const QStringList& args, QString* printed = nullptr) {
        const cli::testing::CommandRun r =
            cli::testing::runCommand(QStringList{"--home", home.path()} + args);
        if (printed != nullptr) {
            *printed = r.out;
        }
        return r.status;
    };
    const QString song = model::escapedStringForURL("Agua=Jobim==Bossa Nova=C==[T44C^7 |F7 Z");
    QString out;
    EXPECT_EQ(run({"import", "zorvib://" + song}, &out), cli::kExitOk);
    EXPECT_EQ(out, "1\n");
    EXPECT_EQ(run({"import", "zorvib://%zz" + song}, &out), cli::kExitFailed);
    EXPECT_EQ(out, "0\n");
    EXPECT_EQ(run({"import", "notalink"}), cli::kExitFailed);
    EXPECT_EQ(run({"import"}), cli::kExitUsage);
    EXPECT_EQ(run({"show", "Agua"}), cli::kExitOk);
}

}  // namespace
