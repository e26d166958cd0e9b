// Today's readers of a chart, side by side, against the committed transcript of what
// they gave over the grammar corpus (tools/chart_transcript).
#include "chart_readings_transcript.h"
#include "transcript_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartReadingsTranscript, TodaysReadersGiveTheTranscript) {
    const std::string differences = chart_transcript::differencesFromFile(
        QStringLiteral(ZORVI_TEST_DATA_DIR "/chart_readings.transcript"), 500,
        &chart_transcript::chartReadingsTranscript);
    EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
