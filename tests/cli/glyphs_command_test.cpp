#include "cli/cli.h"
#include "command_runner.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

int run(const QStringList& args) {
    return cli::testing::runCommand(args).status;
}

TEST(GlyphsCommand, WritesEachFormatInEachSet) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_EQ(run({"glyphs", "--set", "hand", "--ink", "white", "--scale", "1", "-o", png}),
              cli::kExitOk);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);

    const QString svg = dir.filePath(QStringLiteral("sheet.svg"));
    ASSERT_EQ(run({"glyphs", "-o", svg}), cli::kExitOk);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_FALSE(text.contains("nan"));

    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_EQ(run({"glyphs", "--ink", "highlight", "-o", pdf}), cli::kExitOk);
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5).startsWith("%PDF"));
}

TEST(GlyphsCommand, RejectsBadCallsAndReportsAnUnwritableFile) {
    const QStringList calls[] = {
        {"glyphs"},                                   // no output
        {"glyphs", "-o", "sheet.txt"},                // unknown format
        {"glyphs", "--set", "fancy", "-o", "a.svg"},  // unknown set
        {"glyphs", "--ink", "red", "-o", "a.svg"},    // unknown ink
        {"glyphs", "--scale", "0", "-o", "a.png"},    // scale out of range
        {"glyphs", "--scale", "x", "-o", "a.png"},    // not a number
        {"glyphs", "--frobnicate", "-o", "a.png"},    // unknown option
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(u' ').toStdString());
        EXPECT_EQ(run(call), cli::kExitUsage);
    }
    EXPECT_EQ(run({"glyphs", "-o", "/nonexistent-dir/sheet.svg"}), cli::kExitFailed);
}

}  // namespace
