#include "chords/chord_diagram.h"

#include <QMap>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/platform_text.h"

namespace chords {

namespace {

// Every split a table text gets, in one place: a missing part reads as empty.
QString partBefore(const QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

}  // namespace

GuitarChord GuitarChord::ukuleleChord() {
    GuitarChord record;
    record.chordCode = kBlankUkuleleCode;
    record.isUkulele = true;
    return record;
}

DiagramChoice DiagramChoice::parse(const QString& choice) {
    const qsizetype at = choice.indexOf(QLatin1Char('='));
    if (at < 0) {
        return {choice, QStringLiteral("")};
    }
    // A code holds no "="; anything after a second one is not part of it.
    return {choice.left(at), partBefore(choice.mid(at + 1), QLatin1Char('='))};
}

int defaultFingeringIndex(const QStringList& choices) {
    int taken = -1;
    qint64 best = 100;
    for (int i = 0; i < choices.size(); ++i) {
        const qint64 value = model::integerValue(DiagramChoice::parse(choices[i]).position);
        const qint64 magnitude = value < 0 ? -value : value;
        if (magnitude == best && best >= 1) {
            taken = i;
        } else if (magnitude < best) {
            taken = i;
            best = magnitude;
        }
    }
    return taken;
}

int fingeringIndex(const QStringList& choices, std::optional<qint64> stored) {
    if (stored && static_cast<quint64>(*stored) < static_cast<quint64>(choices.size())) {
        return static_cast<int>(*stored);
    }
    return defaultFingeringIndex(choices);
}

void applyFingering(GuitarChord& record, const QString& choice) {
    const DiagramChoice parts = DiagramChoice::parse(choice);
    // "%i" of the whole number: a 32-bit value, as the position was always written.
    record.position = QString::number(static_cast<qint32>(model::integerValue(parts.position)));
    record.chordCode = parts.code;
}

QStringList sortPianoChoices(const QStringList& codes) {
    // The keys of a code as numbers (a "/" bass suffix counts by its leading digits),
    // compared from the top key down, so "9" sorts before "10".
    const auto keysOf = [](const QString& code) {
        std::vector<qint64> keys;
        for (const QString& part : code.split(QLatin1Char('-')))
            keys.push_back(model::integerValue(part));
        std::reverse(keys.begin(), keys.end());
        return keys;
    };
    QStringList distinct;
    for (const QString& code : codes) {
        if (!distinct.contains(code)) {
            distinct.append(code);
        }
    }
    std::vector<std::pair<std::vector<qint64>, QString>> keyed;
    keyed.reserve(distinct.size());
    for (const QString& code : distinct) {
        keyed.emplace_back(keysOf(code), code);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(static_cast<qsizetype>(keyed.size()));
    for (const auto& entry : keyed) {
        sorted.append(entry.second);
    }
    return sorted;
}

int pianoChoiceIndex(qsizetype count, std::optional<qint64> stored) {
    if (stored && static_cast<quint64>(*stored) < static_cast<quint64>(count)) {
        return static_cast<int>(*stored);
    }
    return static_cast<int>(count / 2);
}

QString nameOfNoteInPosition(int position) {
    int p = position;
    if (p > 26) {
        p -= 14;
    }
    if (p < 14) {
        p += 14;
    }
    static const QMap<int, QString> names = {
        {14, QStringLiteral("C")},  {15, QStringLiteral("Db")}, {16, QStringLiteral("D")},
        {17, QStringLiteral("Eb")}, {18, QStringLiteral("E")},  {20, QStringLiteral("F")},
        {21, QStringLiteral("F#")}, {22, QStringLiteral("G")},  {23, QStringLiteral("Ab")},
        {24, QStringLiteral("A")},  {25, QStringLiteral("Bb")}, {26, QStringLiteral("B")},
    };
    return names.value(p);
}

QString expandPianoForm(const QString& start, const QString& form) {
    // Forms come from a resource table; a step beyond any keyboard is cut off so a
    // broken entry cannot make the loop run away.
    constexpr qint64 kMaxStep = 128;
    QString code = start;
    qint64 current = model::integerValue(start);
    for (const QString& stepText : form.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        const qint64 step = std::clamp<qint64>(model::integerValue(stepText), 0, kMaxStep);
        for (qint64 k = 0; k < step; ++k) {
            const bool eOrB = current == 4 || current == 12 || current == 18 || current == 26 ||
                              current == 32 || current == 40 || current == 46;
            current += eOrB ? 2 : 1;
        }
        code += QLatin1Char('-') + QString::number(current);
    }
    return code;
}

}  // namespace chords
