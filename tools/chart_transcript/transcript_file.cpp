/*
 * Stores chart and text pairs in one line-based file and checks a reader against it. write() and
 * read() are inverses as long as each entry's text ends in a line break and has no line starting
 * with "= ", the mark that opens an entry. The comparison runs a given function on every stored
 * chart, so the file itself supplies the inputs as well as the expected results.
 */
#include "transcript_file.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace chart_transcript {
namespace {

// Keeps a chart on a single line, which read() relies on. The backslash must be escaped too, or a
// chart holding a backslash followed by n would come back with a line break.
QString escaped(const QString& chart) {
    QString text;
    text.reserve(chart.size());
    for (const QChar c : chart) {
        if (c == u'\\') {
            text += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            text += QStringLiteral("\\n");
        } else if (c == u'\r') {
            text += QStringLiteral("\\r");
        } else {
            text += c;
        }
    }
    return text;
}

QString unescaped(QStringView line) {
    QString chart;
    chart.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Taking the pair in one step keeps an escaped backslash followed by n as those two
        // characters. A lone backslash at the end has no partner and is kept as it is.
        if (line[i] == u'\\' && i + 1 < line.size()) {
            const QChar next = line[++i];
            chart += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else {
            chart += line[i];
        }
    }
    return chart;
}

// The lines around the first line where two texts part, each side marked.
std::string firstDifference(const QString& expected, const QString& produced) {
    const QStringList before = expected.split(u'\n');
    const QStringList after = produced.split(u'\n');
    qsizetype line = 0;
    // If one text is the beginning of the other, the loop stops at the end of the shorter one, and
    // that side then shows only the shared lines before it.
    while (line < before.size() && line < after.size() && before[line] == after[line]) {
        ++line;
    }
    std::string text = "from line " + std::to_string(line + 1) + "\n";
    const qsizetype from = std::max<qsizetype>(0, line - 2);
    for (const auto& [mark, lines] :
         {std::pair{"  transcript| ", &before}, std::pair{"  today     | ", &after}}) {
        for (qsizetype i = from; i < std::min(lines->size(), line + 4); ++i) {
            text += mark + lines->at(i).toStdString() + "\n";
        }
    }
    return text;
}

}  // namespace

QString write(const QString& header, const QList<Entry>& entries) {
    QString file = header;
    for (const Entry& entry : entries) {
        file += QStringLiteral("= ") + escaped(entry.chart) + u'\n' + entry.text;
    }
    return file;
}

QList<Entry> read(const QString& file) {
    QList<Entry> entries;
    const QStringList lines = file.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral("= "))) {
            entries.append({unescaped(QStringView(line).sliced(2)), {}});
        } else if (!entries.isEmpty() && (i + 1 < lines.size() || !line.isEmpty())) {
            // Splitting a file that ends in a line break leaves an empty last piece, which is
            // dropped here so the last entry does not gain a blank line. Empty lines elsewhere
            // belong to the text.
            entries.last().text += line + u'\n';
        }
    }
    return entries;
}

std::string differences(const QList<Entry>& expected,
                        const std::function<QString(const QString&)>& produce, int limit) {
    std::string report;
    int found = 0;
    for (const Entry& entry : expected) {
        const QString produced = produce(entry.chart);
        if (produced == entry.text) {
            continue;
        }
        // With a limit of 3, the fourth differing chart adds only the closing note and ends the
        // loop, so the charts after it are not run.
        if (++found > limit) {
            report += "... and more\n";
            break;
        }
        report += "chart \"" + entry.chart.toStdString() + "\" reads differently " +
                  firstDifference(entry.text, produced);
    }
    if (!report.empty()) {
        report += std::string("(a change meant to be made: ") + kRegenerateCommand +
                  ", and review the diff)\n";
    }
    return report;
}

std::string differencesFromFile(const QString& path, qsizetype minimum,
                                const std::function<QString(const QString&)>& produce) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "cannot read " + path.toStdString() + "\n";
    }
    const QList<Entry> expected = read(QString::fromUtf8(file.readAll()));
    // Without this check a file with no entries would give an empty report, which callers read as
    // success.
    if (expected.size() <= minimum) {
        return path.toStdString() + " holds " + std::to_string(expected.size()) + " charts\n";
    }
    return differences(expected, produce);
}

}  // namespace chart_transcript
