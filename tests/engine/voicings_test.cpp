/*
 * Tests the chord voicing tables in stages: the rows as written, their spread over the octaves,
 * and the parsed tables that come out of that spread. The tone rules are read at run time from the
 * qualities resource, so the shape test sets one data file against another, while its row counts
 * and quoted rows are literals that have to change along with the data. The later tests compare
 * two routes to the same result, by text and by number, and the compiled texts with the files in
 * the source tree. The tests share constants only and can run in any order.
 */
#include "engine/voicings.h"
#include "engine/voicing_texts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The sets hold pitch classes, 0 for C up to 11 for B. A row must contain all of required and
// nothing outside the allowed set; an empty anyOf demands nothing.
struct Spelling {
    QSet<int> required, allowed, embellishedAllowed, anyOf;
};

// A blank field gives an empty set. A word that is no number counts as 0, since toInt returns 0 on
// failure, and so would pass as the note C.
QSet<int> numbers(const QString& text) {
    QSet<int> out;
    for (const QString& n : text.split(' ', Qt::SkipEmptyParts))
        out.insert(n.toInt());
    return out;
}

QHash<QString, Spelling> spellings() {
    QHash<QString, Spelling> out;
    QFile file(":/engine/voicings/qualities.tsv");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Empty fields are kept, so a blank column does not shift the ones after it.
        QStringList f = line.split('\t');
        // A row may leave out its trailing columns; padding keeps the indexes up to f[4] in range
        // and turns the absent ones into empty sets.
        while (f.size() < 5)
            f.append(QString());
        // The embellished set is the plain one plus the extra tones of the fourth column, so it
        // can only be wider.
        Spelling s{numbers(f[1]), numbers(f[2]), numbers(f[2]) + numbers(f[3]), numbers(f[4])};
        out.insert(f[0], s);
    }
    return out;
}

// Compared as a set, so the order is free, but a quality added to or dropped from just one table
// fails the test.
const QStringList kKeys = {
    "+",       "-",   "-11",    "-6",    "-69",    "-7",     "-9",     "-^7",      "-^9",
    "-b6",     "-#5", "13",     "13#11", "13#9",   "13b9",   "13sus",  "2",        "5",
    "6",       "69",  "7",      "7#11",  "7#5",    "7#9",    "7#9#11", "7#9#5",    "7alt",
    "7b13sus", "7b9", "7b9#11", "7b9#9", "7b9b13", "7b9sus", "7sus",   "7susadd3", "9",
    "9#11",    "9#5", "9sus",   "^13",   "^7",     "^7#11",  "^7#5",   "^9",       "^9#11",
    "add9",    "h7",  "h9",     "maj",   "n",      "o",      "o7",     "sus"};

// The expected shape of one table; the counts are for the rows as written, before they are spread
// over octaves.
struct TableCase {
    const char* name;
    int total;
    int notes;
    int fourNoteRows;  // piano rows with one note fewer
    // Another key may have as many rows, but none may have more.
    const char* largestKey;
    int largestCount;
    bool embellished;
};

// In the piano table, for example, 11 of the 239 rows have four notes and the other 228 have five.
const TableCase kTables[] = {
    {"piano", 239, 5, 11, "7", 7, false},
    {"embellishedPiano", 312, 5, 7, "-7", 12, true},
    {"guitar", 185, 4, 0, "7alt", 8, false},
    {"embellishedGuitar", 217, 4, 0, "maj", 11, true},
};

