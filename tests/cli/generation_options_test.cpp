#include "audio/midi_file.h"
#include "cli/cli.h"
#include "command_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr auto run = cli::testing::runCommand;
const QString kChart = QStringLiteral("*A[T44C7   |F7   |C7   |G7   Z");

// What the command refuses, it refuses with the reason in words before the usage
// line: the ranges are the player's, so no file is written that it could not play.
TEST(GenerationOptions, OutOfRangeAndUnknownWordsAreNamed) {
    struct Case {
        QStringList words;
        const char* reason;
    };
    const Case cases[] = {
        {{"--tempo", "5000"}, "tempo 5000 is out of range 40\u2013360"},
        {{"--tempo", "39"}, "tempo 39 is out of range 40\u2013360"},
        {{"--tempo", "fast"}, "--tempo takes a number, not \"fast\""},
        {{"--choruses", "31"}, "chorus count 31 is out of range 1\u201330"},
        {{"--key-diff", "12"}, "key difference 12 is out of range 0\u201311"},
        {{"--practice-tempo", "21"}, "practice tempo 21 is out of range 0\u201320"},
        {{"--count-in", "4"}, "count-in 4 is out of range 0\u20133"},
        {{"--style", "Polka"}, "unknown style \"Polka\""},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--tempo"}, "--tempo needs a number"},
    };
    QTemporaryDir dir;
    const QString out = dir.filePath("x.mid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        for (const char* command : {"generate", "export"}) {
            QStringList args = QStringList{QString::fromLatin1(command)};
            if (args.first() == u"export")
                args << "--format"
                     << "midi"
                     << "Some Title";
            else
                args << "--chart" << kChart;
            const auto r = run(args + QStringList{"-o", out} + c.words);
            EXPECT_EQ(r.status, cli::kExitUsage);
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("usage: zorvi " + QString::fromLatin1(command)));
        }
        EXPECT_FALSE(QFile::exists(out));
    }
}

double generatedSeconds(const QStringList& words) {
    QTemporaryDir dir;
    const QString out = dir.filePath("x.mid");
    const auto r =
        run(QStringList{"generate", "--chart", kChart, "--tempo", "120", "--seed", "1", "-o", out} +
            words);
    EXPECT_EQ(r.status, cli::kExitOk) << r.err.toStdString();
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const auto midi = audio::MidiFile::parse(f.readAll());
    return midi.ok() ? midi->secondsAtTick(midi->lengthTicks) : 0;
}

// --count-in counts bars (0 none, 1, 2, 3 or auto for the engine's choice), mapped to
// the stored code the player reads: at 120 BPM a 4/4 bar is 2 s, the pickup 0.5 s.
TEST(GenerationOptions, CountInCountsBars) {
    const double none = generatedSeconds({"--count-in", "0"});
    const double one = generatedSeconds({"--count-in", "1"});
    const double two = generatedSeconds({"--count-in", "2"});
    EXPECT_NEAR(one - none, 2.0 - 0.5, 0.01);
    EXPECT_NEAR(two - one, 2.0, 0.01);
    // Automatic: one bar at 120 BPM.
    EXPECT_NEAR(generatedSeconds({"--count-in", "auto"}), one, 0.01);
    EXPECT_NEAR(generatedSeconds({"--count-in", "3"}), one, 0.01);
}

// The style texts the library stores (the exercises' "Rock") are taken as the
// player takes a song's style, beside catalogue texts and class names.
TEST(GenerationOptions, StyleTakesTheLibrarysStyleTexts) {
    for (const char* style : {"Rock", "Jazz-Medium Swing", "Medium Swing", "bossa nova"}) {
        SCOPED_TRACE(style);
        EXPECT_GT(generatedSeconds({"--style", style}), 0);
    }
}

}  // namespace
