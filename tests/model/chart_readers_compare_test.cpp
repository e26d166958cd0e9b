// The readers that moved onto model::ChartLexer against their frozen earlier forms
// (tests/model/legacy): the fuzz corpus, the Exercises and random charts must give the
// same results, event for event and character for character.
// ZORVI_COMPARE_CHARTS=1000000 runs a million random charts (the default is 5,000).
#include "chart_readers_transcript.h"
#include "legacy/legacy_chart_readers.h"
#include "model/chart_samples.h"

#include "model/chart_layout_walk.h"
#include "model/keys.h"
#include "model/song.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using chart_transcript::parseTranscript;
using model::ChartLayoutRules;

// Returns a failure description, empty when old and new agree.
std::string compare(const QString& chart, long* parsed = nullptr) {
    // The frozen functions fill the same struct that modelReaders() returns, so one transcript
    // routine drives both sides and a difference can only come from the readers themselves.
    const chart_transcript::ChartReaders earlier{
        &legacy::walkChartLayout, &legacy::createChorusArray, &legacy::transposeChordProgression};
    for (const ChartLayoutRules& rules : chart_transcript::walkRuleSets()) {
        const QString before = chart_transcript::walkTranscript(earlier, chart, rules);
        const QString after =
            chart_transcript::walkTranscript(chart_transcript::modelReaders(), chart, rules);
        if (before != after) {
            return "walk differs\n--- before\n" + before.toStdString() + "--- after\n" +
                   after.toStdString();
        }
    }
    model::Song song;
    song.chordProgression = chart;
    // Two keys, three shifts and two repeat settings make twelve parses a chart. The factor 12 in
    // RandomChartsReadAsBefore rests on this grid, so the two must change together.
    for (const char* key : {"C", "Eb-"}) {
        song.keySignature = QString::fromLatin1(key);
        for (const int diff : {0, 5, 12}) {
            for (const bool unfold : {false, true}) {
                model::ParseOptions options;
                options.keySignatureDiff = diff;
                options.unfoldingRepeats = unfold;
                options.forChordDiagrams = true;
                const auto newParse = model::createChorusArray(song, options);
                const QString before =
                    parseTranscript(legacy::createChorusArray(song, options), chart);
                const QString after = parseTranscript(newParse, chart);
                // Only a parse that succeeds and yields bars is counted. Charts that fail on both
                // sides also compare equal, so without this count a run of nothing but failures
                // would still pass.
                if (parsed != nullptr && newParse.ok() && !newParse->bars.isEmpty()) {
                    ++*parsed;
                }
                if (before != after) {
                    return "parse differs\n--- before\n" + before.toStdString() + "--- after\n" +
                           after.toStdString();
                }
            }
        }
    }
    struct Key {
        const char* name;
        int semitones;
    };
    // The shift of 0 is compared as well, since a chart that should not move still goes through
    // both readers.
    for (const Key key : {Key{"C", 3}, Key{"Eb-", 7}, Key{"F#", 11}, Key{"Bb", 0}}) {
        const QString before = legacy::transposeChordProgression(chart, key.name, key.semitones);
        const QString after = model::transposeChordProgression(chart, key.name, key.semitones);
        if (before != after) {
            return "transposition differs: " + before.toStdString() + " / " + after.toStdString();
        }
    }
    return {};
}

TEST(ChartReadersCompare, CorpusAndExercisesReadAsBefore) {
    const QStringList charts = chart_samples::corpusCharts();
    // A corpus directory that can't be read gives an empty list, and the loop below would then
    // pass without comparing a single chart.
    ASSERT_GT(charts.size(), 100);
    for (const QString& chart : charts) {
        const std::string problem = compare(chart);
        ASSERT_EQ(problem, "") << chart.toStdString();
    }
}

TEST(ChartReadersCompare, RandomChartsReadAsBefore) {
    bool ok = false;
    long count = qEnvironmentVariableIntValue("ZORVI_COMPARE_CHARTS", &ok);
    // An unset variable, text that is no int and a count of zero or less all fall back to the
    // default.
    if (!ok || count <= 0) {
        count = 5000;
    }
    // The fixed seed makes a run repeatable with the same standard library, so the chart number in
    // a failure message leads back to the same chart.
    chart_samples::RandomCharts charts(20261215);
    // Summed over all charts and checked after the loop: with 5,000 charts there are 60,000
    // parses, and more than 15,000 of them must give bars.
    long parsed = 0;
    for (long i = 0; i < count; ++i) {
        const QString chart = charts.next();
        const std::string problem = compare(chart, &parsed);
        ASSERT_EQ(problem, "") << "chart " << i << ": " << chart.toStdString();
    }
    // Twelve parses a chart: enough of them must give bars for the parser to be compared.
    EXPECT_GT(parsed, count * 12 / 4) << "of " << count * 12 << " parses";
}

}  // namespace
