/*
 * Drives the render command with charts given on the command line and checks the SVG it writes,
 * the bar marking and instrument transposition, and the two ways it can refuse. Calls that are
 * wrong in themselves must return the usage status, while calls that parse but cannot be carried
 * out return the failure status with an error text.
 */
#include "cli/cli.h"
#include "command_runner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Reduces a run to its status, which is what most checks compare; the error text is copied out
// only when a caller passes somewhere to put it.
int run(const QStringList& args, QString* err = nullptr) {
    const cli::testing::CommandRun r = cli::testing::runCommand(args);
    if (err) {
        *err = r.err;
    }
    return r.status;
}

TEST(RenderCommand, WritesAnSvgOfAChart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_EQ(run({"render", "--chart", "*A{T44C^7   |A-7   |D-7   |G7   }", "--width", "640",
                   "--mode", "6", "--night", "-o", path}),
              cli::kExitOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));
}

TEST(RenderCommand, RejectsBadCalls) {
    // Bars are numbered from 1, so marking bar 0 is a usage error whatever the chart holds.
    const QStringList calls[] = {
        {"render"},
        {"render", "--chart", "C"},                                 // no output
        {"render", "--chart", "C", "-o", "chart.txt"},              // unknown format
        {"render", "--chart", "C", "--width", "x", "-o", "a.svg"},  // bad width
        {"render", "Title", "--chart", "C", "-o", "a.svg"},         // both sources
        {"render", "--chart", "C", "--instrument", "D", "-o", "a.svg"},
        {"render", "--chart", "C", "--mark-bar", "0", "-o", "a.svg"},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(u' ').toStdString());
        EXPECT_EQ(run(call), cli::kExitUsage);
    }
}

TEST(RenderCommand, MarksABarAndTransposesForTheInstrument) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    // Bar 3 is the last one written in this chart, the G7 after the repeat.
    ASSERT_EQ(run({"render", "--chart", "{C7 |F7 }|G7 |", "--instrument", "Bb", "--mark-bar", "3",
                   "--mode", "2", "-o", path}),
              cli::kExitOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.contains("Bb-Part"));
    EXPECT_TRUE(svg.contains("darken")) << "the marked bar is boxed";
    QString err;
    // Bar 6 is a valid number but lies past the end, even with the repeat played out as five bars,
    // so this is a failure and not a usage error.
    EXPECT_EQ(run({"render", "--chart", "{C7 |F7 }|G7 |", "--mark-bar", "6", "-o", path}, &err),
              cli::kExitFailed);
    EXPECT_TRUE(err.contains("error.render.bar"));
}

TEST(RenderCommand, RasterWithoutGuiApplicationFailsCleanly) {
    QTemporaryDir dir;
    QString err;
    EXPECT_EQ(run({"render", "--chart", "|C7   |", "-o", dir.filePath("a.png")}, &err),
              cli::kExitFailed);
    // The message must carry the full output path as well as the reason.
    EXPECT_TRUE(err.startsWith("EXPORT_WRITE_FAILED: " + dir.filePath("a.png") +
                               " could not be written. (drawing to png needs the GUI application)"))
        << err.toStdString();
}

}  // namespace
