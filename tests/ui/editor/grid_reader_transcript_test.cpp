// Today's grid reader against the committed transcript of what it gave over the chart
// corpus (tools/chart_transcript).
#include "grid_reader_transcript.h"
#include "transcript_file.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(GridReaderTranscript, TodaysReaderGivesTheTranscript) {
    QFile file(QStringLiteral(ZORVI_TEST_DATA_DIR "/grid_reader.transcript"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<chart_transcript::Entry> expected =
        chart_transcript::read(QString::fromUtf8(file.readAll()));
    ASSERT_GT(expected.size(), 1000);
    const std::string differences = chart_transcript::differences(
        expected,
        [](const QString& chart) { return chart_transcript::gridReaderTranscript(chart); });
    EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