TEST(Voicings, TablesHaveTheirShapeAndSpellTheirQualities) {
    const auto spelled = spellings();
    // Natural notes double their letter and each black key has a single spelling, so C#3 or C3
    // fails while Db3 and CC3 pass.
    const QRegularExpression noteForm("^(CC|Db|DD|Eb|EE|FF|F#|GG|Ab|AA|Bb|BB)[345]$");
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.name);
        const auto table = engine::Voicings::baseTable(t.name);
        EXPECT_EQ(QSet<QString>(table.keyBegin(), table.keyEnd()),
                  QSet<QString>(kKeys.begin(), kKeys.end()));
        int total = 0, shortRows = 0, largest = 0;
        for (auto it = table.begin(); it != table.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            EXPECT_GE(it.value().size(), 2);
            EXPECT_LE(it.value().size(), 12);
            largest = std::max(largest, static_cast<int>(it.value().size()));
            total += it.value().size();
            // A key without a row in the qualities file yields an empty Spelling, and its empty
            // allowed set then fails every voicing of that key.
            const Spelling& s = spelled[it.key()];
            int previousBottom = -1;
            for (const QString& v : it.value()) {
                SCOPED_TRACE(v.toStdString());
                const QStringList notes = v.split('-');
                // Only a table that declares short rows may have them; in a guitar table a
                // three-note row falls through to the size check and fails.
                if (notes.size() == t.notes - 1 && t.fourNoteRows > 0) {
                    ++shortRows;
                } else {
                    EXPECT_EQ(notes.size(), t.notes);
                }
                QSet<int> pcs;
                int last = -1;
                for (const QString& n : notes) {
                    EXPECT_TRUE(noteForm.match(n).hasMatch());
                    const int number = engine::Voicings::noteNumber(n);
                    EXPECT_GT(number, last) << "notes go up";
                    last = number;
                    // Octaves fall away here: CC3 is 36 and CC4 is 48, and both become 0.
                    pcs.insert(number % 12);
                }
                const int bottom = engine::Voicings::noteNumber(notes.first());
                // Equal bottoms are fine, as in the three piano rows for "7" that start on EE3.
                EXPECT_GE(bottom, previousBottom) << "listed from the lowest bottom note up";
                previousBottom = bottom;
                EXPECT_TRUE(pcs.contains(s.required)) << "misses a chord tone";
                EXPECT_TRUE((t.embellished ? s.embellishedAllowed : s.allowed).contains(pcs))
                    << "holds a tone outside the quality";
                if (!s.anyOf.isEmpty()) {
                    EXPECT_TRUE(pcs.intersects(s.anyOf));
                }
            }
        }
        EXPECT_EQ(total, t.total);
        EXPECT_EQ(shortRows, t.fourNoteRows);
        // Together with the next check this shows that the named key reaches the maximum.
        EXPECT_EQ(table[t.largestKey].size(), t.largestCount);
        EXPECT_EQ(largest, t.largestCount);
    }
}

TEST(Voicings, QuotedRowsAreVerbatim) {
    const auto piano = engine::Voicings::baseTable("piano");
    EXPECT_EQ(piano["7"],
              QStringList({"EE3-Bb3-CC4-EE4-GG4", "EE3-Bb3-CC4-EE4-Bb4", "EE3-Bb3-EE4-GG4-CC5",
                           "Bb3-EE4-GG4-Bb4-CC5", "Bb3-EE4-GG4-CC5-EE5", "CC4-GG4-Bb4-CC5-EE5",
                           "CC4-Bb4-CC5-EE5-GG5"}));
    EXPECT_EQ(piano["maj"],
              QStringList({"CC3-GG3-CC4-EE4", "CC3-GG3-CC4-EE4-GG4", "EE3-GG3-CC4-EE4-GG4",
                           "EE3-CC4-EE4-GG4-CC5", "GG3-CC4-EE4-GG4-CC5", "CC4-EE4-GG4-CC5-EE5"}));
    EXPECT_EQ(engine::Voicings::baseTable("embellishedPiano")["maj"],
              QStringList({"CC3-GG3-CC4-EE4-GG4", "CC3-GG3-CC4-EE4-AA4", "EE3-GG3-DD4-EE4-GG4",
                           "EE3-CC4-EE4-AA4-CC5", "GG3-DD4-EE4-GG4-CC5", "CC4-EE4-GG4-AA4-DD5"}));
    EXPECT_EQ(engine::Voicings::baseTable("guitar")["-7"],
              QStringList({"Eb3-Bb3-CC4-Eb4", "Eb3-Bb3-CC4-GG4", "GG3-CC4-Eb4-Bb4",
                           "Bb3-Eb4-GG4-CC5", "CC4-GG4-Bb4-Eb5"}));
    // The key "n" has the same rows in the plain and the embellished table of an instrument.
    const QStringList pianoN = {"EE3-GG3-CC4-EE4-GG4", "GG3-CC4-EE4-GG4-CC5",
                                "CC4-EE4-GG4-CC5-EE5"};
    const QStringList guitarN = {"EE3-GG3-CC4-EE4", "GG3-CC4-EE4-GG4", "CC4-EE4-GG4-CC5"};
    EXPECT_EQ(piano["n"], pianoN);
    EXPECT_EQ(engine::Voicings::baseTable("embellishedPiano")["n"], pianoN);
    EXPECT_EQ(engine::Voicings::baseTable("guitar")["n"], guitarN);
    EXPECT_EQ(engine::Voicings::baseTable("embellishedGuitar")["n"], guitarN);
}

