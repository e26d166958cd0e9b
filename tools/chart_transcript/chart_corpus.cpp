/*
 * Gathers chart texts from the fuzz corpus, the exercises, lists built into the program, the test
 * sources and a seeded random generator into one list without repeats. corpusCharts appends each
 * source in turn and then keeps the first occurrence of each text, so a chart's place depends on
 * the sources before it. File names and harvested literals are sorted, and random picks come from
 * one generator, so the order does not hang on how a file system lists its folders. Files that
 * cannot be read raise no error.
 */
#include "chart_corpus.h"

#include "foundation/property_list.h"
#include "grammar_corpus.h"
#include "ui/library/new_song_templates.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <random>
#include <vector>

namespace chart_transcript {
namespace {

// An empty file and one that cannot be opened both give an empty array, so callers cannot tell
// them apart.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Chart pieces at random: single characters of the grammar, whole tokens, and the ends
// and odd corners where the readers' rules differ. The picks take the generator's words
// modulo the count, so that the charts do not hang on a library's distributions.
class RandomCharts {
public:
    // The C++ standard fixes the output of mt19937 for a given seed, so equal seeds give equal
    // charts with any library.
    explicit RandomCharts(unsigned seed) : m_random(seed) {}

    // Half the charts are noise over the grammar's pieces; half are bars of chords with
    // a few of those pieces mixed in, so that most of them parse.
    QString next() { return m_noisy = !m_noisy, m_noisy ? noise() : bars(); }

private:
    // Gives 0 to n - 1; n must be above zero. With n = 41 a word of 100 gives 18.
    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    const QString& pick(const std::vector<QString>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    // The pieces are joined with nothing between them, so neighbours can fuse: "N" followed by "1"
    // reads as "N1".
    QString noise() {
        QString chart;
        // The count is drawn once, in the initialiser: 0 to 40 pieces, so an empty chart can come
        // out.
        for (int i = below(41); i > 0; --i) {
            chart += pick(pieces());
        }
        return chart;
    }

    QString bars() {
        // Repeats weigh the pick: four of the nine entries are a plain bar line.
        static const std::vector<QString> lines = {"|", "|", "|", "|", "[", "]", "{", "}", "Z"};
        // Some entries are unfinished, such as "G7(" and "D/", so these charts reach odd corners
        // too.
        static const std::vector<QString> chords = {
            "C",       "D-7",
            "G7",      "F^7",
            "Bb7",     "Eb-7/Db",
            "F#h7",    "Ab*7#11*",
            "E7alt",   "A-",
            "Dsus",    "G7/B",
            "C6",      "x",
            "r",       "p",
            "n",       "W",
            "(D7)",    "C,",
            "G7(",     "A-7)",
            "C*",      "D/",
            "*A",      "*i",
            "N1",      "N2",
            "T34",     "T68",
            "Q",       "S",
            "f",       "U",
            "<x3>",    "M",
            "l",       "<D.C. al Fine>",
            "<*12up>", "Y",
            "YY",      "s",
            "  ",      " ",
            " ",       " ",
        };
        QString chart = pick(lines);
        for (int bar = 1 + below(12); bar > 0; --bar) {
            for (int i = 1 + below(4); i > 0; --i) {
                // About one entry in ten comes from the wider list. Either way an entry uses two
                // words of the generator, one for the choice and one for the pick.
                chart += below(10) == 0 ? pick(pieces()) : pick(chords);
                chart += u' ';
            }
            chart += pick(lines);
        }
        return chart;
    }

    // Adding, removing or moving an entry changes the charts a seed gives, for noise and bars
    // alike.
    static const std::vector<QString>& pieces() {
        static const std::vector<QString> all = {
            " ",  " ",      "|",      "|",       "[",    "]",     "{",       "}",
            "Z",  "x",      "r",      "p",       "n",    "Y",     "YY",      "*",
            "*A", "*i",     "N",      "N1",      "N2",   "T",     "T44",     "T34",
            "T9", "Q",      "S",      "f",       "<",    ">",     "<x3>",    "<D.S. al Coda>",
            "M",  "l",      "s",      "(",       ")",    ",",     "U",       "/",
            "#",  "b",      "-",      "7",       "^7",   "h7",    "o",       "sus",
            "C",  "D",      "E",      "F",       "G",    "A",     "B",       "W",
            "Bb", "F#",     "C7",     "D-7",     "G7/B", "*7b9*", "W#",      "Eb/",
            "C/", "B#",     "Fb",     "E#",      "1",    "9",     "i",       "v",
            "q",  "\u00e9", "C*x*/E", "A-7(D7)", "D/Y",  "G7Y",   "<*12up>",
        };
        return all;
    }

    // Flipped before it is read, so the first chart is noise and the two kinds alternate from
    // there.
    bool m_noisy = false;
    // One stream serves both kinds, so a smaller random count gives the beginning of a larger
    // one's charts.
    std::mt19937 m_random;
};

// The string literals of the test sources that look like charts: a bar line and a root
// letter, no escapes (a literal with escapes is a test of something else).
QStringList testSourceCharts(const QString& sourceDir) {
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n])*)")re"));
    static const QRegularExpression barLine(QStringLiteral(R"([\[\]{}|])"));
    static const QRegularExpression root(QStringLiteral("[A-GW]"));
    // Drops addresses, file names and format strings: "[%1|C]" has a bar line and a root but falls
    // to its "%1".
    static const QRegularExpression notChart(QStringLiteral(R"(://|\.(cpp|png|svg|h)\b|%\d)"));
    QStringList files;
    QDirIterator it(sourceDir + QStringLiteral("/tests"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    files.sort();
    QStringList charts;
    for (const QString& path : files) {
        const QString text = QString::fromUtf8(contents(path));
        for (auto match = literal.globalMatch(text); match.hasNext();) {
            const QString candidate = match.next().captured(1);
            if (candidate.contains(barLine) && candidate.contains(root) &&
                !candidate.contains(notChart)) {
                charts.append(candidate);
            }
        }
    }
    // Sorted by text, so moving a literal from one test file to another leaves the order as it
    // was.
    charts.sort();
    return charts;
}

}  // namespace

