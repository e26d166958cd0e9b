/*
 * Converts between key names, note names and numbers, and uses them to move a whole chart to
 * another key. transposeChordProgression finds the target key once, then walks the chart's tokens
 * and hands roots and basses to respelledNote, which turns a note into a degree above the source
 * tonic and reads the new name from the target key's row. The rows sit in a table built on first
 * use and unchanged afterwards, so references to them stay valid.
 */
#include "model/keys.h"

#include "model/chart_lexer.h"

#include "model/detail/interned_text.h"
#include "model/song.h"

#include <QHash>

#include <optional>

namespace model {
namespace {

struct KeyName {
    const char16_t* name;
    int value;
};

// Several names may read as one value, as "F#" and "Gb" both give 6, while the arrays below write
// a single name per value. A name sent through its value can therefore come back respelled.
constexpr KeyName kKeysRead[] = {
    {u"C", 0},   {u"Db", 1}, {u"D", 2},   {u"Eb", 3},  {u"E", 4},    {u"F", 5},   {u"F#", 6},
    {u"Gb", 6},  {u"G", 7},  {u"Ab", 8},  {u"A", 9},   {u"Bb", 10},  {u"B", 11},  {u"A-", 0},
    {u"Bb-", 1}, {u"B-", 2}, {u"C-", 3},  {u"C#-", 4}, {u"D-", 5},   {u"D#-", 6}, {u"Eb-", 6},
    {u"E-", 7},  {u"F-", 8}, {u"F#-", 9}, {u"G-", 10}, {u"G#-", 11},
};

constexpr const char16_t* kMajorNames[] = {u"C", u"Db", u"D", u"Eb", u"E", u"F",  u"Gb",
                                           u"G", u"Ab", u"A", u"Bb", u"B", u"123"};
constexpr const char16_t* kMinorNames[] = {u"A-", u"Bb-", u"B-",  u"C-", u"C#-", u"D-", u"Eb-",
                                           u"E-", u"F-",  u"F#-", u"G-", u"G#-", u"123"};

constexpr KeyName kNotes[] = {
    {u"C", 0},  {u"B#", 0}, {u"Db", 1},  {u"C#", 1},  {u"D", 2},  {u"Eb", 3},  {u"D#", 3},
    {u"E", 4},  {u"Fb", 4}, {u"F", 5},   {u"F#", 6},  {u"Gb", 6}, {u"G", 7},   {u"Ab", 8},
    {u"G#", 8}, {u"A", 9},  {u"Bb", 10}, {u"A#", 10}, {u"B", 11}, {u"Cb", 11},
};

// The spelling table, transcribed row by row: root rows, then the bass-note rows that
// differ from their root rows. The remaining bass-note rows equal their root rows.
constexpr const char* kRootRows[] = {
    "C:C Db D Eb E F F# G Ab A Bb B",   "Db:Db D Eb E F Gb G Ab A Bb Cb C",
    "D:D Eb E F F# G G# A Bb B C C#",   "Eb:Eb E F Gb G Ab A Bb B C Db D",
    "E:E F F# G G# A A# B C C# D D#",   "F:F Gb G Ab A Bb B C Db D Eb E",
    "Gb:Gb G Ab A Bb Cb C Db D Eb E F", "G:G Ab A Bb B C C# D Eb E F F#",
    "Ab:Ab A Bb B C Db D Eb E F Gb G",  "A:A Bb B C C# D D# E F F# G G#",
    "Bb:Bb B C Db D Eb E F Gb G Ab A",  "B:B C C# D D# E F F# G G# A A#",
    "A-:A Bb B C C# D D# E F F# G G#",  "Bb-:Bb B C Db D Eb E F Gb G Ab A",
    "B-:B C C# D D# E F F# G G# A A#",  "C-:C Db D Eb E F F# G Ab A Bb B",
    "C#-:C# D D# E F F# G G# A A# B C", "D-:D Eb E F F# G G# A Bb B C C#",
    "Eb-:Eb E F Gb G Ab A Bb B C Db D", "E-:E F F# G G# A A# B C C# D D#",
    "F-:F Gb G Ab A Bb B C Db D Eb E",  "F#-:F# G G# A A# B C C# D D# E F",
    "G-:G Ab A Bb B C C# D Eb E F F#",  "G#-:G# A A# B C C# D D# E F F# G",
};
// These replace whole rows already copied from the root rows. In C, degree 8 is "Ab" as a root but
// "G#" as a bass.
constexpr const char* kDifferingBassRows[] = {
    "Ci:C C# D D# E F F# G G# A Bb B", "Di:D D# E F F# G G# A A# B C C#",
    "Fi:F F# G Ab A Bb B C C# D Eb E", "Gi:G G# A Bb B C C# D D# E F F#",
    "Ai:A A# B C C# D D# E F F# G G#", "Bbi:Bb B C Db D Eb E F F# G Ab A",
};

// Row entries share the note names' literal texts.
QStringList notesOf(const QString& row) {
    QStringList notes;
    for (const QString& note : row.split(u' ')) {
        notes.append(detail::internedNote(note));
    }
    return notes;
}

struct Table {
    QHash<QString, QStringList> rows;
    QStringList names;

