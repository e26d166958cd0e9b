#include "grammar_corpus.h"

#include <QSet>

#include <vector>

namespace chart_transcript {
namespace {

// A bar's content as tokens that each take a cell, with what takes no cell (marks,
// signs, meters, staff texts) written in front of the token it stands with. A "|" token
// starts a second bar of the same width (the blank bar after "r").
struct Item {
    std::vector<const char*> tokens;
};

const std::vector<Item>& items() {
    static const std::vector<Item> all = {
        // Chords.
        {{"C7"}},
        {{"C7(b9,#11)"}},
        {{"C7(b9,#11)/E"}},
        {{"C7(b9, #11)"}},
        {{"C7(b9 #11)"}},
        {{"C7(#11,b9)"}},
        {{"C-7(b5)"}},
        {{"Cm(maj7)"}},
        {{"C7(b9,#11)", "F7(#9,b13)"}},
        {{"C7(b9,#11),", "F"}},
        {{"C7(Db7)"}},
        {{"C7(b9,#11)(Db7)"}},
        {{"C*sus2*"}},
        {{"C7sus2"}},
        {{"C7", "W/E"}},
        {{"C-7,", "F7,", "Bb^7,", "Eb^7"}},
        {{"C", "C"}},
        // The cell signs.
        {{"x"}},
        {{"r"}},
        {{"r", "|"}},
        {{"n"}},
        {{"p"}},
        {{"C7", "p"}},
        {{"C7", "n"}},
        // What takes no cell, standing with a chord.
        {{"QC7"}},
        {{"SC7"}},
        {{"fC7"}},
        {{"C7", "fF7"}},
        {{"<Solo>C7"}},
        {{"*CC7"}},
        {{"T34C7"}},
        {{"lC7", "sF7"}},
        {{"MC7"}},
        {{"UC7"}},
        {{"YC7"}},
        // ... and with a sign.
        {{"Qx"}},
        {{"Sr", "|"}},
        {{"fn"}},
        {{"T34x"}},
        {{"T34r", "|"}},
        {{"N3x"}},
    };
    return all;
}

// The bar's text: the tokens spread over `cells`, the first ones taking the rest.
QString barOf(const Item& item, int cells) {
    QStringList bars;
    QString bar;
    std::vector<const char*> tokens;
    for (const char* token : item.tokens) {
        if (QLatin1String(token) == u"|") {
            bars.append(QString());
        } else {
            tokens.push_back(token);
        }
    }
    // A chord that ends in "," takes one cell: the comma stands for its blanks.
    int commas = 0;
    for (const char* token : tokens) {
        commas += QLatin1String(token).endsWith(u',') ? 1 : 0;
    }
    const int spread = static_cast<int>(tokens.size()) - commas;
    const int room = cells - commas;
    int i = 0;
    for (const char* token : tokens) {
        const QString text = QString::fromLatin1(token);
        if (text.endsWith(u',')) {
            bar += text;
            continue;
        }
        const int width = room / spread + (i < room % spread ? 1 : 0);
        ++i;
        bar += text + QString(std::max(0, width - 1), u' ');
    }
    QString text = bar;
    for (qsizetype b = 0; b < bars.size(); ++b) {
        text += u'|' + QString(cells, u' ');
    }
    return text;
}

// The places: "%1" the item's bar in 4/4, "%3" in 3/4.
const QStringList& contexts() {
    static const QStringList all = {
        // in mid-section
        QStringLiteral("[T44C   |D-7   |%1|G7   Z"),
        // after a section's first bar
        QStringLiteral("*A[T44C   |D-7   |G7   |C   ]*B[F   |%1|Bb   |Eb   Z"),
        // after a blank bar
        QStringLiteral("[T44C   |D-7   |    |%1|G7   Z"),
        // after a meter change, and under one
        QStringLiteral("[T44C   |D-7   |T34E-7  |%3|A7  Z"),
        QStringLiteral("[T44C   |D-7   |T34%3|A7  Z"),
        // twice in a row
        QStringLiteral("[T44C   |D-7   |%1|%1|G7   Z"),
        // at a row's start
        QStringLiteral("[T44C   |D-7   |E-7   |A7   |%1|G7   Z"),
        // in endings
        QStringLiteral("{T44C   |D-7   |N1%1}|N2%1Z"),
        QStringLiteral("{T44C   |D-7   |N1G7   }             |N2%1Z"),
        // after a closing line, with no opening one
        QStringLiteral("[T44C   |D-7   ]%1|G7   Z"),
        // before every kind of bar line; the chart's last with none
        QStringLiteral("[T44C   |D-7   |%1]"),
        QStringLiteral("{T44C   |D-7   |%1}"),
        QStringLiteral("[T44C   |D-7   |%1Z"),
        QStringLiteral("[T44C   |D-7   |%1[G7   Z"),
        QStringLiteral("[T44C   |D-7   |%1{G7   }"),
        QStringLiteral("[T44C   |D-7   |%1|YG7   Z"),
        QStringLiteral("[T44C   |D-7   |%1"),
    };
    return all;
}

// Charts the band refuses, in one style or all: meters a swing style cannot play, and
// bars whose chords do not fill them.
const QStringList& refusedCharts() {
    static const QStringList all = {
        QStringLiteral("[T38C7  |F7  |G7  |C7  Z"),
        QStringLiteral("[T58C7    |F7    |G7    |C7    Z"),
        QStringLiteral("[T78C7      |F7      |G7      |C7      Z"),
        QStringLiteral("[T44C7   |C   F |G   |A   ]"),
        QStringLiteral("[T54C D    Z"),
        QStringLiteral("[T44C7(b9,#11) F |Bb7   |r   |   |Eb7(b9,#11)   Z"),
    };
    return all;
}

}  // namespace

QStringList grammarCharts() {
    QStringList charts;
    QSet<QString> seen;
    const auto add = [&](const QString& chart) {
        if (!seen.contains(chart)) {
            seen.insert(chart);
            charts.append(chart);
        }
    };
    for (const QString& context : contexts()) {
        for (const Item& item : items()) {
            add(QString(context)
                    .replace(QStringLiteral("%1"), barOf(item, 4))
                    .replace(QStringLiteral("%3"), barOf(item, 3)));
        }
    }
    for (const QString& chart : refusedCharts()) {
        add(chart);
    }
    return charts;
}

}  // namespace chart_transcript
