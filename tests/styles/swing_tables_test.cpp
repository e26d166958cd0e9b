// Checks of the swing family's tables beyond the shared table checker: the
// bass walks (register, root on beat 1, approach notes, legato), the comping
// grid and the drummer's time in every bar.
#include "styles/style_catalog.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

struct Note {
    int start = 0;
    int length = 0;
    QString key;  // "R24", "m1", "q3" or two hex digits
    int velocity = 0;
};

// Reads the notes of a pattern text (placeholders kept as they are); pitch
// bends and controllers are skipped. Returns the span in `span`.
std::vector<Note> decodeNotes(const QString& text, int& span) {
    const QStringList t = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<Note> notes;
    std::map<QString, std::vector<size_t>> open;
    int i = 0, now = 0, status = 0;
    while (i < t.size()) {
        int delta = 0;
        for (;;) {
            const int b = t[i++].toInt(nullptr, 16);
            delta = (delta << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        now += delta;
        bool isStatus = false;
        const int value = t[i].toInt(&isStatus, 16);
        if (isStatus && value >= 0x80) {
            status = value;
            ++i;
        }
        const QString a = t[i], b = t[i + 1];
        i += 2;
        const int kind = status & 0xF0;
        const int velocity = b.toInt(nullptr, 16);
        if (kind == 0x90 && velocity > 0) {
            open[a].push_back(notes.size());
            notes.push_back({now, -1, a, velocity});
        } else if (kind == 0x80 || kind == 0x90) {
            auto& stack = open[a];
            if (!stack.empty()) {
                notes[stack.front()].length = now - notes[stack.front()].start;
                stack.erase(stack.begin());
            }
        }
    }
    span = now;
    return notes;
}

int bassNote(const Note& n) {
    return n.key.startsWith(QLatin1Char('R')) ? n.key.mid(1).toInt(nullptr, 16) : -1;
}

// Rows of one table, grouped by key in file order.
QHash<QString, QStringList> table(const QString& style, const QString& name) {
    QHash<QString, QStringList> out;
    for (const auto& row : styles::patternRows(style)) {
        if (row.table == name)
            out[row.key].append(row.text);
    }
    return out;
}

// Walking keys: code 2, 3 or 4 and a chord fragment ("root" and "n" aside;
// the "p" keys of a head played in two do not walk).
bool walkingKey(const QString& key) {
    static const QRegularExpression form("^[234](?!n$)(.+)$");
    const auto m = form.match(key);
    return m.hasMatch() && m.captured(1) != u"root" && m.captured(1) != u"n";
}

struct SwingStyle {
    const char* name;
    int low, high;       // written range of the walking lines
    int rootFirstShare;  // per cent of walking lines that start on the root
};
const SwingStyle kWalkingStyles[] = {
    {"JazzMediumSwing", 0x1B, 0x30, 95},     {"JazzMediumUpSwing", 0x1B, 0x30, 95},
    {"JazzSlowSwing", 0x1B, 0x30, 95},       {"JazzSwingTwoFour", 0x18, 0x30, 95},
    {"JazzDoubleTimeSwing", 0x1B, 0x30, 95}, {"JazzUpTempoSwing", 0x1B, 0x30, 95},
    {"JazzGuitarTrio", 0x10, 0x30, 80}};

TEST(SwingTables, WalkingLinesStayInRangeAndStayLegato) {
    for (const auto& s : kWalkingStyles) {
        SCOPED_TRACE(s.name);
        const auto lines = table(s.name, "lines");
        ASSERT_FALSE(lines.isEmpty());
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            for (const QString& text : it.value()) {
                int span = 0;
                const auto notes = decodeNotes(text, span);
                // The trio's two-voice figure lets the fifth ring over the root.
                if (notes.empty())
                    continue;  // a no-chord entry: silence (the table checker times it)
                const bool twoVoices = it.key().startsWith(u"4maj7") && s.low == 0x10;
                int at = 0;
                for (const auto& n : notes) {
                    if (!twoVoices) {
                        EXPECT_EQ(n.start, at) << "a gap or an overlap";
                    }
                    at = n.start + n.length;
                    if (it.key() != u"0" && bassNote(n) >= 0) {
                        EXPECT_GE(bassNote(n), s.low);
                        EXPECT_LE(bassNote(n), s.high);
                    }
                }
                EXPECT_EQ(at, span);
            }
        }
    }
}

// What a listener hears as walking: the root on beat 1, and mostly a last
// note that leads to the root a fourth up, where most standards go next: a half
// or whole step from it, or its fifth. The figures are printed.
TEST(SwingTables, WalkingLinesLandOnTheRootAndApproachTheNextOne) {
    for (const auto& s : kWalkingStyles) {
        SCOPED_TRACE(s.name);
        int lines = 0, rootFirst = 0, towardFourth = 0;
        for (const auto& [key, texts] : table(s.name, "lines").asKeyValueRange()) {
            if (!walkingKey(key))
                continue;
            for (const QString& text : texts) {
                int span = 0;
                const auto notes = decodeNotes(text, span);
                ASSERT_FALSE(notes.empty());
                ++lines;
                rootFirst += bassNote(notes.front()) % 12 == 0;
                const int last = bassNote(notes.back()) % 12;
                const auto semis = [last](int target) {
                    const int d = ((last - target) % 12 + 12) % 12;
                    return std::min(d, 12 - d);
                };
                const int fromFourth = ((last - 5) % 12 + 12) % 12;
                towardFourth +=
                    semis(5) == 1 || semis(5) == 2 || fromFourth == 5 || fromFourth == 7;
            }
        }
        std::cout << s.name << ": " << lines << " walking lines, root on beat 1 " << rootFirst
                  << ", last note leading to the root a fourth up " << towardFourth << "\n";
        EXPECT_GE(rootFirst * 100, lines * s.rootFirstShare);
        EXPECT_GE(towardFourth * 100, lines * 50);
    }
}

// The rhythms of the walking lines, counted over all keys of two to four beats
// with their velocities: every (rhythm, velocities) pair a style plays and how
// often, as its definition counts them. In the two fast styles the definition's
// counts of plain quarter-note walks fall short of its own totals per length,
// so there the plain walk takes what the other rhythms leave (kRest) of the
// total.
TEST(SwingTables, WalkingRhythmsAndTheirTouch) {
    constexpr int kRest = -1;
    struct Cell {
        int beats;
        const char* rhythm;  // start+length of each note, in start order
        const char* velocities;
        int count;
    };
    struct Member {
        const char* style;
        int totals[3];  // alternatives with notes of two, three and four beats; 0: the cells'
        std::vector<Cell> cells;
    };
    const char* walk2 = "0+480 480+480";
    const char* walk3 = "0+480 480+480 960+480";
    const char* walk4 = "0+480 480+480 960+480 1440+480";
    const std::vector<Cell> mediumAndDouble = {
        {2, walk2, "64 64", 106},
        {3, walk3, "64 70 65", 168},
        {3, walk3, "64 64 64", 1},
        {4, walk4, "64 70 65 70", 120},
        {4, walk4, "64 64 64 64", 5},
        {4, walk4, "64 70 64 70", 4},
        {4, "0+320 320+640 960+480 1440+480", "64 70 64 70", 18},
    };
    std::vector<Cell> medium = mediumAndDouble;
    medium.insert(medium.end(),
                  {
                      {2, "0+320 320+160 480+480", "64 7F 64", 8},
                      {2, "0+480 480+320 800+160", "64 64 7F", 12},
                      {3, "0+800 800+640", "64 64", 68},
                      {3, "0+800 800+480 1280+160", "64 64 7F", 30},
                      {3, "0+320 320+480 800+480 1280+160", "64 64 64 7F", 23},
                      {4, "0+320 320+160 480+480 960+480 1440+480", "64 7F 70 65 70", 24},
                      {4, "0+320 320+160 480+480 960+480 1440+480", "64 64 70 65 70", 24},
                      {4, "0+480 480+320 800+160 960+480 1440+480", "65 70 7F 64 70", 22},
                      {4, "0+480 480+480 960+320 1280+160 1440+480", "65 70 64 7F 70", 24},
                      {4, "0+480 480+480 960+480 1440+320 1760+160", "65 70 64 70 7F", 24},
                      {4, "0+320 320+160 480+160 640+160 800+160 960+480 1440+480",
                       "65 70 70 70 70 64 70", 2},
                  });
    std::vector<Cell> doubleTime = mediumAndDouble;
    doubleTime.push_back({3, "0+800 800+640", "64 64", 28});
    const Cell fastHeld = {4, "0+800 480+480 960+800 1440+480", "64 70 64 70", 2};
    const Member members[] = {
        {"JazzMediumSwing", {0, 0, 0}, medium},
        {"JazzDoubleTimeSwing", {0, 0, 0}, doubleTime},
        {"JazzUpTempoSwing2",
         {92, 249, 235},
         {{2, walk2, "64 64", kRest},
          {3, walk3, "64 70 64", kRest},
          {4, walk4, "64 70 64 70", kRest},
          fastHeld}},
        {"JazzMediumUpSwing2",
         {102, 307, 311},
         {{2, walk2, "64 64", kRest},
          {2, "0+320 320+160 480+480", "64 7F 64", 4},
          {2, "0+480 480+320 800+160", "64 64 7F", 6},
          {3, walk3, "64 70 64", kRest},
          {3, "0+320 320+160 480+480 960+480", "64 79 70 64", 9},
          {3, "0+480 480+320 800+160 960+480", "64 70 78 64", 9},
          {3, "0+480 480+480 960+320 1280+160", "64 70 64 78", 9},
          {3, "0+480 480+320 800+160 960+320 1280+160", "64 70 79 64 79", 8},
          {4, walk4, "64 70 64 70", kRest},
          {4, "0+320 320+160 480+480 960+480 1440+480", "64 79 70 64 70", 8},
          {4, "0+320 320+160 480+480 960+480 1440+480", "64 78 70 64 70", 2},
          {4, "0+480 480+320 800+160 960+480 1440+480", "64 70 78 64 70", 10},
          {4, "0+480 480+480 960+320 1280+160 1440+480", "64 70 64 78 70", 7},
          {4, "0+480 480+480 960+320 1280+160 1440+480", "64 70 64 7A 70", 2},
          {4, "0+480 480+480 960+480 1440+320 1760+160", "64 70 64 70 7A", 6},
          {4, "0+480 480+320 800+160 960+320 1280+160 1440+480", "64 70 79 64 79 70", 4},
          {4, "0+480 480+480 960+320 1280+160 1440+320 1760+160", "64 70 64 7A 70 7A", 2},
          {4, "0+320 320+160 480+480 960+480 1440+320 1760+160", "64 7A 70 64 70 7A", 1},
          fastHeld}},
        {"JazzBalladSwing",
         {0, 0, 0},
         {{2, walk2, "64 64", 1},
          {2, "0+960", "64", 5},
          {2, "0+800 800+160", "64 64", 5},
          {3, "0+800 800+640", "64 64", 4},
          {3, "0+1440", "64", 4},
          {3, "0+960 960+480", "64 65", 8},
          {3, "0+800 800+160 960+480", "64 64 64", 8},
          {4, "0+960 960+960", "64 64", 11},
          {4, "0+960 960+480 1440+480", "64 64 64", 4},
          {4, "0+800 800+160 960+960", "64 64 64", 4},
          {4, "0+960 960+800 1760+160", "64 64 64", 4}}},
    };
    for (const auto& member : members) {
        SCOPED_TRACE(member.style);
        std::map<std::tuple<int, QString, QString>, int> found;
        int perLength[3] = {};
        for (const auto& [key, texts] : table(member.style, "lines").asKeyValueRange()) {
            if (key.isEmpty() || !QStringLiteral("234").contains(key[0]) || key.mid(1) == u"n")
                continue;
            const int beats = key.left(1).toInt();
            for (const QString& text : texts) {
                int span = 0;
                auto notes = decodeNotes(text, span);
                std::stable_sort(notes.begin(), notes.end(),
                                 [](const Note& a, const Note& b) { return a.start < b.start; });
                QStringList rhythm, touch;
                for (const auto& n : notes) {
                    rhythm << QStringLiteral("%1+%2").arg(n.start).arg(n.length);
                    touch
                        << QStringLiteral("%1").arg(n.velocity, 2, 16, QLatin1Char('0')).toUpper();
                }
                ++found[{beats, rhythm.join(u' '), touch.join(u' ')}];
                ++perLength[beats - 2];
            }
        }
        std::map<std::tuple<int, QString, QString>, int> expected;
        int rest[3] = {member.totals[0], member.totals[1], member.totals[2]};
        for (const auto& cell : member.cells)
            if (cell.count != kRest)
                rest[cell.beats - 2] -= cell.count;
        for (const auto& cell : member.cells) {
            expected[{cell.beats, QString::fromLatin1(cell.rhythm),
                      QString::fromLatin1(cell.velocities)}] =
                cell.count == kRest ? rest[cell.beats - 2] : cell.count;
        }
        for (const auto& [cell, count] : found) {
            const auto& [beats, rhythm, touch] = cell;
            const auto it = expected.find(cell);
            EXPECT_EQ(count, it == expected.end() ? 0 : it->second)
                << beats << " beats, " << rhythm.toStdString() << ": " << touch.toStdString();
        }
        for (const auto& [cell, count] : expected) {
            const auto& [beats, rhythm, touch] = cell;
            EXPECT_TRUE(found.count(cell)) << "no " << beats << "-beat " << rhythm.toStdString()
                                           << ": " << touch.toStdString();
        }
        for (int b = 0; b < 3; ++b)
            if (member.totals[b] != 0) {
                EXPECT_EQ(perLength[b], member.totals[b]) << b + 2 << " beats";
            }
    }
}

TEST(SwingTables, NoKeyRepeatsAnAlternativeByAccident) {
    // Keys whose repeats weigh the choice on purpose: the basic groove at the
    // head of the middle bars, the plain root line of a slash chord, a few
    // three-beat walks, the fast styles' plain ii-V-I walks, and the two-feel
    // lines and hi-hat grooves of a head.
    struct Case {
        const char* style;
        const char* weighted;  // pattern of the keys allowed to repeat
    };
    const Case cases[] = {
        {"JazzMediumSwing", "^(44middle|4root|2(dom7|min7|maj7|h7)|4m(aj|in)7)$"},
        {"JazzMediumUpSwing", "^([234]4middle|44last|4root|32|35|3add9)$"},
        {"JazzSlowSwing", "^(44middle|4root|3add9)$"},
        {"JazzSwingTwoFour", "^(p.*|[234]4middle|44last|4root|32|35|3add9)$"},
        {"JazzDoubleTimeSwing",
         "^(24first|34middle|44middle|3|4|4root|2(dom7|min7|maj7|h7)|4m(aj|in)7)$"},
        {"JazzUpTempoSwing",
         "^(24first|34middle|44middle|3|4|4root|2(dom7|min7|maj7|h7)|4m(aj|in)7)$"},
        {"JazzGuitarTrio",
         "^(2|3|4|2(dom7|h7|maj7|min7)|[34](7sus|\\^7#5|dom13|dom7|dom7#11|dom7alt|h7|maj7|maj7#11|"
         "min7)|3min|4dim)$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const QRegularExpression weighted(QString::fromLatin1(c.weighted));
        for (const char* name : {"rhythms", "lines", "grooves"}) {
            for (const auto& [key, texts] : table(c.style, name).asKeyValueRange()) {
                if (weighted.match(key).hasMatch())
                    continue;
                const QSet<QString> distinct(texts.begin(), texts.end());
                EXPECT_EQ(distinct.size(), texts.size()) << name << " " << key.toStdString();
            }
        }
    }
}

// Comping on the swing grid: hits struck on beats or swung upbeats (pattern
// time 0 or 160 modulo 480, the beat at 160), triplet lengths, never
// overlapping; rolled chords aside, every hit strikes all five voices, with the
// touch of a pianist (velocities within 70..120, and not one level throughout).
TEST(SwingTables, CompingHitsLieOnTheSwingGrid) {
    for (const char* style : {"JazzMediumSwing", "JazzMediumUpSwing", "JazzSlowSwing",
                              "JazzSwingTwoFour", "JazzDoubleTimeSwing", "JazzUpTempoSwing"}) {
        SCOPED_TRACE(style);
        std::set<int> velocities;
        for (const auto& [key, texts] : table(style, "rhythms").asKeyValueRange()) {
            SCOPED_TRACE(key.toStdString());
            for (const QString& text : texts) {
                int span = 0;
                const auto notes = decodeNotes(text, span);
                std::map<int, int> voicesAt;
                for (const auto& n : notes) {
                    if (n.velocity <= 1)
                        continue;
                    ++voicesAt[n.start];
                    velocities.insert(n.velocity);
                    EXPECT_GE(n.velocity, 70);
                    EXPECT_LE(n.velocity, 120);
                    EXPECT_FALSE(n.key.startsWith(QLatin1Char('q')) && !key.startsWith(u'4'))
                        << "a second voicing outside four-beat chords";
                }
                const bool rolled = voicesAt.size() == 5 && voicesAt.begin()->first == 0;
                for (const auto& [at, count] : voicesAt) {
                    if (rolled)
                        continue;
                    EXPECT_TRUE(at % 480 == 0 || at % 480 == 160) << at;
                    EXPECT_EQ(count, 5) << at;
                }
            }
        }
        if (std::string_view(style).starts_with("JazzMedium")) {
            EXPECT_GT(velocities.size(), 3u) << "every hit at one level";
        }
    }
}

// The drummer keeps time in every bar: a cymbal (ride, crash or, in a head
// played in two, the closed hi-hat) sounding on every beat, the pedal hi-hat
// on 2 and 4 in the walking choruses (a fill may open it or crash instead),
// all strokes on the triplet grid and
// the kit's own drums, every one of them somewhere. A section's first 4/4 bar may leave beat 1 to
// the crash of the bar before it; its last bar may fill the beats on snare or toms.
TEST(SwingTables, EveryGrooveKeepsTime) {
    struct Kit {
        const char* style;
        std::set<int> notes;
        int skip;  // where the skip stroke falls after a beat: the triplet or straighter
    };
    const Kit kits[] = {
        {"JazzMediumSwing", {35, 38, 42, 43, 44, 45, 46, 49, 51, 57}, 320},
        {"JazzMediumUpSwing", {35, 38, 44, 46, 49, 51}, 320},
        {"JazzSlowSwing", {35, 38, 39, 41, 44, 45, 46, 49, 51}, 320},
        {"JazzSwingTwoFour", {35, 38, 42, 44, 46, 49, 51}, 320},
        {"JazzDoubleTimeSwing", {35, 38, 43, 44, 45, 49, 51}, 300},
        {"JazzUpTempoSwing", {35, 38, 43, 44, 45, 49, 51}, 300},
        {"JazzGuitarTrio", {35, 38, 44, 49, 60}, 320},
        {"JazzUpTempoSwing2", {35, 38, 44, 49, 60}, 320},
        {"JazzMediumUpSwing2", {35, 38, 40, 43, 44, 45, 49, 60}, 320},
    };
    for (const auto& kit : kits) {
        SCOPED_TRACE(kit.style);
        std::set<int> struck;
        for (const auto& [key, texts] : table(kit.style, "grooves").asKeyValueRange()) {
            SCOPED_TRACE(key.toStdString());
            const bool pre = key.startsWith(u'p');
            const int beats = key.mid(pre ? 1 : 0, 1).toInt();
            for (const QString& text : texts) {
                int span = 0;
                const auto notes = decodeNotes(text, span);
                EXPECT_EQ(span, beats * 480);
                std::set<int> cymbal, pedal;
                for (const auto& n : notes) {
                    const int note = n.key.toInt(nullptr, 16);
                    EXPECT_TRUE(kit.notes.count(note)) << note;
                    if (n.velocity > 1)
                        struck.insert(note);
                    const bool drag = note == 38 && n.length == 60;  // ghost strokes
                    if (kit.skip == 320) {
                        EXPECT_EQ(n.start % (drag ? 80 : 160), 0);
                    } else {
                        EXPECT_TRUE(n.start % 480 == 0 || n.start % 480 == kit.skip) << n.start;
                    }
                    // a fill may hand the beat to the snare or the toms
                    const bool keeper = note == 51 || note == 49 || note == 60 ||
                                        (pre && note == 42) || key.endsWith(u"last");
                    for (int b = 0; keeper && n.velocity > 1 && b < beats; ++b) {
                        if (n.start <= b * 480 && b * 480 < n.start + n.length)
                            cymbal.insert(b);
                    }
                    if (note == 44 && n.start % 480 == 0)
                        pedal.insert(n.start / 480);
                }
                for (int b = key.contains(u"first") ? 1 : 0; b < beats; ++b)
                    EXPECT_TRUE(cymbal.count(b)) << "beat " << b + 1;
                for (int b = 1; b < beats && !pre && !key.endsWith(u"last"); b += 2)
                    EXPECT_TRUE(pedal.count(b)) << "hi-hat on beat " << b + 1;
            }
        }
        EXPECT_EQ(struck, kit.notes);
    }
}

// Texts the styles must hold verbatim, at their places.
TEST(SwingTables, QuotedTextsStandAtTheirPlaces) {
    struct Case {
        const char* style;
        const char* table;
        const char* key;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {"JazzMediumSwing", "rhythms", "1", 0,
         "81 20 90 m1 6E 00 m2 6E 00 m3 6E 00 m4 6E 00 m5 6E 82 40 80 m1 00 00 m2 00 00 m3 00 00 "
         "m4 00 00 m5 00"},
        {"JazzMediumSwing", "rhythms", "3", 8,
         "00 90 m5 6E 1A m4 6E 2F m3 6E 31 m2 6E 26 m1 6E 8A 00 80 m1 00 00 m2 00 00 m3 00 00 m4 "
         "00 00 m5 00"},
        {"JazzMediumSwing", "lines", "0", 0, "00 91 R18 64 9E 00 81 R18 00"},
        {"JazzMediumSwing", "lines", "4n", 0, "00 91 24 00 8F 00 81 24 00"},
        {"JazzMediumSwing", "grooves", "44first", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.key);
        const auto rows = table(c.style, c.table).value(c.key);
        ASSERT_GT(rows.size(), c.index);
        if (c.text) {
            EXPECT_EQ(rows[c.index].toStdString(), c.text);
        } else {
            EXPECT_TRUE(rows[c.index].startsWith("00 99 23 01 83 60 89 23 00"));
        }
    }
    for (const char* style : {"JazzMediumSwing", "JazzMediumUpSwing", "JazzSlowSwing",
                              "JazzSwingTwoFour", "JazzDoubleTimeSwing", "JazzUpTempoSwing"}) {
        for (const auto& row : styles::patternRows(style))
            EXPECT_NE(row.provenance, "fixture") << style << " " << row.key.toStdString();
    }
}

}  // namespace

namespace {

// Ballad bass: the root around C1, its octave and the group's own fifth
// (perfect, flat or sharp; slash chords and altered ninths the octave only).
TEST(SwingTables, BalladBassPlaysRootOctaveAndTheGroupsFifth) {
    const std::map<QString, std::set<int>> allowed = {
        {"root", {0x18, 0x24}},
        {"root5", {0x18, 0x24, 0x1F}},
        {"rootb5", {0x18, 0x24, 0x1E}},
        {"root#5", {0x18, 0x24, 0x20}},
    };
    struct Case {
        const char* style;
        bool preOnly;  // the double-time choruses walk wider
    };
    for (const Case c : {Case{"JazzBalladSwing", false}, Case{"JazzBalladDoubleTimeFeel", true}}) {
        SCOPED_TRACE(c.style);
        for (const auto& [key, texts] : table(c.style, "lines").asKeyValueRange()) {
            static const QRegularExpression form("^(p?)[0-9]+(root.*)$");
            const auto m = form.match(key);
            if (!m.hasMatch() || (c.preOnly && m.captured(1).isEmpty()))
                continue;
            const auto& notes = allowed.at(m.captured(2));
            for (const QString& text : texts) {
                int span = 0;
                for (const auto& n : decodeNotes(text, span))
                    EXPECT_TRUE(notes.count(bassNote(n)))
                        << key.toStdString() << " " << n.key.toStdString();
            }
        }
    }
}

// Ballad drums keep time on the low floor tom (every beat, every eighth in
// double time) over a soft bass drum, the hi-hat on 2 and 4 but in a fill.
TEST(SwingTables, BalladGroovesKeepTimeOnTheFloorTom) {
    for (const char* style : {"JazzBalladSwing", "JazzBalladDoubleTimeFeel"}) {
        SCOPED_TRACE(style);
        const bool doubled = QString(style).contains("Double");
        for (const auto& [key, texts] : table(style, "grooves").asKeyValueRange()) {
            SCOPED_TRACE(key.toStdString());
            const bool pre = key.startsWith(u'p');
            const int beats = key.mid(pre ? 1 : 0, 1).toInt();
            const int step = doubled && !pre ? 240 : 480;
            for (const QString& text : texts) {
                int span = 0;
                std::set<int> floor, kick;
                for (const auto& n : decodeNotes(text, span)) {
                    const int note = n.key.toInt(nullptr, 16);
                    EXPECT_TRUE(std::set<int>({35, 39, 41, 44, 46, 49, 50}).count(note)) << note;
                    if (note == 41)
                        floor.insert(n.start);
                    if (note == 35 && n.velocity > 1)
                        kick.insert(n.start);
                }
                EXPECT_EQ(span, beats * 480);
                for (int t = 0; t < span; t += step) {
                    EXPECT_TRUE(floor.count(t)) << t;
                    EXPECT_TRUE(kick.count(t)) << t;
                }
            }
        }
    }
}

}  // namespace
