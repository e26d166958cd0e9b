// The even-feel jazz tables (Bossa Nova, Afro 12/8, the even ballads, Long
// Notes, Blue Note, Even 8ths, Even 8ths Open, Even 16ths): how many
// alternatives each key holds, the velocities, grids, registers and drums each
// part may use, and the time-keeping figure of every groove.
#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "styles/style_catalog.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// One sounded note of a pattern, with times in ticks counted from the pattern's start. parse()
// stores only notes whose note-on has a velocity above 0 and whose note-off was found, so a
// finished note has a real end and a velocity of 1 or more.
struct Note {
    int start = 0;
    int end = 0;
    int pitch = 0;
    int velocity = 0;
};

// The decoded form of one table text, on which the rule checks work. The notes stand in the order
// of their note-offs, not of their starts, so code that needs onset order must sort them or
// collect them in a set, as onsetsOf() does.
struct Pattern {
    std::vector<Note> notes;
    int length = 0;
};

// Voices m1..m5 read as 60..64, q1..q5 as 70..74, bass Rxx as xx.
Pattern parse(QString text) {
    // The texts are hex bytes with placeholders where a pitch depends on the chord. Both kinds
    // must become plain hex before the text is turned into bytes. A bass placeholder only loses
    // its letter: R18 becomes 18, which is pitch 24.
    static const QRegularExpression bassNote("R([0-9A-F]{2})");
    static const QRegularExpression voice("([mq])([1-5])");
    text.replace(bassNote, "\\1");
    QRegularExpressionMatch m;
    // Each turn rewrites the first placeholder left and searches again from the start, because a
    // replacement shifts nothing that is then reused. The loop ends because the hex digits put in
    // contain no m or q and so cannot match again.
    while ((m = voice.match(text)).hasMatch()) {
        const int base = m.captured(1) == "m" ? 60 : 70;
        // The voice numbers start at 1, hence the minus one: m3 gives 60 + 3 - 1 = 62, written as
        // 3E, and q5 gives 74, written as 4A. The two groups stay apart, so a voice is never read
        // as 65 to 69.
        const int value = base + m.captured(2).toInt() - 1;
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
    }
    Pattern out;
    const auto events = engine::readMidiEvents(engine::dataBytesFromString(text));
    // A text that cannot be read gives a pattern with no notes and length 0. The groove test
    // notices it by comparing the length with barTicks(), which is above 0 for every groove key.
    if (!events.ok())
        return out;
    out.length = static_cast<int>(events->lengthTicks);
    // Notes still sounding, by pitch, oldest first. A pitch may be struck again before its earlier
    // note has ended, so one slot per pitch would not do.
    std::map<int, std::vector<Note>> open;
    for (const auto& e : events->events) {
        // Meta events carry no note, so they are passed over before the status and data bytes are
        // looked at.
        if (e.status == 0xFF)
            continue;
        // The casts to quint8 keep a data byte from being read as a negative char. A note-on with
        // velocity 0 opens nothing and goes on to the note-off test below.
        if ((e.status & 0xF0) == 0x90 && static_cast<quint8>(e.data[1]) > 0) {
            open[e.note()].push_back(
                {static_cast<int>(e.tick), -1, e.note(), static_cast<quint8>(e.data[1])});
        } else if (e.isNoteOff() && !open[e.note()].empty()) {
            // The oldest open note of the pitch is closed first. With note-ons at 0 and 240 and
            // note-offs at 240 and 480, the notes become 0 to 240 and 240 to 480, even if the
            // second note-on comes before the first note-off. A note that is never closed stays in
            // the map and is dropped.
            Note n = open[e.note()].front();
            open[e.note()].erase(open[e.note()].begin());
            n.end = static_cast<int>(e.tick);
            out.notes.push_back(n);
        }
    }
    return out;
}

using Tables = QHash<QString, QHash<QString, QStringList>>;  // table -> key -> texts

// Gathers the rows of a style class by table and key. Rows are appended as the catalogue lists
// them, so a list's order is the catalogue's order; the tests that take first() or look at a
// pattern's index depend on that.
Tables tablesOf(const QString& className) {
    Tables t;
    for (const auto& row : styles::patternRows(className))
        t[row.table][row.key].append(row.text);
    return t;
}

// "0 1, 0n 1, 1 1" -> {"0": 1, "0n": 1, "1": 1}
QHash<QString, int> inventory(const QString& text) {
    // Each item must be a key, one space and a number, and items must be parted by a comma and one
    // space, or f[1] does not exist or the key comes out wrong. A key written twice keeps only its
    // last number.
    QHash<QString, int> out;
    for (const QString& item : text.split(", ")) {
        const QStringList f = item.split(' ');
        out.insert(f[0], f[1].toInt());
    }
    return out;
}

