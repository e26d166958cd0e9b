/*
 * Checks the icons command through its exit status and the file it leaves behind. The run() helper
 * drops the printed output, so a test that needs more reads the image or SVG back from its own
 * temporary folder. The program supplies its own main() because a QGuiApplication has to exist
 * before the first test draws anything.
 */
#include "cli/cli.h"
#include "command_runner.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

int run(const QStringList& args) {
    return cli::testing::runCommand(args).status;
}

TEST(IconsCommand, WritesTheSheetAtEitherScale) {
    QTemporaryDir dir;
    const QString one = dir.filePath(QStringLiteral("one.png"));
    const QString two = dir.filePath(QStringLiteral("two.png"));
    ASSERT_EQ(run({"icons", "-o", one}), cli::kExitOk);
    ASSERT_EQ(run({"icons", "--scale", "2", "-o", two}), cli::kExitOk);
    const QImage a(one), b(two);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b.width(), 2 * a.width());
    EXPECT_EQ(b.height(), 2 * a.height());
}

TEST(IconsCommand, SvgSheetLabelsEveryGetter) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.svg"));
    ASSERT_EQ(run({"icons", "-o", path}), cli::kExitOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // The labels are searched as raw bytes, so this also needs the SVG to keep its text as text,
    // not as outlines.
    for (const char* label : {"PianoIcon", "selected, glow", "LoopingIcon", "TrebleClefIcon"}) {
        EXPECT_TRUE(svg.contains(label)) << label;
    }
}

TEST(IconsCommand, RejectsBadCalls) {
    // The two file names are relative: a call accepted by mistake would write into the working
    // directory.
    const QStringList calls[] = {
        {"icons"},
        {"icons", "-o", "sheet.pdf"},
        {"icons", "--scale", "3", "-o", "sheet.png"},
        {"icons", "--scale"},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(u' ').toStdString());
        EXPECT_EQ(run(call), cli::kExitUsage);
    }
}

}  // namespace

// The sheet's labels take the GUI application's fonts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable must be
    // set before that. A value the caller already chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
