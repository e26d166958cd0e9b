/*
 * Checks the `glyphs` command, which writes a sheet of chart symbols as PNG, SVG or PDF, and the
 * layout of the sheet's chord samples. The command tests go through the in-process runner and look
 * at the status and the written file. The layout test skips the command: it draws the parts of a
 * chord into the frames the sheet uses and compares their pixels.
 */
#include "cli/cli.h"
#include "cli/glyph_sheet.h"
#include "command_runner.h"

#include "gfx/file_export.h"
#include "gfx/qt_image.h"
#include "glyphs/chord_symbols.h"
#include "glyphs/glyph_kit.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Keeps the status and drops the captured texts, which these tests do not look at.
int run(const QStringList& args) {
    return cli::testing::runCommand(args).status;
}

TEST(GlyphsCommand, WritesEachFormatInEachSet) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("sheet.png"));
    ASSERT_EQ(run({"glyphs", "--set", "hand", "--ink", "white", "--scale", "1", "-o", png}),
              cli::kExitOk);
    // Decoding the file proves more than its existence: a damaged or mislabelled PNG gives a null
    // image.
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 100);

    const QString svg = dir.filePath(QStringLiteral("sheet.svg"));
    ASSERT_EQ(run({"glyphs", "-o", svg}), cli::kExitOk);
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    // A coordinate that was not a number would be written out as "nan", leaving a file that exists
    // but does not draw properly.
    EXPECT_FALSE(text.contains("nan"));

    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    ASSERT_EQ(run({"glyphs", "--ink", "highlight", "-o", pdf}), cli::kExitOk);
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfFile.read(5).startsWith("%PDF"));
}

// Regression: the sheet set its slash chords in frames of its own, wider than the chart's,
// and drew the root's accidental over the quality. In the frames it sets them in now, the
// root (its accidental with it), the quality and the bass (with its own) keep apart; the
// slash runs between them as in the chart.
TEST(GlyphsCommand, ChordSamplesKeepTheirPartsApart) {
    using K = glyphs::ZuzaDazazIzi;
    // Roots and basses are paired by index, so both lists must keep the same length. The pairs
    // cover accidentals on neither side (C/E), on one (D/F#) and on both (F#/A#).
    const char* const roots[] = {"C", "F#", "Bb", "Eb", "Ab", "D", "Db", "G#"};
    const char* const basses[] = {"E", "A#", "D", "G", "C", "F#", "Bb", "Eb"};
    constexpr double kScale = 2;
    const cli::ChordSampleFrames frames = cli::chordSampleFrames(10, 10);
    // The page reaches 20 units past the right and bottom edges of the bass frame, leaving room
    // for ink that spills over; ink beyond the page would be cut off and go uncounted.
    const gfx::Size page{frames.bass.maxX() + 20, frames.bass.maxY() + 20};
    // The part's ink as a mask of the page's pixels.
    const auto mask = [&](const std::function<void(gfx::Canvas&)>& draw) {
        // Alpha8 holds one byte of coverage per pixel, so a scan line can be indexed directly by
        // x. The masks share page size and scale, so equal coordinates mean the same spot.
        return gfx::toQImage(gfx::renderImage(page, kScale, draw))
            .convertToFormat(QImage::Format_Alpha8);
    };
    for (const float font : {0.0f, 6.0f}) {
        for (std::size_t i = 0; i < std::size(roots); ++i) {
            const QString root = QString::fromLatin1(roots[i]);
            const QString bass = QString::fromLatin1(basses[i]);
            SCOPED_TRACE(root.toStdString() + "^7/" + bass.toStdString() + ", font " +
                         std::to_string(font));
            // Each part is drawn alone on a page of its own, since overlapping ink could not be
            // told apart once drawn together.
            const QImage parts[] = {
                mask([&](gfx::Canvas& c) {
                    glyphs::drawChordRootImage(c, static_cast<int>(font), false, frames.root, root,
                                               false);
                }),
                mask([&](gfx::Canvas& c) {
                    K::drawChordQualityForCode(c, QStringLiteral("^7"), frames.quality, false, font,
                                               false);
                }),
                mask([&](gfx::Canvas& c) {
                    const gfx::Rect& b = frames.bass;
                    // The bass accidental is a separate call, in the bass frame moved down by
                    // three sample units; the note itself uses the frame unmoved.
                    glyphs::drawChordAccidentalImage(
                        c, bass, {b.x, b.y + 3 * cli::kSampleUnit, b.width, b.height}, false, font);
                    glyphs::drawChordNoteImage(c, bass, b, false, font);
                }),
            };
            const char* const names[] = {"root", "quality", "bass"};
            for (int a = 0; a < 3; ++a) {
                // Starting at a + 1 compares each pair once: root with quality, root with bass,
                // quality with bass.
                for (int b = a + 1; b < 3; ++b) {
                    int shared = 0;
                    for (int y = 0; y < parts[a].height(); ++y) {
                        for (int x = 0; x < parts[a].width(); ++x) {
                            // A pixel counts when both parts cover it by about half or more, so
                            // faint antialiased edges may touch: 200 over 90 adds nothing, 200
                            // over 130 adds one.
                            shared += parts[a].constScanLine(y)[x] >= 128 &&
                                      parts[b].constScanLine(y)[x] >= 128;
                        }
                    }
                    EXPECT_EQ(shared, 0) << names[a] << " and " << names[b] << " share ink";
                }
            }
        }
    }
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
    // The arguments are valid and only the folder is absent, so the status is a failure and not a
    // usage error.
    EXPECT_EQ(run({"glyphs", "-o", "/nonexistent-dir/sheet.svg"}), cli::kExitFailed);
}

}  // namespace