// The expected size of one table. The counts list the keys in free order, since inventory() puts
// them in a hash and the test looks each one up.
struct InventoryCase {
    const char* style;
    const char* table;
    const char* counts;
};

// Neighbouring string literals join into one text, so a piece that is followed by another must end
// with a comma and a space; otherwise two items run together. When a pattern is added to or taken
// from a table, its number here has to change too.
const InventoryCase kInventories[] = {
    {"JazzBossaNova", "rhythms",
     "0 1, 0n 1, 1 1, 151 1, 151n 1, 152 2, 152n 1, 1n 1, 2 6, 2n 1, 3 4, 3n 1, 4 10, 4n 1"},
    {"JazzBossaNova", "lines",
     "0 1, 151n 1, 151root 1, 151root#5 1, 151root5 1, 151rootb5 1, 152n 1, 152root 1, "
     "152root#5 1, 152root5 1, 152rootb5 1, 1n 1, 1root 1, 1root#5 1, 1root5 1, 1rootb5 1, "
     "2n 1, 2root 2, 2root#5 2, 2root5 2, 2rootb5 2, 3n 1, 3root 1, 3root#5 1, 3root5 1, "
     "3rootb5 1, 4n 1, 4root 1, 4root#5 3, 4root5 3, 4rootb5 3"},
    {"JazzBossaNova", "grooves",
     "24first 1, 24last 1, 24middleA 1, 24middleB 1, 34first 1, 34last 2, 34middleA 1, "
     "34middleB 1, 44first 1, 44last 2, 44middleA 2, 44middleB 2, 38first 1, 38last 2, "
     "38middleA 1, 38middleB 1, 58first 1, 58last 2, 58middleA 1, 58middleB 1, 78first 1, "
     "78last 2, 78middleA 2, 78middleB 2"},
    {"JazzBalladEven", "rhythms",
     "0 1, 0n 1, 1 5, 151 5, 151n 1, 152 5, 152n 1, 1n 1, 2 5, 2n 1, 3 4, 3n 1, 4 7, 4n 1"},
    {"JazzBalladMelodic", "rhythms",
     "0 1, 0n 1, 1 4, 151 6, 151n 1, 152 6, 152n 1, 1n 1, 2 13, 2n 1, 3 25, 3n 1, 4 27, 4n 1"},
    {"JazzBalladEven", "lines",
     "0 1, 151n 1, 151root 1, 151root#5 1, 151root5 1, 151rootb5 1, 152n 1, 152root 1, "
     "152root#5 1, 152root5 1, 152rootb5 1, 1n 1, 1root 1, 1root#5 1, 1root5 1, 1rootb5 1, "
     "2n 1, 2root 2, 2root#5 2, 2root5 3, 2rootb5 2, 3n 1, 3root 3, 3root#5 3, 3root5 3, "
     "3rootb5 3, 4n 1, 4root 4, 4root#5 5, 4root5 5, 4rootb5 5"},
    {"JazzBalladEven", "grooves",
     "24first 1, 24middle 5, 24last 1, 34first 1, 34middle 8, 34last 1, 44first 1, "
     "44middle 11, 44last 1, 38first 1, 38middle 4, 38last 1, 58first 1, 58middle 4, "
     "58last 1, 78first 1, 78middle 7, 78last 1"},
    {"JazzLongNotes", "rhythms",
     "0 1, 0n 1, 1 1, 151 1, 151n 1, 152 1, 152n 1, 1n 1, 2 1, 2n 1, 3 1, 3n 1, 4 1, 4n 1"},
    {"JazzLongNotes", "lines",
     "0 1, 151n 1, 151root 1, 151root#5 1, 151root5 1, 151rootb5 1, 152n 1, 152root 1, "
     "152root#5 1, 152root5 1, 152rootb5 1, 1n 1, 1root 1, 1root#5 1, 1root5 1, 1rootb5 1, "
     "2n 1, 2root 1, 2root#5 1, 2root5 1, 2rootb5 1, 3n 1, 3root 1, 3root#5 1, 3root5 1, "
     "3rootb5 1, 4n 1, 4root 1, 4root#5 1, 4root5 1, 4rootb5 1"},
    {"JazzLongNotes", "grooves",
     "24first 1, 24middle 1, 24last 1, 34first 1, 34middle 1, 34last 1, 44first 1, "
     "44middle 1, 44last 1, 38first 1, 38middle 1, 38last 1, 58first 1, 58middle 1, "
     "58last 1, 78first 1, 78middle 1, 78last 1"},
    {"JazzEven8ths", "lines",
     "0 1, 1hd 1, 1maj 1, 1dom 1, 1min 1, 1root 1, 1root5 1, 1root#5 1, 1sus 1, 1n 1, "
     "151hd 1, 151maj 1, 151dom 1, 151min 1, 151root 1, 151root5 1, 151root#5 1, "
     "151sus 1, 151n 1, 152hd 1, 152maj 1, 152dom 1, 152min 1, 152root 1, 152root5 1, "
     "152root#5 1, 152sus 1, 152n 1, 2hd 5, 2maj 5, 2dom 5, 2min 5, 2root 5, 2root5 5, "
     "2root#5 5, 2sus 5, 2n 1, 3hd 6, 3maj 6, 3dom 6, 3min 6, 3root 6, 3root5 6, "
     "3root#5 5, 3sus 6, 3n 1, 4hd 6, 4maj 8, 4dom 9, 4min 8, 4root 5, 4root5 5, "
     "4root#5 4, 4sus 8, 4n 1"},
    {"JazzEven8ths", "rhythms",
     "0 1, 0n 1, 1 1, 1n 1, 151 1, 151n 1, 152 6, 152n 1, 2 5, 2n 1, 3 3, 3n 1, 4 4, "
     "4n 1"},
    {"JazzEven8ths", "grooves",
     "24first 1, 24middle 4, 24last 4, 34first 1, 34middle 12, 34last 4, 44first 1, "
     "44middle 12, 44last 4, 38first 1, 38middle 4, 38last 3, 58first 1, 58middle 8, "
     "58last 3, 78first 1, 78middle 8, 78last 3"},
    {"JazzEven8thsOpen", "lines",
     "0 1, 1hd 1, 1maj 1, 1dom 1, 1min 1, 1root 1, 1sus 1, 1n 1, 151hd 1, 151maj 1, "
     "151dom 1, 151min 1, 151root 1, 151sus 1, 151n 1, 152hd 1, 152maj 1, 152dom 1, "
     "152min 1, 152root 1, 152sus 1, 152n 1, 2hd 11, 2maj 16, 2dom 11, 2min 16, 2root 11, "
     "2sus 14, 2n 1, 3hd 14, 3maj 18, 3dom 21, 3min 18, 3root 14, 3sus 6, 3n 1, 4hd 19, "
     "4maj 21, 4dom 25, 4min 21, 4root 13, 4sus 17, 4n 1"},
    {"JazzEven8thsOpen", "rhythms",
     "0 1, 0n 1, 1 17, 1n 1, 151 18, 151n 1, 152 13, 152n 1, 2 27, 2n 1, 3 38, 3n 1, "
     "4 46, 4n 1"},
    {"JazzEven8thsOpen", "grooves",
     "24first 4, 24middle 11, 24last 4, 34first 4, 34middle 11, 34last 4, 44first 6, "
     "44middle 12, 44last 6, 38first 4, 38middle 11, 38last 4, 58first 4, 58middle 11, "
     "58last 4, 78first 4, 78middle 11, 78last 4"},
    {"JazzEven16ths", "lines",
     "0 1, 1root 1, 1root5 1, 1n 1, 151root 1, 151root5 1, 151n 1, 152root 1, 152root5 1, "
     "152n 1, 2root 21, 2root5 25, 2n 1, 3root 23, 3root5 25, 3n 1, 4root 23, 4root5 33, "
     "4n 1, p1root 1, p1root5 1, p1n 1, p151root 1, p151root5 1, p151n 1, p152root 1, "
     "p152root5 1, p152n 1, p2root 6, p2root5 6, p2n 1, p3root 24, p3root5 27, p3n 1, "
     "p4root 27, p4root5 30, p4n 1"},
    {"JazzEven16ths", "rhythms",
     "0 1, 0n 1, 1 1, 1n 1, 151 15, 151n 1, 152 1, 152n 1, 2 15, 2n 1, 3 34, 3n 1, 4 57, "
     "4n 1"},
    {"JazzEven16ths", "grooves",
     "24first 8, 24middle 16, 24last 6, 34first 8, 34middle 16, 34last 6, 44first 8, "
     "44middle 16, 44last 6, 38first 4, 38middle 14, 38last 6, 58first 8, 58middle 16, "
     "58last 6, 78first 8, 78middle 16, 78last 6, p24first 8, p24middle 20, p24last 10, "
     "p34first 8, p34middle 20, p34last 10, p44first 8, p44middle 20, p44last 10, "
     "p38first 4, p38middle 16, p38last 8, p58first 8, p58middle 20, p58last 10, "
     "p78first 8, p78middle 20, p78last 10"},
    {"JazzBlueNote", "rhythms",
     "0 1, 0n 1, p1 5, p151 2, p151n 1, p152 2, p152n 1, p1n 1, p2 6, p2n 1, p3 8, p3n 1, "
     "p4 9, p4n 1, 1 5, 151 3, 151n 1, 152 3, 152n 1, 1n 1, 2 8, 2n 1, 3 9, 3n 1, 4 9, "
     "4n 1"},
    {"JazzBlueNote", "lines",
     "0 1, 151dom 1, 151hd 1, 151maj 1, 151n 1, 151root 1, 152dom 1, 152hd 1, 152maj 1, "
     "152n 1, 152root 1, 1dom 1, 1hd 1, 1maj 1, 1n 1, 1root 1, 2n 1, 2dom 2, 2hd 2, "
     "2maj 2, 2root 2, 3n 1, 3dom 2, 3hd 2, 3maj 2, 3root 2, 4n 1, 4hd 2, 4maj 2, 4dom 2, "
     "4root 2"},
    {"JazzBlueNote", "grooves",
     "p24first 1, p24middle 3, p24last 1, p34first 1, p34middle 3, p34last 1, p44first 1, "
     "p44middle 4, p44last 1, p38first 1, p38middle 7, p38last 1, p58first 1, "
     "p58middle 3, p58last 1, p78first 1, p78middle 4, p78last 1, 24first 1, 24middle 8, "
     "24last 1, 34first 1, 34middle 10, 34last 1, 44first 1, 44middle 12, 44last 1, "
     "38first 1, 38middle 7, 38last 1, 58first 1, 58middle 10, 58last 1, 78first 1, "
     "78middle 12, 78last 1"},
    {"JazzAfro128", "rhythms",
     "0 1, 0n 1, 1 1, 151 2, 151n 1, 152 2, 152n 1, 1n 1, 2 5, 2n 1, 3 9, 3n 1, 4 10, "
     "4n 1"},
    {"JazzAfro128", "lines",
     "0 1, 151n 1, 151root 1, 151root#5 1, 151root5 1, 151rootb5 1, 152n 1, 152root 1, "
     "152root#5 1, 152root5 1, 152rootb5 1, 1n 1, 1root 1, 1root#5 1, 1root5 1, "
     "1rootb5 1, 2n 1, 2root 3, 2root#5 3, 2root5 3, 2rootb5 3, 3n 1, 3root 4, 3root#5 5, "
     "3root5 6, 3rootb5 5, 4n 1, 4root 5, 4root#5 10, 4root5 10, 4rootb5 10"},
    {"JazzAfro128", "grooves",
     "24first 1, 24last 4, 24middle 2, 34first 1, 34last 4, 34middle 2, 44first 1, "
     "44last 4, 44middle 2"},
};