    // Expects a name, a colon and twelve notes parted by single blanks. A row added under a known
    // name replaces the old one, and the name stays listed once.
    void add(const char* line) {
        const QString text = QString::fromLatin1(line);
        const qsizetype colon = text.indexOf(u':');
        const QString name = text.left(colon);
        rows.insert(name, notesOf(text.mid(colon + 1)));
        if (!names.contains(name)) {
            names.append(name);
        }
    }
};

// Built once; a function-local static is safe when two threads reach it together.
const Table& table() {
    static const Table built = [] {
        Table t;
        for (const char* row : kRootRows) {
            t.add(row);
        }
        // Each key first gets a bass row equal to its root row, "C" giving "Ci". The differing
        // rows must come after this loop, or these copies would overwrite them and list their
        // names twice.
        for (const char* row : kRootRows) {
            const QString text = QString::fromLatin1(row);
            const qsizetype colon = text.indexOf(u':');
            t.rows.insert(text.left(colon) + u'i', notesOf(text.mid(colon + 1)));
            t.names.append(text.left(colon) + u'i');
        }
        for (const char* row : kDifferingBassRows) {
            t.add(row);
        }
        return t;
    }();
    return built;
}

int valueIn(const KeyName* begin, const KeyName* end, const QString& text) {
    for (const KeyName* k = begin; k != end; ++k) {
        if (text == QStringView(k->name)) {
            return k->value;
        }
    }
    return 0;
}

int reduced(int value) {
    // In C++ the remainder keeps the sign of a negative value: -3 % 12 is -3, which becomes 9.
    value %= 12;
    return value < 0 ? value + 12 : value;
}

}  // namespace

int integerValueOfKeySignature(const QString& keyName) {
    return valueIn(std::begin(kKeysRead), std::end(kKeysRead), keyName);
}

QString nameOfKeySignatureValue(int value, bool isMinor) {
    // 12 is tested before reducing, which would turn it into 0 and name "C" instead of "123".
    // Other values wrap, so -1 gives index 11.
    const int index = value == 12 ? 12 : reduced(value);
    return QString::fromUtf16(isMinor ? kMinorNames[index] : kMajorNames[index]);
}

bool isMinorKey(const QString& keyName) {
    return keyName.endsWith(u'-');
}

int pitchValueOfNoteName(const QString& note) {
    return valueIn(std::begin(kNotes), std::end(kNotes), note);
}

int integerValueOfNoteName(const QString& note, const QString& keyName) {
    const int pitch = pitchValueOfNoteName(note);
    if (!isMinorKey(keyName)) {
        return pitch;
    }
    // Adding 3 counts from A, to match key values taken from the relative major: in "E-" the note
    // "E" is 4 + 3 = 7, the key's value is also 7, and the degree comes out as 0.
    return pitch + 3 > 11 ? pitch + 3 - 12 : pitch + 3;
}

const QStringList& transpositionRow(const QString& rowName) {
    static const QStringList kNone;
    const auto& rows = table().rows;
    const auto it = rows.constFind(rowName);
    return it == rows.constEnd() ? kNone : *it;
}

QStringList transpositionRowNames() {
    return table().names;
}

QString targetKeyName(const QString& keyName, int semitones) {
    int target = integerValueOfKeySignature(keyName) + semitones;
    // A sum of 12 becomes 0 here, so the result is never "123". Even 0 semitones can rename a key:
    // "F#" has value 6, which is written "Gb".
    while (target > 11) {
        target -= 12;
    }
    return nameOfKeySignatureValue(reduced(target), isMinorKey(keyName));
}

QString respelledNote(const QString& note, const QString& sourceKey, const QString& targetKey,
                      bool isBass) {
    // For "C" moved from "Eb" to "F", 0 - 3 = -3 reduces to degree 9, and the row of "F" has "D"
    // there.
    const int degree =
        reduced(integerValueOfNoteName(note, sourceKey) - integerValueOfKeySignature(sourceKey));
    const QStringList& row = transpositionRow(isBass ? targetKey + u'i' : targetKey);
    // A target without a row, such as "F#", leaves the note unchanged; the names targetKeyName
    // gives all have one.
    return row.size() == 12 ? row.at(degree) : note;
}

QString transposeChordProgression(const QString& chart, const QString& sourceKey, int semitones) {
    const QString target = targetKeyName(sourceKey, semitones);
    const qsizetype n = chart.size();
    QString out;
    out.reserve(n + n / 4);
    ChartLexer lexer(chart);
    while (!lexer.atEnd()) {
        const ChartToken token = lexer.next();
        switch (token.kind) {
            case ChartTokenKind::RehearsalMark:
            case ChartTokenKind::StaffText:
                // Their letters and texts are no roots.
                out.append(lexer.text(token.span));
                break;
            case ChartTokenKind::Chord: {
                const QString root = lexer.text(token.root).toString();
                // "W" is no note name, so a lookup would take it for pitch 0 and replace it with a
                // real root.
                out.append(root == u"W" ? root : respelledNote(root, sourceKey, target, false));
                out.append(QStringView(chart).mid(token.root.end(),
                                                  token.afterQuality - token.root.end()));
                if (token.slash) {
                    out.append(u'/');
                    if (token.bass.present()) {
                        out.append(respelledNote(lexer.text(token.bass).toString(), sourceKey,
                                                 target, true));
                    }
                } else if (token.afterQuality < n &&
                           ChartLexer::kindOf(chart.at(token.afterQuality)) !=
                               ChartTokenKind::StaffText) {
                    // The character that ended the quality is kept as it is, even a letter.
                    out.append(chart.at(token.afterQuality));
                    // Reading resumes behind the copied character, so it cannot be taken for a
                    // root. One that opens a staff text is not copied here, as the lexer must see
                    // it to keep that text whole.
                    lexer.seek(token.afterQuality + 1);
                }
                break;
            }
            default:
                // One character at a time: the characters after "T" or "N" may be roots.
                out.append(chart.at(token.span.offset));
                lexer.seek(token.span.offset + 1);
                break;
        }
    }
    return out;
}

std::optional<int> fifthsForKeySignature(const QString& keyName) {
    static const QHash<QString, int> fifths = [] {
        const char* const majors[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                      "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
        const char* const minors[] = {"Ab-", "Eb-", "Bb-", "F-",  "C-",  "G-",  "D-", "A-",
                                      "E-",  "B-",  "F#-", "C#-", "G#-", "D#-", "A#-"};
        QHash<QString, int> table;
        for (int i = 0; i < 15; ++i) {
            // A name's place gives its signature: "C" and "A-" at index 7 give 0, "Bb" at 5 gives
            // -2 and "F#-" at 10 gives 3. Both lists must keep this order, with relative keys at
            // the same index.
            table.insert(QString::fromLatin1(majors[i]), i - 7);
            table.insert(QString::fromLatin1(minors[i]), i - 7);
        }
        return table;
    }();
    const auto found = fifths.constFind(keyName);
    if (found == fifths.cend()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace model
