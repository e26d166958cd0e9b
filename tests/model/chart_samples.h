#pragma once

// Charts to compare chart readers over: the fuzz corpus, the Exercises and random charts.
#include "foundation/property_list.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <random>
#include <vector>

namespace chart_samples {

// A chart of random pieces: single characters of the grammar, whole tokens, and the
// ends and odd corners where the readers' rules differ.
class RandomCharts {
public:
    explicit RandomCharts(unsigned seed) : m_random(seed) {}

    // Half the charts are noise over the grammar's pieces; half are bars of chords with
    // a few of those pieces mixed in, so that most of them parse.
    QString next() { return m_noisy = !m_noisy, m_noisy ? noise() : bars(); }

private:
    QString noise() {
        std::uniform_int_distribution<int> length(0, 40);
        QString chart;
        for (int i = length(m_random); i > 0; --i) {
            chart += pick(pieces());
        }
        return chart;
    }

    QString bars() {
        static const std::vector<QString> lines = {"|", "|", "|", "|", "[", "]", "{", "}", "Z"};
        static const std::vector<QString> chords = {
            "C",       "D-7",      "G7",    "F^7",  "Bb7",  "Eb-7/Db",
            "F#h7",    "Ab*7#11*", "E7alt", "A-",   "Dsus", "G7/B",
            "C6",      "x",        "r",     "p",    "n",    "W",
            "(D7)",    "C,",       "G7(",   "A-7)", "C*",   "D/",
            "*A",      "*i",       "N1",    "N2",   "T34",  "T68",
            "Q",       "S",        "f",     "U",    "<x3>", "<D.C. al Fine>",
            "<*12up>", "Y",        "YY",    "M",    "l",    "s",
            "  ",      " ",        " ",     " ",
        };
        std::uniform_int_distribution<int> count(1, 12);
        std::uniform_int_distribution<int> items(1, 4);
        std::uniform_int_distribution<int> noise(0, 9);
        QString chart = pick(lines);
        for (int bar = count(m_random); bar > 0; --bar) {
            for (int i = items(m_random); i > 0; --i) {
                chart += noise(m_random) == 0 ? pick(pieces()) : pick(chords);
                chart += u' ';
            }
            chart += pick(lines);
        }
        return chart;
    }

    const QString& pick(const std::vector<QString>& from) {
        std::uniform_int_distribution<size_t> index(0, from.size() - 1);
        return from[index(m_random)];
    }

    static const std::vector<QString>& pieces() {
        static const std::vector<QString> all = {
            " ",
            " ",
            "|",
            "|",
            "[",
            "]",
            "{",
            "}",
            "Z",
            "x",
            "r",
            "p",
            "n",
            "Y",
            "YY",
            "*",
            "*A",
            "*i",
            "N",
            "N1",
            "N2",
            "T",
            "T44",
            "T34",
            "T9",
            "Q",
            "S",
            "f",
            "<",
            ">",
            "<D.S. al Coda>",
            "<*12up>",
            "<x3>",
            "M",
            "l",
            "s",
            "(",
            ")",
            ",",
            "U",
            "/",
            "#",
            "b",
            "-",
            "7",
            "^7",
            "h7",
            "o",
            "sus",
            "C",
            "D",
            "E",
            "F",
            "G",
            "A",
            "B",
            "W",
            "Bb",
            "F#",
            "C7",
            "D-7",
            "G7/B",
            "*7b9*",
            "W#",
            "Eb/",
            "C/",
            "B#",
            "Fb",
            "E#",
            "1",
            "9",
            "i",
            "v",
            "q",
            "\u00e9",
            "C*x*/E",
            "A-7(D7)",
            "D/Y",
            "G7Y",
        };
        return all;
    }

    bool m_noisy = false;
    std::mt19937 m_random;
};

// The fuzz corpus with every prefix (the readers' rules differ most where a chart ends),
// then the Exercises whole.
inline QStringList corpusCharts() {
    QStringList charts;
    // The fuzz target reads a flag byte and then the chart.
    const QDir corpus(QStringLiteral(ZORVI_SOURCE_DIR "/fuzz/corpus/model_fuzz"));
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            const QString chart = QString::fromUtf8(file.readAll().mid(1));
            for (qsizetype n = 0; n <= chart.size(); ++n) {
                charts.append(chart.left(n));
            }
        }
    }
    QFile exercises(QStringLiteral(ZORVI_SOURCE_DIR "/resources/exercises/Exercises.plist"));
    if (exercises.open(QIODevice::ReadOnly)) {
        const auto plist = foundation::PropertyList::read(exercises.readAll());
        if (plist.ok()) {
            for (const QVariant& song : plist->toList()) {
                charts.append(song.toMap().value(QStringLiteral("chordProgression")).toString());
            }
        }
    }
    return charts;
}

}  // namespace chart_samples