// Two checks together fix a table's shape: the number of keys shows a key that is not expected,
// and the loop shows a key that is absent or has the wrong number of alternatives. The later tests
// lean on this one, because a table that does not exist would give them nothing to loop over.
TEST(JazzEvenTables, EveryKeyHoldsItsNumberOfAlternatives) {
    for (const auto& c : kInventories) {
        SCOPED_TRACE(std::string(c.style) + " " + c.table);
        const auto tables = tablesOf(c.style);
        const auto expected = inventory(c.counts);
        // value() returns a copy; binding it to a const reference keeps that copy alive to the end
        // of the loop body.
        const auto& have = tables.value(c.table);
        EXPECT_EQ(have.size(), expected.size());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // For an absent key value() gives an empty list, so it is reported as 0 alternatives
            // against the expected number.
            EXPECT_EQ(have.value(it.key()).size(), it.value()) << it.key().toStdString();
        }
    }
}

// The provenance is held against a list of accepted words, so a row with a new word, or with none,
// fails until the word is added here.
TEST(JazzEvenTables, NoRowIsAStandIn) {
    for (const char* style :
         {"JazzBossaNova", "JazzBalladEven", "JazzBalladMelodic", "JazzLongNotes", "JazzEven8ths",
          "JazzEven8thsOpen", "JazzEven16ths"}) {
        SCOPED_TRACE(style);
        for (const auto& row : styles::patternRows(style)) {
            EXPECT_TRUE(row.provenance == "quoted" || row.provenance == "authored" ||
                        row.provenance == "quoted-suspect")
                << row.key.toStdString();
        }
    }
}

