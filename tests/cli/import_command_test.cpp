#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>

#include "cli/cli.h"
#include "command_runner.h"
#include "foundation/log.h"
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
    // Ten fields, as every writer writes a record (the chart as sent, unscrambled).
    const QString song = model::escapedStringForURL("Agua=Jobim==Bossa Nova=C==[T44C^7 |F7 Z==0=0");
    QString out;
    EXPECT_EQ(run({"import", "zorvib://" + song}, &out), cli::kExitOk);
    EXPECT_EQ(out, "1\n");
    // A failed import prints no count: its cause is on stderr.
    EXPECT_EQ(run({"import", "zorvib://%zz" + song}, &out), cli::kExitFailed);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run({"import", "notalink"}), cli::kExitFailed);
    EXPECT_EQ(run({"import"}), cli::kExitUsage);
    EXPECT_EQ(run({"show", "Agua"}), cli::kExitOk);
}

}  // namespace

namespace {

// A song file that is not an archive: one message, the importer's, and no count.
TEST(ImportCommand, AGarbageSongFileGetsOneMessage) {
    QTemporaryDir home;
    const QString path = home.filePath("garbage.zvb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("not an archive\0 at all", 22));
    file.close();
    const foundation::LogCapture logged;  // what would reach the terminal beside the message
    const cli::testing::CommandRun r =
        cli::testing::runCommand({"--home", home.path(), "import", path});
    EXPECT_TRUE(logged.lines().isEmpty()) << logged.lines().join('\n').toStdString();
    EXPECT_EQ(r.status, cli::kExitFailed);
    EXPECT_EQ(r.out, "");
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines.first().startsWith("IMPORT_NOTHING_IMPORTED: "));
    EXPECT_TRUE(QFile::exists(path));  // a refused file stays where it was
}

}  // namespace

namespace {

// A FIFO given as a page or a song file was once read without end.
TEST(ImportCommand, AFifoOrADeviceIsRefusedUnread) {
    QTemporaryDir home;
    for (const char* name : {"pipe.html", "pipe.zvb"}) {
        const QString fifo = home.filePath(QString::fromLatin1(name));
        ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        const cli::testing::CommandRun r =
            cli::testing::runCommand({"--home", home.path(), "import", fifo});
        EXPECT_EQ(r.status, cli::kExitFailed);
        EXPECT_TRUE(r.err.startsWith("IMPORT_NOT_A_REGULAR_FILE: ")) << r.err.toStdString();
    }
}

}  // namespace
