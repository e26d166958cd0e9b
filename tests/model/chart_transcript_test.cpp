// Today's layout walk, parser and transposition against the committed transcript of what
// they gave over the chart corpus (tools/chart_transcript).
#include "chart_readers_transcript.h"
#include "transcript_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartReadersTranscript, TodaysReadersGiveTheTranscript) {
    const std::string differences = chart_transcript::differencesFromFile(
        QStringLiteral(ZORVI_TEST_DATA_DIR "/chart_readers.transcript"), 1000,
        &chart_transcript::chartReadersTranscript);
    EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