// The even ballads share one bass and one drum table; Long Notes plays their
// plain rolls and plain pulse.
TEST(JazzEvenTables, BalladsShareBassAndDrums) {
    const auto even = tablesOf("JazzBalladEven");
    const auto melodic = tablesOf("JazzBalladMelodic");
    const auto longNotes = tablesOf("JazzLongNotes");
    // Whole lists are compared, so texts and their order must both agree. The melodic ballad's
    // bass and drums appear in no inventory, part rule or time-keeping case of their own; through
    // these two equalities the checks on the even ballad hold for them as well.
    EXPECT_EQ(even["lines"], melodic["lines"]);
    EXPECT_EQ(even["grooves"], melodic["grooves"]);
    EXPECT_NE(even["rhythms"], melodic["rhythms"]);
    // The two keys 151 and 152 hold the same alternatives in both ballads, so a change to one list
    // must be made to the other.
    EXPECT_EQ(even["rhythms"]["151"], even["rhythms"]["152"]);
    EXPECT_EQ(melodic["rhythms"]["151"], melodic["rhythms"]["152"]);
    for (const char* code : {"1", "151", "152", "2", "3", "4", "0"}) {
        SCOPED_TRACE(code);
        // Long Notes has one alternative for each of these keys, so first() is its whole list,
        // while the even ballad goes on after its first pattern with others that Long Notes does
        // not use.
        EXPECT_EQ(longNotes["rhythms"][code].first(), even["rhythms"][code].first());
    }
    for (const char* meter : {"24", "34", "44", "38", "58", "78"}) {
        SCOPED_TRACE(meter);
        const QString m(meter);
        // The opening bar has one pattern in both styles, so here the whole lists can be compared.
        // The even ballad has 4 to 11 middle patterns, so below only the first is taken.
        EXPECT_EQ(longNotes["grooves"][m + "first"], even["grooves"][m + "first"]);
        EXPECT_EQ(longNotes["grooves"][m + "middle"].first(),
                  even["grooves"][m + "middle"].first());
        // The closing bar of Long Notes is matched with the ballad's first middle pattern, not
        // with its last bar: Long Notes keeps the plain pulse to the end.
        EXPECT_EQ(longNotes["grooves"][m + "last"].first(), even["grooves"][m + "middle"].first());
    }
}

