// Today's layout walk, parser and transposition against the committed transcript of what
// they gave over the chart corpus (tools/chart_transcript).
#include "chart_readers_transcript.h"
#include "transcript_file.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ChartReadersTranscript, TodaysReadersGiveTheTranscript) {
    QFile file(QStringLiteral(ZORVI_TEST_DATA_DIR "/chart_readers.transcript"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<chart_transcript::Entry> expected =
        chart_transcript::read(QString::fromUtf8(file.readAll()));
    ASSERT_GT(expected.size(), 1000);
    const chart_transcript::ChartReaders readers = chart_transcript::modelReaders();
    const std::string differences =
        chart_transcript::differences(expected, [&readers](const QString& chart) {
            return chart_transcript::chartReadersTranscript(readers, chart);
        });
    EXPECT_TRUE(differences.empty()) << differences;
}

}  // namespace
