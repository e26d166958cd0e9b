#include "engine/voicings.h"

#include <QFile>
#include <QTextStream>

namespace engine {

namespace {

constexpr const char* kNoteNames[12] = {"CC", "Db", "DD", "Eb", "EE", "FF",
                                        "F#", "GG", "Ab", "AA", "Bb", "BB"};

// Base table rows: "key<TAB>provenance<TAB>voicing", in table order.
QHash<QString, QStringList> readBaseTable(const QString& name) {
    QHash<QString, QStringList> table;
    QFile file(QStringLiteral(":/engine/voicings/%1.tsv").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3)
            continue;
        table[fields[0]].append(fields[2]);
    }
    return table;
}

QString replaceDigits(QString text, std::initializer_list<std::pair<char, char>> steps) {
    for (const auto& [from, to] : steps)
        text.replace(QLatin1Char(from), QLatin1Char(to));
    return text;
}

QHash<QString, QStringList> spread(const QHash<QString, QStringList>& table, bool piano) {
    QHash<QString, QStringList> out;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        QStringList spreadList;
        for (const QString& v : it.value()) {
            if (piano)
                spreadList.append(replaceDigits(v, {{'3', '1'}, {'4', '2'}, {'5', '3'}}));
            spreadList.append(replaceDigits(v, {{'3', '2'}, {'4', '3'}, {'5', '4'}}));
            spreadList.append(v);
            spreadList.append(replaceDigits(v, {{'5', '6'}, {'4', '5'}, {'3', '4'}}));
            spreadList.append(replaceDigits(v, {{'5', '7'}, {'4', '6'}, {'3', '5'}}));
        }
        out.insert(it.key(), spreadList);
    }
    return out;
}

VoicingTable parsed(const QHash<QString, QStringList>& table) {
    VoicingTable out;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        QVector<Voicing> list;
        list.reserve(it.value().size());
        for (const QString& text : it.value())
            list.append(Voicings::parse(text));
        out.insert(it.key(), list);
    }
    return out;
}

}  // namespace

int Voicings::noteNumber(QStringView name) {
    if (name.size() != 3 || !name[2].isDigit())
        return -1;
    for (int i = 0; i < 12; ++i) {
        if (name.left(2) == QLatin1String(kNoteNames[i]))
            return i + 12 * name[2].digitValue();
    }
    return -1;
}

Voicing Voicings::parse(const QString& text) {
    Voicing v;
    v.text = text;
    for (const QStringView part : QStringView(text).split(QLatin1Char('-'))) {
        if (v.noteCount >= 5)
            break;
        v.notes[static_cast<size_t>(v.noteCount++)] = noteNumber(part);
    }
    return v;
}

QHash<QString, QStringList> Voicings::baseTable(const QString& name) {
    return readBaseTable(name);
}

QHash<QString, QStringList> Voicings::extrapolatePianoVoicingsToAllOctaves(
    const QHash<QString, QStringList>& table) {
    return spread(table, true);
}

QHash<QString, QStringList> Voicings::extrapolateGuitarVoicingsToAllOctaves(
    const QHash<QString, QStringList>& table) {
    return spread(table, false);
}

const VoicingTable& Voicings::pianoVoicings() {
    static const VoicingTable table =
        parsed(extrapolatePianoVoicingsToAllOctaves(readBaseTable("piano")));
    return table;
}

const VoicingTable& Voicings::embellishedPianoVoicings() {
    static const VoicingTable table =
        parsed(extrapolatePianoVoicingsToAllOctaves(readBaseTable("embellishedPiano")));
    return table;
}

const VoicingTable& Voicings::guitarVoicings() {
    static const VoicingTable table =
        parsed(extrapolateGuitarVoicingsToAllOctaves(readBaseTable("guitar")));
    return table;
}

const VoicingTable& Voicings::embellishedGuitarVoicings() {
    static const VoicingTable table =
        parsed(extrapolateGuitarVoicingsToAllOctaves(readBaseTable("embellishedGuitar")));
    return table;
}

}  // namespace engine
