/*
 * Turns the tab-separated voicing tables into lists of note numbers, with each base voicing
 * repeated in several octaves. Rows are gathered by key, each text is parsed once into numbers,
 * and the octave copies are made by adding to those numbers. A second path makes the same copies
 * on the text itself, for callers that hold tables as strings; the two paths keep the same order,
 * so a change to one needs the same change in the other.
 */
#include "engine/voicings.h"

#include "engine/voicing_texts.h"

#include <span>

namespace engine {

namespace {

constexpr const char* kNoteNames[12] = {"CC", "Db", "DD", "Eb", "EE", "FF",
                                        "F#", "GG", "Ab", "AA", "Bb", "BB"};

// A QString over part of the compiled table text: no copy, and a change detaches.
QString shared(QStringView text) {
    // The characters must outlive every string made here, so pass only the compiled text, not a
    // temporary buffer.
    return QString::fromRawData(text.data(), text.size());
}

// Base table rows: "key<TAB>provenance<TAB>voicing", in table order. The keys and
// voicings share the compiled text: the tables are read at every start.
QHash<QString, QStringList> readBaseTable(const QString& name) {
    QHash<QString, QStringList> table;
    const QStringView text(voicing_texts::tableText(name));
    for (QStringView line : text.tokenize(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype keyEnd = line.indexOf(u'\t');
        // A row without a second tab has no voicing and is skipped below.
        const qsizetype provenanceEnd = keyEnd < 0 ? -1 : line.indexOf(u'\t', keyEnd + 1);
        if (provenanceEnd < 0)
            continue;
        const qsizetype voicingEnd = line.indexOf(u'\t', provenanceEnd + 1);
        // A fourth column is cut off: with tabs at 3 and 7 the voicing is 7 - 3 - 1 = 3
        // characters. Without one, left(-1) keeps the whole rest.
        const QStringView voicing = line.sliced(provenanceEnd + 1)
                                        .left(voicingEnd < 0 ? -1 : voicingEnd - provenanceEnd - 1);
        // Rows that repeat a key add to its list, in file order.
        table[shared(line.left(keyEnd))].append(shared(voicing));
    }
    return table;
}

QString replaceDigits(QString text, std::initializer_list<std::pair<char, char>> steps) {
    // Each step works on the result of the one before, so the order matters. Going up, the highest
    // digit goes first: "EE3-CC4" becomes "EE4-CC5", while 3 to 4 before 4 to 5 would give
    // "EE5-CC5". Going down, the lowest goes first.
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

// The octave steps of the spread, lowest first: piano two down to two up, guitar
// one down to two up. Only notes written in octaves 3 to 5 move, as the text
// spread (replacing those digits) moves them.
constexpr int kPianoSteps[] = {-2, -1, 0, 1, 2};
constexpr int kGuitarSteps[] = {-1, 0, 1, 2};

Voicing shifted(const Voicing& base, int step) {
    Voicing v = base;
    if (step == 0)
        return v;
    for (int i = 0; i < v.noteCount; ++i) {
        int& note = v.notes[static_cast<size_t>(i)];
        // The test is made note by note, so a note outside these octaves stays put while its
        // neighbours move. Moved notes end between 12 and 95, still one octave digit: 48 two steps
        // up is 72, "CC6".
        const int octave = note / 12;
        if (note >= 0 && octave >= 3 && octave <= 5)
            note += 12 * step;
    }
    return v;
}

// The spread table parsed straight into numbers: each base voicing is parsed
// once and shifted, in the order spread() writes its texts.
VoicingTable spreadParsed(const QHash<QString, QStringList>& table, bool piano) {
    VoicingTable out;
    const std::span<const int> steps =
        piano ? std::span<const int>(kPianoSteps) : std::span<const int>(kGuitarSteps);
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        QVector<Voicing> list;
        list.reserve(it.value().size() * qsizetype(steps.size()));
        for (const QString& text : it.value()) {
            const Voicing base = Voicings::parse(text);
            for (const int step : steps)
                list.append(shifted(base, step));
        }
        out.insert(it.key(), list);
    }
    return out;
}

}  // namespace

int Voicings::noteNumber(QStringView name) {
    if (name.size() != 3 || !name[2].isDigit())
        return -1;
    for (int i = 0; i < 12; ++i) {
        // Naturals double their letter to fill two characters; "Bb3" is 10 + 12 * 3 = 46.
        if (name.left(2) == QLatin1String(kNoteNames[i]))
            return i + 12 * name[2].digitValue();
    }
    return -1;
}

QString Voicing::text() const {
    QString out;
    out.reserve(noteCount * 4);
    for (int i = 0; i < noteCount; ++i) {
        const int note = notes[static_cast<size_t>(i)];
        if (i > 0)
            out += u'-';
        // From 120 on the octave would need a second digit.
        if (note < 0 || note >= 120) {
            out += QLatin1String("???");
            continue;
        }
        out += QLatin1String(kNoteNames[note % 12]);
        out += QChar(u'0' + note / 12);
    }
    return out;
}

Voicing Voicings::parse(const QString& text) {
    Voicing v;
    for (const QStringView part : QStringView(text).tokenize(u'-')) {
        // The array holds five notes; further ones are dropped. An unreadable name still takes a
        // place, as -1, so the others keep their positions.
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
    // Built on the first call and kept until the program ends, so the reference stays valid;
    // threads that call meanwhile wait for it. The other three tables work alike.
    static const VoicingTable table = spreadParsed(readBaseTable("piano"), true);
    return table;
}

const VoicingTable& Voicings::embellishedPianoVoicings() {
    static const VoicingTable table = spreadParsed(readBaseTable("embellishedPiano"), true);
    return table;
}

const VoicingTable& Voicings::guitarVoicings() {
    static const VoicingTable table = spreadParsed(readBaseTable("guitar"), false);
    return table;
}

const VoicingTable& Voicings::embellishedGuitarVoicings() {
    static const VoicingTable table = spreadParsed(readBaseTable("embellishedGuitar"), false);
    return table;
}

}  // namespace engine
