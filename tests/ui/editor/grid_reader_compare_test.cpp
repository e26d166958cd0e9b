// The editor's grid reader on model::ChartLexer against its frozen earlier form
// (tests/ui/editor/legacy): the same cells and vertical spaces for the fuzz corpus, the
// Exercises and random charts. ZORVI_COMPARE_CHARTS=1000000 runs a million random charts
// (the default is 5,000).
#include "legacy/legacy_grid_reader.h"
#include "model/chart_samples.h"

#include <gtest/gtest.h>

namespace {

// The grid as text, cell by cell in key order, with unset and empty fields told apart.
QString transcript(const ui::editor::EditorGridParts& parts) {
    QString text;
    for (auto cell = parts.cellGrid.cbegin(); cell != parts.cellGrid.cend(); ++cell) {
        text += cell.key() + u':';
        const QVariantMap fields = cell.value().toMap();
        for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
            const QString value = field.value().toString();
            text += u' ' + field.key() + u'=' +
                    (value.isNull() ? QStringLiteral("(null)") : u'"' + value + u'"');
        }
        text += u'\n';
    }
    for (const int index : parts.spaceYArray) {
        text += QString::number(index) + u' ';
    }
    return text;
}

std::string compare(const QString& chart) {
    const QString before = transcript(legacy::createEditorCellGridForChordProgression(chart));
    const QString after =
        transcript(ui::editor::EditorHelper::createEditorCellGridForChordProgression(chart));
    if (before == after) {
        return {};
    }
    return "grid differs\n--- before\n" + before.toStdString() + "--- after\n" +
           after.toStdString();
}

TEST(GridReaderCompare, CorpusAndExercisesReadAsBefore) {
    const QStringList charts = chart_samples::corpusCharts();
    ASSERT_GT(charts.size(), 100);
    for (const QString& chart : charts) {
        ASSERT_EQ(compare(chart), "") << chart.toStdString();
    }
}

TEST(GridReaderCompare, RandomChartsReadAsBefore) {
    bool ok = false;
    long count = qEnvironmentVariableIntValue("ZORVI_COMPARE_CHARTS", &ok);
    if (!ok || count <= 0) {
        count = 5000;
    }
    chart_samples::RandomCharts charts(20261215);
    for (long i = 0; i < count; ++i) {
        const QString chart = charts.next();
        ASSERT_EQ(compare(chart), "") << "chart " << i << ": " << chart.toStdString();
    }
}

}  // namespace
