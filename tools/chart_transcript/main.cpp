// Writes the transcripts of the chart readers over the corpus (chart_corpus.h):
//   chart_transcripts SOURCE_DIR
// writes SOURCE_DIR/tests/model/data/chart_readers.transcript and
// SOURCE_DIR/tests/ui/editor/data/grid_reader.transcript, and over the grammar corpus
// (grammar_corpus.h) SOURCE_DIR/tests/chart/data/chart_readings.transcript. Run through
// `cmake --build build/ci --target update_chart_transcripts`.
#include "chart_corpus.h"
#include "chart_readers_transcript.h"
#include "chart_readings_transcript.h"
#include "grammar_corpus.h"
#include "grid_reader_transcript.h"
#include "transcript_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// The number of random charts: enough to reach the corners of the grammar the corpus
// misses, few enough for a transcript of a few megabytes.
constexpr int kRandomCharts = 600;

// Returns false after naming the path on stderr, so that main can turn a failure into its exit
// code.
bool save(const QString& path, const QString& text) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open or write leaves the previous transcript as it was. The text goes out as UTF-8, which is
    // how differencesFromFile decodes it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        std::fprintf(stderr, "chart_transcripts: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

// Each line starts with "# " and the last ends in a line break, so the first entry's "= " starts a
// line of its own and read() skips everything before it.
QString header(const char* what) {
    return QStringLiteral(
               "# %1 over the chart corpus (tools/chart_transcript). Written by\n"
               "# `%2`; a diff here is a change of\n"
               "# what the readers give: review it.\n")
        .arg(QLatin1String(what), QLatin1String(chart_transcript::kRegenerateCommand));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so a size of 2 means exactly one directory
    // was given.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: chart_transcripts SOURCE_DIR\n");
        return 2;
    }
    const QString source = args[1];
    const QStringList charts = chart_transcript::corpusCharts(source, kRandomCharts);

    QList<chart_transcript::Entry> model;
    QList<chart_transcript::Entry> editor;
    QList<chart_transcript::Entry> readings;
    const QStringList grammar = chart_transcript::grammarCharts();
    // All readers run over both corpora before the first file is saved, so a crash in one of them
    // leaves every transcript untouched.
    for (const QString& chart : charts) {
        model.append({chart, chart_transcript::chartReadersTranscript(chart)});
        editor.append({chart, chart_transcript::gridReaderTranscript(chart)});
    }
    for (const QString& chart : grammar) {
        readings.append({chart, chart_transcript::chartReadingsTranscript(chart)});
    }
    // The saves are chained with &&, so the first failure skips the ones after it, while files
    // already saved keep their new content.
    const bool written =
        save(source + QStringLiteral("/tests/model/data/chart_readers.transcript"),
             chart_transcript::write(header("The layout walk, the parser and the transposition"),
                                     model)) &&
        save(source + QStringLiteral("/tests/ui/editor/data/grid_reader.transcript"),
             chart_transcript::write(header("The editor's grid reader"), editor)) &&
        save(source + QStringLiteral("/tests/chart/data/chart_readings.transcript"),
             chart_transcript::write(header("Every reader of a chart side by side"), readings));
    // The casts match %lld whatever the width of qsizetype on the platform. The totals are printed
    // even when a save failed; only the exit code tells the two apart.
    std::printf("%lld charts, %lld of the grammar\n", static_cast<long long>(charts.size()),
                static_cast<long long>(grammar.size()));
    return written ? 0 : 1;
}