// Rules per part: which velocities a sounding note may have, the grid its
// onsets keep (measured from the part's own origin) and its register or drums.
struct PartRule {
    // The style and table together pick the patterns. The table also decides how pitch is checked:
    // grooves use the set of drums, the other tables use the range from lowest to highest.
    const char* style;
    const char* table;
    QSet<int> velocities;  // empty: any
    // Used as a divisor, so it must not be 0. A grid of 1 accepts every onset and is the way to
    // leave the grid unchecked.
    int grid;              // onsets (minus origin) on multiples of this
    int origin;
    int tolerance;  // rolled notes may enter this many ticks off a grid point
    // Both ends are allowed, in the pitches that parse() gives: 60 to 74 runs from m1 to q5, and
    // bass notes are taken as written after the R. For grooves the range is not looked at.
    int lowest;
    int highest;
    QSet<int> drums;  // drums only
    // A row that leaves this out applies to every key of its table, thanks to the default.
    std::function<bool(const QString& key)> applies = [](const QString&) { return true; };
};

// Leaves out the keys that start with 0, which are 0 and 0n in these tables. Keys such as 152, 4n
// or p4 are still checked.
bool notFinal(const QString& key) {
    return !key.startsWith('0');
}

// The rows are filled by position, so a new field in PartRule must go at the end with a default,
// or every row has to be changed.
std::vector<PartRule> partRules() {
    const QSet<int> ballDrums{0x23, 0x29, 0x2C, 0x2E, 0x27, 0x31};
    return {
        // the touch of tools/styles/dynamics.py (its bounds: tools/styles/check_velocities.py)
        {"JazzBossaNova", "rhythms", {}, 240, 0, 0, 60, 74, {}, notFinal},
        {"JazzBossaNova", "lines", {}, 240, 0, 0, 0x18, 0x2C, {}},  // bass_touch.py
        {"JazzBossaNova",
         "grooves",
         {},
         240,
         0,
         0,
         0,
         127,
         {0x23, 0x25, 0x2C, 0x33, 0x31, 0x2B, 0x2D}},
        {"JazzBalladEven", "lines", {100, 101}, 240, 0, 0, 0x18, 0x30, {}},
        {"JazzBalladEven", "grooves", {25, 70, 69, 50, 40}, 120, 0, 0, 0, 127, ballDrums},
        {"JazzBalladMelodic", "rhythms", {100, 110}, 240, 0, 80, 60, 74, {}, notFinal},
        {"JazzLongNotes", "rhythms", {102}, 1, 0, 0, 60, 74, {}},
        {"JazzLongNotes", "lines", {100}, 240, 0, 0, 0x18, 0x18, {}},
        {"JazzLongNotes",
         "grooves",
         {25, 70, 69, 50, 40},
         240,
         0,
         0,
         0,
         127,
         {0x23, 0x29, 0x2C, 0x31}},
        {"JazzEven8ths", "rhythms", {}, 240, 0, 0, 60, 74, {}, notFinal},
        {"JazzEven8ths", "lines", {100}, 240, 0, 0, 0x18, 0x30, {}},
        {"JazzEven8ths",
         "grooves",
         {},
         240,
         0,
         0,
         0,
         127,
         {0x33, 0x2C, 0x23, 0x26, 0x31, 0x2E, 0x2D}},
        {"JazzEven8thsOpen", "rhythms", {110, 109, 119}, 240, 0, 40, 60, 74, {}},
        {"JazzEven8thsOpen", "lines", {100}, 240, 0, 0, 0x18, 0x37, {}},
        {"JazzEven8thsOpen",
         "grooves",
         {},
         240,
         0,
         0,
         0,
         127,
         {0x3C, 0x2E, 0x2C, 0x23, 0x26, 0x39, 0x2D, 0x2B}},
        {"JazzBlueNote", "rhythms", {100, 110, 111, 90}, 240, 0, 0, 60, 74, {}, notFinal},
        {"JazzBlueNote", "lines", {100}, 120, 0, 0, 0x18, 0x30, {}},
        {"JazzBlueNote",
         "grooves",
         {},
         1,
         0,
         0,
         0,
         127,
         {0x23, 0x26, 0x2C, 0x3C, 0x39, 0x2D, 0x2B}},
        {"JazzAfro128", "rhythms", {}, 160, 0, 0, 60, 74, {}, notFinal},
        {"JazzAfro128", "lines", {100, 101}, 160, 0, 0, 0x18, 0x30, {}},
        {"JazzAfro128",
         "grooves",
         {},
         160,
         0,
         0,
         0,
         127,
         {0x35, 0x23, 0x2C, 0x25, 0x2D, 0x2B, 0x31}},
        // sixteenths, but for the 160-tick arpeggios and one push 20 ticks early
        {"JazzEven16ths", "rhythms", {110}, 20, 0, 0, 60, 74, {}, notFinal},
        {"JazzEven16ths", "lines", {100}, 120, 0, 0, 0x18, 0x37, {}},
        {"JazzEven16ths",
         "grooves",
         {},
         1,
         0,
         0,
         0,
         127,
         {0x3C, 0x26, 0x23, 0x31, 0x2E, 0x39, 0x32}},
    };
}