TEST(Voicings, OctaveSpreading) {
    // The piano spread runs from two octaves below the written row to two above, five rows in
    // rising order.
    const auto piano =
        engine::Voicings::extrapolatePianoVoicingsToAllOctaves({{"maj", {"CC3-GG3-CC4-EE4"}}});
    EXPECT_EQ(piano["maj"], QStringList({"CC1-GG1-CC2-EE2", "CC2-GG2-CC3-EE3", "CC3-GG3-CC4-EE4",
                                         "CC4-GG4-CC5-EE5", "CC5-GG5-CC6-EE6"}));
    // The guitar spread goes one octave down and two up, so each written row becomes four.
    const auto guitar =
        engine::Voicings::extrapolateGuitarVoicingsToAllOctaves({{"-7", {"Bb3-Eb4-GG4-CC5"}}});
    EXPECT_EQ(guitar["-7"], QStringList({"Bb2-Eb3-GG3-CC4", "Bb3-Eb4-GG4-CC5", "Bb4-Eb5-GG5-CC6",
                                         "Bb5-Eb6-GG6-CC7"}));
    // The seven written rows for "7" times five octaves make 35; the five guitar rows for "-7"
    // times four make 20.
    EXPECT_EQ(engine::Voicings::pianoVoicings()["7"].size(), 35);
    EXPECT_EQ(engine::Voicings::guitarVoicings()["-7"].size(), 20);
    const engine::Voicing v = engine::Voicings::pianoVoicings()["maj"][2];  // as written
    EXPECT_EQ(v.text(), "CC3-GG3-CC4-EE4");
    EXPECT_EQ(v.noteCount, 4);
    // CC3 is 36, and EE4 lies an octave and four semitones higher: 36 + 12 + 4 = 52.
    EXPECT_EQ(v.bottom(), 36);
    EXPECT_EQ(v.top(), 52);
    EXPECT_FALSE(engine::Voicings::pianoVoicings().contains("7b5"));
}

}  // namespace

// The tables the generator reads are spread by number; they must hold exactly what
// spreading the texts and parsing them gives.
TEST(Voicings, ParsedTablesEqualTheSpreadTexts) {
    struct Case {
        const char* name;
        const engine::VoicingTable& table;
        bool piano;
    };
    const Case cases[] = {
        {"piano", engine::Voicings::pianoVoicings(), true},
        {"embellishedPiano", engine::Voicings::embellishedPianoVoicings(), true},
        {"guitar", engine::Voicings::guitarVoicings(), false},
        {"embellishedGuitar", engine::Voicings::embellishedGuitarVoicings(), false}};
    for (const Case& c : cases) {
        const auto base = engine::Voicings::baseTable(c.name);
        const auto texts = c.piano ? engine::Voicings::extrapolatePianoVoicingsToAllOctaves(base)
                                   : engine::Voicings::extrapolateGuitarVoicingsToAllOctaves(base);
        // Equal sizes matter because the loop walks the keys of the texts only; an extra key in
        // the parsed table would otherwise go unnoticed.
        ASSERT_EQ(c.table.size(), texts.size()) << c.name;
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            const QVector<engine::Voicing>& parsed = c.table[it.key()];
            // Stops the test on a differing row count, before the loop uses the parsed table's
            // index on the texts.
            ASSERT_EQ(parsed.size(), it.value().size()) << c.name << " " << it.key().toStdString();
            for (qsizetype i = 0; i < parsed.size(); ++i) {
                // Parsing the spread text gives the numbers independently, so a row with the right
                // name but wrong notes still fails.
                const engine::Voicing expected = engine::Voicings::parse(it.value()[i]);
                EXPECT_EQ(parsed[i].text(), it.value()[i]);
                EXPECT_EQ(parsed[i].notes, expected.notes) << it.value()[i].toStdString();
                EXPECT_EQ(parsed[i].noteCount, expected.noteCount);
            }
        }
    }
}

// The voicing tables are compiled in from their files: each text is its file whole.
TEST(Voicings, CompiledTextsAreTheFiles) {
    for (const char* name : {"piano", "embellishedPiano", "guitar", "embellishedGuitar"}) {
        // Reads from the source tree, not from the build, and without text mode, so line endings
        // are compared as they stand.
        QFile file(QStringLiteral(ZORVI_SOURCE_DIR "/src/engine/data/voicings/%1.tsv").arg(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString text = QString::fromUtf8(file.readAll());
        // Without this, an empty file and an empty compiled text would agree and pass.
        EXPECT_FALSE(text.isEmpty()) << name;
        EXPECT_EQ(QStringView(engine::voicing_texts::tableText(QString::fromLatin1(name))), text)
            << name;
        EXPECT_FALSE(engine::Voicings::baseTable(name).isEmpty()) << name;
    }
    // The qualities file is not among the compiled voicing texts, and an unknown name gives an
    // empty result instead of a failure.
    EXPECT_TRUE(engine::voicing_texts::tableText(u"qualities").empty());
    EXPECT_TRUE(engine::Voicings::baseTable("noSuchTable").isEmpty());
}
