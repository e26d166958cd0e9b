// Today's grid reader against the committed transcript of what it gave over the chart
// corpus (tools/chart_transcript).
#include "grid_reader_transcript.h"
#include "transcript_file.h"

#include <gtest/gtest.h>

namespace {

TEST(GridReaderTranscript, TodaysReaderGivesTheTranscript) {
    const std::string differences = chart_transcript::differencesFromFile(
        QStringLiteral(ZORVI_TEST_DATA_DIR "/grid_reader.transcript"), 1000,
        [](const QString& chart) { return chart_transcript::gridReaderTranscript(chart); });
    EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