// Applies each rule to every note of every alternative in its table. The traces name the style,
// table, key and text, so a failure points to the pattern that broke the rule.
TEST(JazzEvenTables, VelocitiesGridsAndRegisters) {
    for (const auto& rule : partRules()) {
        SCOPED_TRACE(std::string(rule.style) + " " + rule.table);
        const auto tables = tablesOf(rule.style);
        const auto& table = tables.value(rule.table);
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!rule.applies(it.key()))
                continue;
            for (const QString& text : it.value()) {
                SCOPED_TRACE(it.key().toStdString() + ": " + text.toStdString());
                const Pattern p = parse(text);
                for (const Note& n : p.notes) {
                    // parse() stores no note with velocity 0, so what is passed over here is
                    // velocity 1. Such notes are free in pitch, grid and end.
                    if (n.velocity <= 1)
                        continue;  // silences and the N.C. hold
                    if (!rule.velocities.isEmpty()) {
                        EXPECT_TRUE(rule.velocities.contains(n.velocity)) << n.velocity;
                    }
                    // Made a QString so that the text is compared; two const char pointers would
                    // be compared by address.
                    if (QString(rule.table) == "grooves") {
                        EXPECT_TRUE(rule.drums.contains(n.pitch)) << n.pitch;
                    } else {
                        EXPECT_GE(n.pitch, rule.lowest);
                        EXPECT_LE(n.pitch, rule.highest);
                    }
                    // Takes the distance to the nearest grid point, before or after the onset.
                    // With grid 240 and tolerance 80, an onset at 400 has off = 160 and 240 - 160
                    // = 80 and passes, while one at 360 is 120 away from both sides and fails.
                    const int off = (n.start - rule.origin) % rule.grid;
                    EXPECT_LE(std::min(off, rule.grid - off), rule.tolerance) << n.start;
                    // No note may ring past the end of its own pattern.
                    EXPECT_LE(n.end, p.length);
                }
            }
        }
    }
}

