// The exact counts the style descriptions give for whole tables (how many lines
// start where, how many entries hold or stab), and the tables one style shares
// with another.
#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "styles/style_catalog.h"

#include "pattern_tables.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

using styletest::Table;
using styletest::tableOf;

// The plain walking keys of codes 2 to 4 ("2dom7", "4root"), N.C. left out.
bool plainWalkingKey(const QString& key) {
    return !key.isEmpty() && QStringLiteral("234").contains(key[0]) && key.mid(1) != u"n";
}

// The first bass note of a line, as its placeholder ("R18").
QString firstNote(const QString& text) {
    static const QRegularExpression note("^00 91 (R[0-9A-F]{2}) ");
    return note.match(text).captured(1);
}

std::map<QString, int> firstNotes(const Table& lines) {
    std::map<QString, int> out;
    for (const auto& [key, texts] : lines)
        if (plainWalkingKey(key))
            for (const QString& text : texts)
                ++out[firstNote(text)];
    return out;
}

// Chords of a comping entry: (start, length) of each m1/q1 note-on above velocity 1.
std::vector<std::pair<int, int>> chords(const QString& text) {
    static const QRegularExpression m("m([1-5])");
    static const QRegularExpression q("q([1-5])");
    QString filled = text;
    filled.replace(m, "0\\1").replace(q, "1\\1");
    const auto list = engine::readMidiEvents(engine::dataBytesFromString(filled));
    EXPECT_TRUE(list.ok()) << text.toStdString();
    std::vector<std::pair<int, int>> out;
    if (!list.ok())
        return out;
    std::map<int, int> open;
    for (const auto& e : list->events) {
        const int kind = e.status & 0xF0;
        const int note = e.note();
        if (note != 0x01 && note != 0x11)
            continue;
        if (kind == 0x90 && static_cast<quint8>(e.data[1]) > 1) {
            open[note] = static_cast<int>(e.tick);
        } else if ((kind == 0x80 || kind == 0x90) && open.count(note)) {
            out.emplace_back(open[note], static_cast<int>(e.tick) - open[note]);
            open.erase(note);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Guitar trio: of the 720 lines of codes 2 to 4, 369 start on C1, 240 on C2, the
// others on the third, fifth, seventh below, a step or (once) C3; slash-chord
// lines of three and four beats keep to C1 and C2.
TEST(StyleCounts, GuitarTrioLineStarts) {
    const Table lines = tableOf("JazzGuitarTrio", "lines");
    const auto starts = firstNotes(lines);
    int total = 0;
    for (const auto& [note, count] : starts)
        total += count;
    EXPECT_EQ(total, 720);
    EXPECT_EQ(starts.at("R18"), 369);
    EXPECT_EQ(starts.at("R24"), 240);
    EXPECT_EQ(starts.at("R30"), 1);
    EXPECT_EQ(starts.at("R1A"), 1);
    const std::set<QString> others = {"R1C", "R1B", "R27", "R1F", "R2B", "R1E",
                                      "R20", "R16", "R1A", "R1D", "R30"};
    for (const auto& [note, count] : starts)
        EXPECT_TRUE(note == "R18" || note == "R24" || others.count(note)) << note.toStdString();
    for (const char* key : {"3root", "4root"})
        for (const QString& text : lines.at(key))
            EXPECT_FALSE(text.contains("R30")) << key;
    for (const auto& [key, texts] : lines)
        if (key.startsWith('2') && key != "2n")
            for (const QString& text : texts) {
                const QString first = firstNote(text);
                EXPECT_TRUE(first == "R18" || first == "R24") << key.toStdString();
            }
}

// Doo doo cats: the plain keys hold the guitar trio's lines, key for key and entry
// for entry.
TEST(StyleCounts, DooDooCatsWalksTheGuitarTrioLines) {
    const Table trio = tableOf("JazzGuitarTrio", "lines");
    Table plain;
    for (const auto& [key, texts] : tableOf("JazzDooDooCats", "lines"))
        if (!key.startsWith('p'))
            plain[key] = texts;
    EXPECT_EQ(plain, trio);
}

// New Orleans: 104 of the 720 plain lines of codes 2 to 4 start on a chord tone
// other than the root, C1 or C2; the 1018 lines hold 397 distinct texts, so the
// qualities share the lines their tones allow (where a note fits one quality of a
// line's group and not another, the line is mended for its group alone).
TEST(StyleCounts, NewOrleansLineStarts) {
    const Table lines = tableOf("JazzNewOrleansSwing", "lines");
    const auto starts = firstNotes(lines);
    int onRoot = 0, other = 0;
    for (const auto& [note, count] : starts)
        (note == "R18" || note == "R24" ? onRoot : other) += count;
    EXPECT_EQ(onRoot, 616);
    EXPECT_EQ(other, 104);
    int entries = 0;
    std::set<QString> distinct;
    for (const auto& [key, texts] : lines) {
        entries += static_cast<int>(texts.size());
        distinct.insert(texts.begin(), texts.end());
    }
    EXPECT_EQ(lines.size(), 217u);
    EXPECT_EQ(entries, 1018);
    EXPECT_EQ(distinct.size(), 397u);
}

// A comping entry's figure: when each voice sounds and lets go, without how hard
// it is struck (the alternatives of a key may differ in touch alone).
QString figureOf(const QString& text) {
    static const QRegularExpression m("m([1-5])");
    static const QRegularExpression q("q([1-5])");
    QString filled = text;
    filled.replace(m, "0\\1").replace(q, "1\\1");
    const auto list = engine::readMidiEvents(engine::dataBytesFromString(filled));
    if (!list.ok())
        return text;
    QString out;
    for (const auto& e : list->events) {
        const int kind = e.status & 0xF0;
        const bool sounds = kind == 0x90 && static_cast<quint8>(e.data[1]) > 1;
        out += QStringLiteral("%1:%2:%3 ").arg(e.tick).arg(sounds ? 1 : 0).arg(e.note());
    }
    return out;
}

// New Orleans comping: entries by number of chords, entries held to the end,
// distinct figures; the plain keys 2 to 4 stab 120 of their 164 chords and end 26
// of their 88 entries on a held chord.
TEST(StyleCounts, NewOrleansCompingFigures) {
    struct Case {
        const char* key;
        int span;
        std::map<int, int> byChords;
        int heldToEnd, distinct;
    };
    const Case cases[] = {
        {"p2", 960, {{1, 20}}, 15, 6},
        {"p3", 1440, {{1, 7}, {2, 19}}, 21, 20},
        {"p4", 1920, {{1, 5}, {2, 26}}, 22, 31},
        {"2", 960, {{1, 15}, {2, 2}}, -1, 8},
        {"3", 1440, {{1, 4}, {2, 20}, {3, 5}}, -1, 27},
        {"4", 1920, {{1, 5}, {2, 30}, {3, 7}}, -1, 41},
    };
    const Table rhythms = tableOf("JazzNewOrleansSwing", "rhythms");
    int plainChords = 0, plainStabs = 0, plainEntries = 0, plainHeld = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QStringList& texts = rhythms.at(c.key);
        std::map<int, int> byChords;
        int heldToEnd = 0;
        for (const QString& text : texts) {
            const auto figure = chords(text);
            ASSERT_FALSE(figure.empty());
            ++byChords[static_cast<int>(figure.size())];
            heldToEnd += figure.back().first + figure.back().second == c.span ? 1 : 0;
            if (c.key[0] != 'p') {
                ++plainEntries;
                plainHeld += figure.back().second > 160 ? 1 : 0;
                for (const auto& [start, length] : figure) {
                    ++plainChords;
                    plainStabs += length == 160 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(byChords, c.byChords);
        if (c.heldToEnd >= 0) {
            EXPECT_EQ(heldToEnd, c.heldToEnd);
        }
        QSet<QString> figures;
        for (const QString& text : texts)
            figures.insert(figureOf(text));
        EXPECT_EQ(static_cast<int>(figures.size()), c.distinct);
    }
    EXPECT_EQ(plainEntries, 88);
    EXPECT_EQ(plainChords, 164);
    EXPECT_EQ(plainStabs, 120);
    EXPECT_EQ(plainHeld, 26);
}

// Latin/Swing: every plain two- and three-beat line and 244 of the 265 four-beat
// lines start on C2, 20 four-beat lines on the third, one slash-chord line on C3.
TEST(StyleCounts, LatinSwingLineStarts) {
    std::map<QString, int> short_, four;
    for (const auto& [key, texts] : tableOf("JazzLatinSwing", "lines")) {
        if (!plainWalkingKey(key) || key.startsWith("15"))
            continue;
        for (const QString& text : texts)
            ++(key[0] == '4' ? four : short_)[firstNote(text)];
    }
    EXPECT_EQ(short_.size(), 1u);
    EXPECT_EQ(short_["R24"], 380);
    EXPECT_EQ(four["R24"], 244);
    EXPECT_EQ(four["R27"] + four["R28"], 20);
    EXPECT_EQ(four["R30"], 1);
    EXPECT_EQ(four.size(), 4u);
}

// How many alternatives repeat a text already standing under their key: each
// copy is one more chance in the random choice.
int extraCopies(const Table& lines) {
    int out = 0;
    for (const auto& [key, texts] : lines)
        out += static_cast<int>(texts.size() - QSet<QString>(texts.begin(), texts.end()).size());
    return out;
}

// The alternatives of `lines` that do not stand under the same key of `other`.
std::vector<QString> keysOfStrangers(const Table& lines, const Table& other) {
    std::vector<QString> out;
    for (const auto& [key, texts] : lines) {
        const auto there = other.find(key);
        for (const QString& text : texts)
            if (there == other.end() || !there->second.contains(text))
                out.push_back(key);
    }
    return out;
}

// Up Tempo Swing 2: of its 576 lines of codes 2 to 4, 15 to 19 in a hundred
// start off the root (in any octave), mostly on the third, then the fifth; the
// root is written C1 more often than C2. 26 lines stand twice, and every line but
// eleven four-beat altered walks also stands under its key in Medium Up Swing 2,
// whose lines are the guitar trio's.
TEST(StyleCounts, UpTempoSwing2LineStartsAndCopies) {
    const Table lines = tableOf("JazzUpTempoSwing2", "lines");
    int total = 0, offRoot = 0, thirds = 0, fifths = 0;
    for (const auto& [note, count] : firstNotes(lines)) {
        const int interval = note.mid(1).toInt(nullptr, 16) % 12;
        total += count;
        offRoot += interval != 0 ? count : 0;
        thirds += interval == 3 || interval == 4 ? count : 0;
        fifths += interval >= 6 && interval <= 8 ? count : 0;
    }
    EXPECT_EQ(total, 576);
    EXPECT_GE(offRoot * 100, total * 15) << offRoot;
    EXPECT_LE(offRoot * 100, total * 19) << offRoot;
    EXPECT_GT(thirds, fifths);
    EXPECT_GT(fifths, offRoot - thirds - fifths);
    EXPECT_GT(firstNotes(lines).at("R18"), firstNotes(lines).at("R24"));
    EXPECT_EQ(extraCopies(lines), 26);

    const Table mediumUp = tableOf("JazzMediumUpSwing2", "lines");
    EXPECT_EQ(mediumUp, tableOf("JazzGuitarTrio", "lines"));
    const auto own = keysOfStrangers(lines, mediumUp);
    EXPECT_EQ(own, std::vector<QString>(11, QStringLiteral("4dom7alt")));
}

// The fast and trio swing comping: how many alternatives the longer keys hold
// and how many of them are distinct (a figure that stands again is one more
// chance of it); the five tables hold 622 alternatives.
TEST(StyleCounts, SwingCompingAlternativesAndCopies) {
    struct Count {
        const char* key;
        int alternatives, distinct;
    };
    const struct {
        const char* style;
        std::vector<Count> counts;
    } cases[] = {
        {"JazzDoubleTimeSwing", {{"2", 4, 4}, {"3", 11, 6}, {"4", 17, 10}}},
        {"JazzUpTempoSwing2",
         {{"2", 17, 5},
          {"3", 30, 16},
          {"4", 32, 30},
          {"p2", 20, 6},
          {"p3", 22, 16},
          {"p4", 24, 24}}},
        {"JazzMediumUpSwing2",
         {{"2", 21, 9},
          {"3", 35, 33},
          {"4", 49, 48},
          {"p2", 20, 6},
          {"p3", 26, 20},
          {"p4", 31, 31}}},
        {"JazzBalladSwing", {{"2", 14, 9}, {"3", 7, 4}, {"4", 11, 9}}},
        {"JazzGuitarTrio", {{"2", 26, 19}, {"3", 52, 43}, {"4", 73, 71}}},
    };
    int alternatives = 0;
    for (const auto& c : cases) {
        const Table rhythms = tableOf(c.style, "rhythms");
        for (const auto& [key, texts] : rhythms)
            alternatives += static_cast<int>(texts.size());
        for (const auto& count : c.counts) {
            const QStringList& texts = rhythms.at(count.key);
            const std::set<QString> unique(texts.begin(), texts.end());
            EXPECT_EQ(texts.size(), count.alternatives) << c.style << " " << count.key;
            EXPECT_EQ(static_cast<int>(unique.size()), count.distinct)
                << c.style << " " << count.key;
        }
    }
    EXPECT_EQ(alternatives, 622);
}

// Double Time Swing: seven lines stand twice; every line but two stands under its
// key in Medium Swing (the last chord's longer hold and one minor sharp-five
// walk), and Up Tempo Swing walks the same table.
TEST(StyleCounts, DoubleTimeSwingCopiesAndSharedLines) {
    const Table lines = tableOf("JazzDoubleTimeSwing", "lines");
    EXPECT_EQ(extraCopies(lines), 7);
    EXPECT_EQ(keysOfStrangers(lines, tableOf("JazzMediumSwing", "lines")),
              (std::vector<QString>{QStringLiteral("0"), QStringLiteral("3-#5")}));
    EXPECT_EQ(lines, tableOf("JazzUpTempoSwing", "lines"));
}

// The other walking tables' lines that stand twice, each one more chance in the
// random choice; Medium Up Swing 2 walks the guitar trio's table, and Doo Doo Cats
// holds it in its plain keys, copies and all.
TEST(StyleCounts, WalkingTablesCopies) {
    const struct {
        const char* style;
        int copies;
    } cases[] = {{"JazzMediumSwing", 7}, {"JazzMediumUpSwing2", 26}, {"JazzGuitarTrio", 26}};
    for (const auto& c : cases)
        EXPECT_EQ(extraCopies(tableOf(c.style, "lines")), c.copies) << c.style;
}

}  // namespace
