#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <string>

// A transcript: what a chart reader gave for each chart of a corpus, as text, so that a
// change to a reader shows as a diff of a committed file. Written by the
// chart_transcripts tool; read back by the tests that run today's readers.
namespace chart_transcript {

// The command that writes the transcripts again (tools/chart_transcript/README.md).
inline constexpr const char* kRegenerateCommand =
    "cmake --build build/ci --target update_chart_transcripts";

struct Entry {
    QString chart;
    QString text;  // every line ends in "\n"
};

// Each entry as a line "= " and the chart (backslashes and line breaks escaped), then its
// text; `header` (lines of "# " comments) first.
QString write(const QString& header, const QList<Entry>& entries);
// The entries of a written transcript; comment lines before the first entry are skipped.
QList<Entry> read(const QString& file);

// Empty when `produce` gives each entry's text for its chart; else the first `limit`
// charts that differ, with the expected and the produced text.
std::string differences(const QList<Entry>& expected,
                        const std::function<QString(const QString&)>& produce, int limit = 3);
// The same for the transcript file at `path`, which must hold more than `minimum` charts.
std::string differencesFromFile(const QString& path, qsizetype minimum,
                                const std::function<QString(const QString&)>& produce);

}  // namespace chart_transcript