// Onsets of one drum in a pattern.
QSet<int> onsetsOf(const Pattern& p, int drum) {
    QSet<int> out;
    for (const Note& n : p.notes) {
        if (n.pitch == drum && n.velocity > 0)
            out.insert(n.start);
    }
    return out;
}

// Reads a bar's length from a groove key: an optional p, one digit for the count and one for the
// beat, with 480 ticks to a quarter and 240 to an eighth. So 78last gives 7 * 240 = 1680 and
// p34middle gives 3 * 480 = 1440. A count of two digits would be misread.
int barTicks(const QString& key) {
    const QString k = key.startsWith('p') ? key.mid(1) : key;
    const int count = k.left(1).toInt();
    return k.mid(1, 1) == "8" ? count * 240 : count * 480;
}

// Beats of the soft ballad pulse: quarters, a dotted quarter opening x/8 bars.
QSet<int> pulseOf(const QString& key) {
    // Looks at the first two characters without taking off a p, which suits the ballads and Long
    // Notes, whose groove keys have none.
    const QString meter = key.left(2);
    if (meter == "38")
        return {0};
    if (meter == "58")
        return {0, 720};
    QSet<int> out;
    // 7/8 has no case of its own and is stepped in quarters like the x/4 bars: 0, 480, 960 and
    // 1440, with one eighth left after the last stroke.
    for (int t = 0; t < barTicks(key); t += 480)
        out.insert(t);
    return out;
}

// In 3/4 this gives six onsets, 0 to 1200. With the downbeat skipped in 4/4 it gives seven, 240 to
// 1680.
QSet<int> everyEighth(const QString& key, bool skipDownbeat) {
    QSet<int> out;
    for (int t = skipDownbeat ? 240 : 0; t < barTicks(key); t += 240)
        out.insert(t);
    return out;
}

// In an x/8 bar the steps are still quarters, so 5/8 gives 0, 480 and 960. A style that counts
// such bars otherwise must handle them before calling this, as the Blue Note case does.
QSet<int> beatsOf(const QString& key) {
    QSet<int> out;
    for (int t = 0; t < barTicks(key); t += 480)
        out.insert(t);
    return out;
}

// The figure each style keeps in every bar, as onsets that must all sound.
struct TimeKeeping {
    const char* style;
    std::function<std::pair<int, QSet<int>>(const QString& key)> figure;  // drum, onsets
};