QStringList corpusCharts(const QString& sourceDir, int randomCount) {
    QStringList charts;
    // The fuzz target reads a flag byte and then the chart.
    const QDir fuzz(sourceDir + QStringLiteral("/fuzz/corpus/model_fuzz"));
    for (const QString& name : fuzz.entryList(QDir::Files, QDir::Name)) {
        // Dropping the flag byte from a file of one byte or none leaves an empty chart.
        const QString chart = QString::fromUtf8(contents(fuzz.filePath(name)).mid(1));
        // Both ends are included: "C|" gives "", "C" and "C|".
        for (qsizetype n = 0; n <= chart.size(); ++n) {
            charts.append(chart.left(n));
        }
    }
    const auto exercises = foundation::PropertyList::read(
        contents(sourceDir + QStringLiteral("/resources/exercises/Exercises.plist")));
    // A property list that fails to read adds no exercises and the rest goes on.
    if (exercises.ok()) {
        for (const QVariant& song : exercises->toList()) {
            charts.append(song.toMap().value(QStringLiteral("chordProgression")).toString());
        }
    }
    for (const ui::library::SongTemplate& songTemplate : ui::library::newSongTemplates()) {
        charts.append(songTemplate.chart);
    }
    charts += testSourceCharts(sourceDir);
    charts += grammarCharts();
    RandomCharts random(20261215);
    for (int i = 0; i < randomCount; ++i) {
        charts.append(random.next());
    }
    // The set only answers whether a text was seen; the list keeps the order, which a QSet does
    // not. Null and empty strings compare equal, so one of them stays.
    QSet<QString> seen;
    QStringList unique;
    for (const QString& chart : charts) {
        if (!seen.contains(chart)) {
            seen.insert(chart);
            unique.append(chart);
        }
    }
    return unique;
}

}  // namespace chart_transcript
