#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include "cli/cli.h"
#include "command_runner.h"

namespace {

using CliRun = cli::testing::CommandRun;

CliRun run(const QStringList& args) {
    const CliRun r = cli::testing::runCommand(args);
    return {r.status, r.out.trimmed(), r.err.trimmed()};
}

TEST(ModelCommands, Parse) {
    const CliRun parsed = run({"parse", "--unfold", "{C7/E |D }"});
    ASSERT_EQ(parsed.status, cli::kExitOk) << parsed.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(parsed.out.toUtf8()).object();
    const QJsonArray bars = doc.value("bars").toArray();
    ASSERT_EQ(bars.size(), 4);
    const QJsonObject chord = bars[0].toObject().value("chords").toArray()[0].toObject();
    EXPECT_EQ(chord.value("root").toString(), "C");
    EXPECT_EQ(chord.value("inversion").toString(), "E");
    EXPECT_EQ(chord.value("cells").toInt(), 2);
    EXPECT_TRUE(bars[0].toObject().value("text").isNull());
    EXPECT_EQ(doc.value("stopMeasureNumber").toInt(), 0);
    // Each bar names its highlight by the bar line in the one chart the document holds:
    // the repeat's second time round marks the same bar lines as the first.
    EXPECT_EQ(doc.value("chordProgression").toString(), "{C7/E |D }");
    const QList<int> marked = {0, 6, 0, 6};
    for (int i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].toObject().value("markedBarLine").toInt(-1), marked[i]) << i;
        EXPECT_FALSE(bars[i].toObject().contains("markedChordProgression")) << i;
    }

    const CliRun failed = run({"parse", "{C7 |}"});
    EXPECT_EQ(failed.status, cli::kExitFailed);
    EXPECT_TRUE(failed.err.startsWith("PLAYER_EMPTY_REPEAT_ERROR: ")) << failed.err.toStdString();
    EXPECT_EQ(run({"parse", "--key-diff", "13", "[C |"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"parse"}).status, cli::kExitUsage);
}

TEST(ModelCommands, TransposeScrambleHeight) {
    EXPECT_EQ(run({"transpose", "--key", "C", "--by", "2", "[F#-7/C# |"}).out, "[G#-7/D# |");
    EXPECT_EQ(run({"transpose", "--key", "C", "--by", "-2", "[C |"}).out, "[Bb |");
    EXPECT_EQ(run({"transpose", "--by", "2", "[C |"}).status, cli::kExitUsage);
    const QString stored = run({"scramble", "*A[T44C^7 |A-7 ]"}).out;
    EXPECT_NE(stored, "*A[T44C^7 |A-7 ]");
    EXPECT_EQ(run({"unscramble", stored}).out, "*A[T44C^7 |A-7 ]");
    EXPECT_EQ(run({"height", "[C7 |D7 |E7 |F7 ]"}).out, "96.3");
}

// Regression: every bar printed the whole marked chart, so the output of a 10,000-bar
// chart grew with the square of the bars (442 MB, 4 s). Four times the bars now give
// about four times the text.
TEST(ModelCommands, ParseOutputGrowsWithTheBars) {
    const auto outputSize = [](int bars) {
        QString chart;
        for (int i = 0; i < bars; ++i) {
            chart += QStringLiteral("|C7 F ");
        }
        chart += u'|';
        const CliRun parsed = run({"parse", chart});
        EXPECT_EQ(parsed.status, cli::kExitOk) << parsed.err.toStdString();
        return double(parsed.out.size());
    };
    const double small = outputSize(1000);
    const double large = outputSize(4000);
    EXPECT_LT(large / small, 4.5);
    EXPECT_GT(large / small, 3.5);
}

}  // namespace