TEST(JazzEvenTables, EveryGrooveKeepsTheStylesTime) {
    const TimeKeeping cases[] = {
        {"JazzBossaNova",
         [](const QString& key) {
             // In 4/4 and the x/8 meters the first bar need not have this drum on its downbeat.
             // The onset is then merely not asked for, so a pattern that does play it still
             // passes.
             const bool skip =
                 key.endsWith("first") && !key.startsWith("24") && !key.startsWith("34");
             return std::pair{0x33, everyEighth(key, skip)};
         }},
        {"JazzBalladEven",
         [](const QString& key) {
             return std::pair{0x23, pulseOf(key)};
         }},
        {"JazzLongNotes",
         [](const QString& key) {
             return std::pair{0x23, pulseOf(key)};
         }},
        // the pedal hi-hat on the downbeat of every bar but the fills
        {"JazzEven8ths",
         [](const QString& key) {
             // An empty set is contained in every set, so for the last bars only the length is
             // really checked.
             return std::pair{0x2C, key.contains("last") ? QSet<int>{} : QSet<int>{0}};
         }},
        // bass drum on every beat under the bell
        {"JazzAfro128",
         [](const QString& key) {
             return std::pair{0x23, beatsOf(key)};
         }},
        // the hi-hat foot on the beats (only the downbeat of a 3/8 bar)
        {"JazzBlueNote",
         [](const QString& key) {
             // contains() rather than startsWith(), because this style also has keys with a
             // leading p, such as p38first.
             if (key.contains("38"))
                 return std::pair{0x2C, QSet<int>{0}};
             // beatsOf() would also ask for a stroke at 960 in 5/8, which this style does not have
             // to play.
             if (key.contains("58"))
                 return std::pair{0x2C, QSet<int>{0, 480}};
             return std::pair{0x2C, beatsOf(key)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // value() hands out a copy of the inner hash, so it outlives the temporary that tablesOf()
        // returns.
        const auto grooves = tablesOf(c.style).value("grooves");
        for (auto it = grooves.begin(); it != grooves.end(); ++it) {
            const auto [drum, onsets] = c.figure(it.key());
            for (const QString& text : it.value()) {
                SCOPED_TRACE(it.key().toStdString() + ": " + text.toStdString());
                const Pattern p = parse(text);
                // Every groove fills exactly one bar of its meter, whatever figure it plays.
                EXPECT_EQ(p.length, barTicks(it.key()));
                const QSet<int> have = onsetsOf(p, drum);
                // Asks whether all the wanted onsets are among those played; further strokes of
                // the drum do no harm.
                EXPECT_TRUE(have.contains(onsets)) << have.size() << " of " << onsets.size();
            }
        }
    }
}

// Without a ride, the Even 8ths Open hand drum carries the time: it sounds in
// every middle bar, with the hi-hats at least twice.
TEST(JazzEvenTables, EvenEighthsOpenHandDrumKeepsTheMiddleBars) {
    const auto grooves = tablesOf("JazzEven8thsOpen").value("grooves");
    for (auto it = grooves.begin(); it != grooves.end(); ++it) {
        if (!it.key().contains("middle"))
            continue;
        for (const QString& text : it.value()) {
            SCOPED_TRACE(it.key().toStdString() + ": " + text.toStdString());
            const Pattern p = parse(text);
            const auto bongo = onsetsOf(p, 0x3C);
            EXPECT_FALSE(bongo.isEmpty());
            // The hand drum gives at least one onset by the check above, so one more from any of
            // the three drums is enough. Strokes of two drums on the same tick count as two.
            EXPECT_GE(bongo.size() + onsetsOf(p, 0x2E).size() + onsetsOf(p, 0x2C).size(), 2);
        }
    }
}

// The Even 16ths hand drum: every sixteenth in the ten patterns that open each
// middle list (eight in 3/8), plain and soft, and at least every other
// sixteenth in the accent grooves.
TEST(JazzEvenTables, EvenSixteenthsHandDrumKeepsTheSixteenths) {
    const auto grooves = tablesOf("JazzEven16ths").value("grooves");
    for (auto it = grooves.begin(); it != grooves.end(); ++it) {
        if (!it.key().contains("middle"))
            continue;
        const int sixteenths = barTicks(it.key()) / 120;
        // The position in the list carries meaning here: the patterns with every sixteenth must
        // come before the accent grooves, so adding a row in front or changing the order can break
        // this test.
        const int patterns = it.key().contains("38") ? 8 : 10;
        for (int i = 0; i < it.value().size(); ++i) {
            SCOPED_TRACE(it.key().toStdString() + " " + std::to_string(i + 1));
            const auto bongo = onsetsOf(parse(it.value()[i]), 0x3C);
            // In the lists with a p the full count is asked of every pattern, also after the
            // tenth. Only the number of different ticks is compared, 16 in 4/4 or 6 in 3/8, not
            // where they lie.
            if (i < patterns || it.key().startsWith('p'))
                EXPECT_EQ(bongo.size(), sixteenths);
            else
                EXPECT_GE(bongo.size() * 2, sixteenths - 1);
        }
    }
}

// The Even 8ths ride keeps the eighths: in a middle bar it plays most of them.
TEST(JazzEvenTables, EvenEighthsRideKeepsMostEighths) {
    const auto grooves = tablesOf("JazzEven8ths").value("grooves");
    for (auto it = grooves.begin(); it != grooves.end(); ++it) {
        if (!it.key().contains("middle"))
            continue;
        for (const QString& text : it.value()) {
            SCOPED_TRACE(it.key().toStdString() + ": " + text.toStdString());
            const int eighths = barTicks(it.key()) / 240;
            // At least two thirds of the eighths, kept in whole numbers by multiplying both sides.
            // A 4/4 bar has 8, so 3 * 6 = 18 reaches 16 and 5 onsets fall short; 7/8 needs 5, 5/8
            // needs 4 and 3/8 needs 2.
            EXPECT_GE(onsetsOf(parse(text), 0x33).size() * 3, eighths * 2);
        }
    }
}

}  // namespace
