// Rules of the traditional and Latin jazz style tables, checked on the texts
// the engine reads: settings, grids, velocities, registers and figures.
#include "engine/midi_event_reader.h"
#include "engine/midi_generator.h"
#include "engine/midi_text.h"
#include "engine/settings_store.h"
#include "model/song.h"
#include "styles/style_catalog.h"

#include "midi_tracks.h"
#include "pattern_tables.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// A sounding (or silent) note of a pattern: ticks from the entry's start.
struct Note {
    int start = 0;
    int length = 0;
    int pitch = 0;  // bass: the value over C (R24 = 36); voices: m1..m5 = 1..5, q1..q5 = 0x11..0x15
    int velocity = 0;
    int channel = 0;
};

// Placeholders become plain numbers so that the engine's reader can parse the
// text; the numbers are chosen so that the placeholder can be told back.
QString filled(QString text) {
    static const QRegularExpression bass("R([0-9A-F]{2})");
    static const QRegularExpression m("m([1-5])");
    static const QRegularExpression q("q([1-5])");
    text.replace(bass, "\\1");
    text.replace(m, "0\\1");
    text.replace(q, "1\\1");
    return text;
}

struct Parsed {
    std::vector<Note> notes;
    int length = 0;
    std::vector<engine::MidiEvent> events;
};

Parsed parse(const QString& text) {
    Parsed out;
    const auto list = engine::readMidiEvents(engine::dataBytesFromString(filled(text)));
    EXPECT_TRUE(list.ok()) << text.toStdString();
    if (!list.ok())
        return out;
    out.length = static_cast<int>(list->lengthTicks);
    out.events = list->events;
    std::map<std::pair<int, int>, std::vector<Note>> open;
    for (const auto& e : list->events) {
        const int kind = e.status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            continue;
        const auto key = std::make_pair(e.channel(), e.note());
        if (kind == 0x90) {
            open[key].push_back({static_cast<int>(e.tick), 0, e.note(),
                                 static_cast<quint8>(e.data[1]), e.channel()});
        } else if (!open[key].empty()) {
            Note n = open[key].front();
            open[key].erase(open[key].begin());
            n.length = static_cast<int>(e.tick) - n.start;
            out.notes.push_back(n);
        }
    }
    std::sort(out.notes.begin(), out.notes.end(), [](const Note& a, const Note& b) {
        return std::tie(a.start, a.pitch) < std::tie(b.start, b.pitch);
    });
    return out;
}

std::vector<Note> sounding(const Parsed& p, int minVelocity = 2) {
    std::vector<Note> out;
    for (const auto& n : p.notes)
        if (n.velocity >= minVelocity)
            out.push_back(n);
    return out;
}

using styletest::Table;
using styletest::tableOf;

QString codeOf(const QString& key) {
    static const QRegularExpression code("^p?(151|152|0|1|2|3|4)");
    return code.match(key).captured(1);
}

const char* const kStyles[] = {
    "JazzNewOrleansSwing", "JazzTradJazz",   "JazzSecondLine", "JazzDooDooCats",
    "JazzGypsyJazz",       "JazzLatinSwing", "JazzLatin"};

// Every table of the family is its own (no stand-in row) and every text is used
// at its place: a note never sounds past its entry and channels match parts.
TEST(JazzTradTables, OwnTablesOnTheirChannels) {
    for (const char* style : kStyles) {
        SCOPED_TRACE(style);
        for (const auto& row : styles::patternRows(style)) {
            EXPECT_NE(row.provenance, "fixture") << row.key.toStdString();
            if (row.table == "groups" || row.table == "spans")
                continue;
            const int channel = row.table == "rhythms" ? 1 : row.table == "lines" ? 2 : 10;
            const Parsed p = parse(row.text);
            for (const auto& n : p.notes) {
                EXPECT_EQ(n.channel, channel) << row.key.toStdString();
                EXPECT_LE(n.start + n.length, p.length) << row.key.toStdString();
            }
        }
    }
}

TEST(JazzTradTables, SettingsOfTheRecords) {
    engine::MemorySettingsStore store;
    struct Case {
        const char* style;
        int tempo;
        int harmonyInstrument;
        QList<int> harmonyInstruments;
        int bassInstrument;
        QList<int> bassInstruments;
        QString harmonyPickup;
    };
    const QString swung = "00 90 3C 00 82 40 80 3C 00";
    const Case cases[] = {
        {"JazzTradJazz",
         200,
         206,
         {206, 204, 205, 200, 201, 202},
         303,
         {303, 300, 301, 302, 304},
         swung},
        {"JazzSecondLine",
         180,
         100,
         {100, 101, 106, 103, 105},
         300,
         {300, 301, 302, 304, 303},
         "00 90 30 00 83 60 80 30 00"},
        {"JazzGypsyJazz", 180, 201, {201, 200, 202}, 300, {300, 301, 302, 304, 303}, swung},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto style = styles::builtinStyles().create(c.style, store);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->defaultTempo(), c.tempo);
        EXPECT_TRUE(style->isSwing());
        EXPECT_EQ(style->harmony()->defaultInstrument(), c.harmonyInstrument);
        EXPECT_EQ(style->harmony()->allInstruments(), c.harmonyInstruments);
        EXPECT_EQ(style->bass()->defaultInstrument(), c.bassInstrument);
        EXPECT_EQ(style->bass()->allInstruments(), c.bassInstruments);
        EXPECT_EQ(style->harmony()->pickupBeat(), c.harmonyPickup);
    }
}

// Trad jazz: banjo strums on every beat, accents on 2 and 4; tuba on 1 and 3.
TEST(JazzTradTables, TradJazzStrumsAndTwoBeatBass) {
    for (const auto& [key, texts] : tableOf("JazzTradJazz", "rhythms")) {
        SCOPED_TRACE(key.toStdString());
        const QString code = codeOf(key);
        if (key.endsWith('n') || code == "0")
            continue;
        for (const QString& text : texts) {
            if (text.startsWith("00 90 m5"))
                continue;  // the downward strum that opens the second 151 entry
            const Parsed p = parse(text);
            std::set<int> velocities;
            for (const auto& n : sounding(p)) {
                EXPECT_LT(n.pitch, 10);  // the m voicing only
                velocities.insert(n.velocity);
                if (n.pitch == 1) {  // each strum starts on a beat (152: the swung upbeat before)
                    EXPECT_TRUE(n.start == 0 || (n.start - 160) % 480 == 0) << n.start;
                }
            }
            const Note last = p.notes.back();
            EXPECT_EQ(last.velocity, 1);
            EXPECT_EQ(last.start + last.length, p.length);
            EXPECT_EQ(last.length, 160);
            if (code == "4" || code == "2") {
                EXPECT_TRUE(velocities.count(0x6E) && velocities.count(0x3C));
            }
        }
    }
    int distinct = 0;
    std::set<QString> seen;
    for (const auto& [key, texts] : tableOf("JazzTradJazz", "lines")) {
        SCOPED_TRACE(key.toStdString());
        for (const QString& text : texts) {
            distinct += seen.insert(text).second ? 1 : 0;
            if (key.endsWith('n') || key == "0")
                continue;
            const auto notes = sounding(parse(text));
            ASSERT_FALSE(notes.empty());
            for (const auto& n : notes) {
                EXPECT_EQ(n.velocity, 0x64);
                EXPECT_EQ(n.start % 480, 0);  // on the beat
                EXPECT_TRUE(n.length == 320 || (n.length == 480 && codeOf(key) == "3"));
            }
        }
    }
    EXPECT_EQ(distinct, 33);
}

// Second line: the comping and bass alternate A and B bars; N.C. stays silent.
TEST(JazzTradTables, SecondLineBarPairs) {
    const Table rhythms = tableOf("JazzSecondLine", "rhythms");
    EXPECT_EQ(rhythms.at("2A"), rhythms.at("2B"));
    EXPECT_EQ(rhythms.at("0A"), rhythms.at("0B"));
    EXPECT_NE(rhythms.at("3A"), rhythms.at("3B"));
    for (const auto& [key, texts] : rhythms) {
        for (const QString& text : texts) {
            for (const auto& n : sounding(parse(text))) {
                // The touch around the figures' level of 100 (comping_touch.py).
                EXPECT_TRUE(n.velocity >= 70 && n.velocity <= 110) << key.toStdString();
                EXPECT_TRUE(n.length == 160 || n.length == 480) << key.toStdString();
                EXPECT_TRUE(n.start % 480 == 0 || n.start % 480 == 320) << key.toStdString();
            }
        }
    }
    const std::map<QString, std::set<int>> tones = {{"root", {0x18, 0x24, 0x30}},
                                                    {"root5", {0x18, 0x24, 0x30, 0x1F, 0x2B}},
                                                    {"rootb5", {0x18, 0x24, 0x30, 0x1E, 0x2A}},
                                                    {"root#5", {0x18, 0x24, 0x30, 0x20, 0x2C}}};
    const Table lines = tableOf("JazzSecondLine", "lines");
    EXPECT_EQ(lines.at("2root5A"), lines.at("2root5B"));
    for (const auto& [key, texts] : lines) {
        if (key.endsWith('n') || key == "0")
            continue;
        static const QRegularExpression group("^(?:151|152|1|2|3|4)(root[#b5]*)[AB]?$");
        const QString g = group.match(key).captured(1);
        ASSERT_TRUE(tones.count(g)) << key.toStdString();
        for (const QString& text : texts) {
            const auto notes = sounding(parse(text));
            ASSERT_FALSE(notes.empty());
            EXPECT_TRUE(notes.front().pitch == 0x24 || notes.front().pitch == 0x18);
            for (const auto& n : notes) {
                EXPECT_TRUE(tones.at(g).count(n.pitch)) << key.toStdString() << " " << n.pitch;
            }
        }
    }
}

// Gypsy jazz: la pompe (long strum on 1 and 3, short loud chop on 2 and 4) and
// a detached bass on the beats.
TEST(JazzTradTables, GypsyJazzPompeAndDetachedBass) {
    const Table rhythms = tableOf("JazzGypsyJazz", "rhythms");
    EXPECT_EQ(rhythms.at("151"), rhythms.at("2"));
    const Parsed four = parse(rhythms.at("4").front());
    std::vector<std::pair<int, int>> tops;  // (top-note tick, velocity)
    for (const auto& n : sounding(four))
        if (n.pitch == 5)
            tops.emplace_back(n.start, n.velocity);
    EXPECT_EQ(tops,
              (std::vector<std::pair<int, int>>{{160, 80}, {640, 89}, {1120, 80}, {1600, 89}}));
    for (const auto& n : sounding(four)) {
        if (n.velocity == 89) {  // a chop lets go 80 ticks after its top note
            EXPECT_TRUE(n.start + n.length == 720 || n.start + n.length == 1680);
        }
    }
    int lines = 0;
    for (const auto& [key, texts] : tableOf("JazzGypsyJazz", "lines")) {
        SCOPED_TRACE(key.toStdString());
        lines += texts.size();
        if (key.endsWith('n') || key == "0")
            continue;
        const QString code = codeOf(key);
        for (const QString& text : texts) {
            const auto notes = sounding(parse(text));
            ASSERT_FALSE(notes.empty());
            EXPECT_TRUE(notes.front().pitch == 0x24 || key == "4root");
            for (const auto& n : notes) {
                EXPECT_GE(n.pitch, 0x1C);
                EXPECT_LE(n.pitch, 0x30);
                EXPECT_EQ(n.start % 480, 0);
                if (code != "151" && code != "152") {
                    EXPECT_EQ(n.length, 320);
                }
            }
        }
    }
    EXPECT_EQ(lines, 366);
}

// Drum grooves keep each style's time-keeping figure in every bar.
TEST(JazzTradTables, GroovesKeepTheirTimeKeepingFigure) {
    struct Case {
        const char* style;
        int note;        // the figure's instrument
        bool everyBeat;  // on every beat, or on beat 2 only
        bool plainOnly;  // the pre set moves its figure around
    };
    const Case cases[] = {
        {"JazzNewOrleansSwing", 0x2C, false, false}, {"JazzTradJazz", 0x2C, false, false},
        {"JazzSecondLine", 0x2C, false, false},      {"JazzGypsyJazz", 0x23, true, false},
        {"JazzDooDooCats", 0x2C, false, true},       {"JazzLatin", 0x23, false, false},
        {"JazzLatinSwing", 0x23, true, true}};
    for (const auto& c : cases) {
        for (const auto& [key, texts] : tableOf(c.style, "grooves")) {
            if (c.plainOnly && key.startsWith('p'))
                continue;
            SCOPED_TRACE(std::string(c.style) + " " + key.toStdString());
            for (const QString& text : texts) {
                const Parsed p = parse(text);
                std::set<int> starts;
                for (const auto& n : p.notes)
                    if (n.pitch == c.note)
                        starts.insert(n.start);
                if (c.everyBeat) {
                    for (int beat = 0; beat < p.length; beat += 480) {
                        EXPECT_TRUE(starts.count(beat)) << beat;
                    }
                } else {
                    // beat 2, or beat 1 where the bar moves its figure (the
                    // second line's 3/4 B bar) or the figure is the bass drum
                    EXPECT_TRUE(starts.count(480) || starts.count(0));
                }
            }
        }
    }
}

// New Orleans swing strikes its whole kit and nothing else; the toms only lead
// three pre-set last bars into their roll, the low tom (89) a step above the
// floor tom (91), both on the eighth grid.
TEST(JazzTradTables, NewOrleansDrumKit) {
    std::set<int> struck;
    std::map<int, std::set<QString>> tomKeys;
    for (const auto& [key, texts] : tableOf("JazzNewOrleansSwing", "grooves"))
        for (const QString& text : texts)
            for (const auto& n : parse(text).notes) {
                if (n.velocity <= 1)
                    continue;
                struck.insert(n.pitch);
                if (n.pitch == 0x2D || n.pitch == 0x2B) {
                    tomKeys[n.pitch].insert(key);
                    EXPECT_EQ(n.velocity, n.pitch == 0x2D ? 0x59 : 0x5B);
                    EXPECT_EQ(n.start % 480 % 320, 0) << key.toStdString() << " " << n.start;
                }
            }
    EXPECT_EQ(struck, (std::set<int>{0x23, 0x26, 0x2B, 0x2C, 0x2D, 0x31, 0x3C}));
    const std::set<QString> lasts = {"p24last", "p34last", "p44last"};
    EXPECT_EQ(tomKeys[0x2D], lasts);
    EXPECT_EQ(tomKeys[0x2B], lasts);
}

// New Orleans swing: comping on the swung grid, m and q voicings alternating;
// the first entry of a pre key holds one chord to the end.
TEST(JazzTradTables, NewOrleansCompingGridAndVoicings) {
    const std::set<int> starts = {0, 160, 480, 640, 960, 1120, 1440, 1600};
    for (const auto& [key, texts] : tableOf("JazzNewOrleansSwing", "rhythms")) {
        SCOPED_TRACE(key.toStdString());
        if (key.endsWith('n') || codeOf(key) == "0")
            continue;
        for (const QString& text : texts) {
            const Parsed p = parse(text);
            std::vector<Note> roots;
            for (const auto& n : p.notes)
                if ((n.pitch == 1 || n.pitch == 0x11) && n.velocity > 1)
                    roots.push_back(n);
            ASSERT_FALSE(roots.empty());
            for (size_t i = 0; i < roots.size(); ++i) {
                EXPECT_TRUE(starts.count(roots[i].start)) << roots[i].start;
                EXPECT_EQ(roots[i].pitch, i % 2 == 0 ? 1 : 0x11);  // m, q, m
                if (i + 1 < roots.size()) {  // a held chord lets go before the next one
                    const int gap = roots[i].length > 160 ? 20 : 0;
                    EXPECT_LE(roots[i].start + roots[i].length, roots[i + 1].start - gap);
                }
            }
        }
        if (key.startsWith('p')) {
            const auto first = sounding(parse(texts.front()));
            EXPECT_EQ(first.size(), 5u);
            EXPECT_EQ(first.front().start + first.front().length, parse(texts.front()).length);
        }
    }
}

// New Orleans bass: the pre set plays beat 1, the swung upbeat of 2 and beat 4;
// the plain set walks one note per beat with swung skips.
TEST(JazzTradTables, NewOrleansBassFeels) {
    for (const auto& [key, texts] : tableOf("JazzNewOrleansSwing", "lines")) {
        SCOPED_TRACE(key.toStdString());
        const QString code = codeOf(key);
        const bool noChord = key.endsWith('n') && !key.endsWith("min");
        if (noChord || code == "0" || code == "1" || code.startsWith("15"))
            continue;
        for (const QString& text : texts) {
            const auto notes = sounding(parse(text));
            ASSERT_FALSE(notes.empty());
            EXPECT_TRUE(notes.front().start == 0);
            for (const auto& n : notes) {
                EXPECT_GE(n.pitch, 0x10);
                EXPECT_LE(n.pitch, 0x30);
                if (key.startsWith('p')) {
                    EXPECT_TRUE(n.start == 0 || n.start == 800 || n.start == 1440) << n.start;
                } else
                    EXPECT_TRUE(n.start % 480 == 0 || n.start % 480 == 320) << n.start;
            }
        }
    }
}

// Doo doo cats: every strum spreads its five notes over 20 ticks, and the scoop
// hands the next entry a centred pitch bend.
TEST(JazzTradTables, DooDooCatsStrumsAndScoop) {
    int scoops = 0;
    for (const auto& [key, texts] : tableOf("JazzDooDooCats", "rhythms")) {
        SCOPED_TRACE(key.toStdString());
        if (key.endsWith('n'))
            continue;
        for (const QString& text : texts) {
            const Parsed p = parse(text);
            int bend = 0x2000;
            bool bent = false;
            for (const auto& e : p.events) {
                if ((e.status & 0xF0) == 0xE0) {
                    bend = static_cast<quint8>(e.data[0]) | (static_cast<quint8>(e.data[1]) << 7);
                    bent = true;
                }
            }
            EXPECT_EQ(bend, 0x2000);
            scoops += bent ? 1 : 0;
            if (key == "0")
                continue;
            std::map<int, int> bottomToTop;  // a strum's m1/q1 start -> its m5/q5 start
            const auto notes = sounding(p);
            for (const auto& n : notes) {
                if (n.pitch == 1 || n.pitch == 0x11) {
                    for (const auto& top : notes)
                        if (top.pitch == n.pitch + 4 && top.start >= n.start &&
                            top.start - n.start <= 20)
                            bottomToTop[n.start] = top.start;
                }
            }
            for (const auto& [bottom, top] : bottomToTop) {
                EXPECT_EQ(top - bottom, 20) << bottom;
            }
        }
    }
    EXPECT_EQ(scoops, 3);  // entry 12 of "2", entry 10 of "3" and "4"
}

// Doo doo cats bass: the #11 and #5 groups walk their parent's lines with one
// tone raised, and the pre set keeps to root, fifth and octave.
TEST(JazzTradTables, DooDooCatsDerivedAndPreLines) {
    const Table lines = tableOf("JazzDooDooCats", "lines");
    auto raisedText = [](QString text, const QString& from, const QString& to) {
        return text.replace(from, to);
    };
    for (const char* code : {"3", "4"}) {
        const QStringList dom7 = lines.at(QString(code) + "dom7");
        const QStringList sharp11 = lines.at(QString(code) + "dom7#11");
        ASSERT_EQ(dom7.size(), sharp11.size());
        for (int i = 0; i < dom7.size(); ++i) {
            QString expected = raisedText(
                raisedText(raisedText(dom7[i], "R1D", "R1E"), "R29", "R2A"), "R11", "R12");
            EXPECT_EQ(sharp11[i], expected) << code << " " << i;
        }
    }
    const std::map<QString, std::set<int>> pairs = {{"dom7", {0x18, 0x24, 0x30, 0x1F, 0x2B}},
                                                    {"h7", {0x18, 0x24, 0x30, 0x1E, 0x2A}},
                                                    {"+", {0x18, 0x24, 0x30, 0x20, 0x2C}},
                                                    {"dom13", {0x18, 0x24, 0x30}}};
    for (const auto& [group, tones] : pairs) {
        for (const QString& text : lines.at("p4" + group))
            for (const auto& n : sounding(parse(text))) {
                EXPECT_TRUE(tones.count(n.pitch)) << group.toStdString() << " " << n.pitch;
            }
        EXPECT_EQ(lines.at("p4" + group).size(), group == "dom13" ? 7 : 9);
    }
}

// Jazz Latin plays the Latin/Swing pre set under plain keys.
TEST(JazzTradTables, JazzLatinSharesTheLatinSet) {
    const Table latin = tableOf("JazzLatin", "rhythms");
    const Table both = tableOf("JazzLatinSwing", "rhythms");
    for (const char* code : {"1", "151", "152", "2", "3", "4", "2n", "0", "0n"}) {
        const QString pre = QString(code).startsWith('0') ? QString(code) : "p" + QString(code);
        EXPECT_EQ(latin.at(code), both.at(pre)) << code;
    }
    const Table grooves = tableOf("JazzLatin", "grooves");
    const Table swingGrooves = tableOf("JazzLatinSwing", "grooves");
    EXPECT_EQ(grooves.at("44middleB"), swingGrooves.at("p44middleB"));
    for (const auto& [key, texts] : grooves)
        for (const QString& text : texts)
            for (const auto& n : parse(text).notes) {
                EXPECT_TRUE(n.start % 240 == 0 || n.pitch == 0x26 || n.pitch == 0x2B ||
                            n.pitch == 0x2D)  // fills lead in with grace notes
                    << key.toStdString() << " " << n.start;
            }
}

}  // namespace

namespace {

using enginetest::eventsOf;
using enginetest::tracksOf;

// Latin/Swing changes its comping grid with the set: onsets on the straight
// eighths (240) in the pre bars, on the swing triplets (160) in the plain bars.
// An 80-tick filler that is written and then taken back, or a missing "tran"
// entry, leaves the comping 80 ticks off one grid, which this catches.
TEST(JazzTradTables, LatinSwingCompingKeepsEachSetsGrid) {
    struct Chart {
        const char* name;
        const char* tokens;
        QString sections;  // one letter per bar of a chorus
    };
    const Chart charts[] = {
        {"AABA",
         "*A[T44C^7 |A-7 |D-7 |G7 ]*A[C^7 |A-7 |D-7 G7 |C^7 ]*B[F-7 |Bb7 |Eb^7 |A-7 D7 ]"
         "*A[C^7 |A-7 |D-7 G7 |C^7 Z",
         "AAAAAAAABBBBAAAA"},
        {"ABAC",
         "*A[T44C^7 |E-7 A7 |D-7 |G7 ]*B[E-7 |A7 |D-7 |n ]*A[C^7 |E-7 A7 |D-7 |G7 ]"
         "*C[F^7 |F-7 Bb7 |E-7 A7 |D-7 G7 Z",
         "AAAABBBBAAAACCCC"},
    };
    for (const auto& chart : charts) {
        for (const int choruses : {1, 3}) {
            for (const quint32 seed : {1u, 2u, 3u, 4u}) {
                SCOPED_TRACE(std::string(chart.name) + " x" + std::to_string(choruses) + " seed " +
                             std::to_string(seed));
                engine::MemorySettingsStore settings;
                settings.setValue("COUNT_IN_BARS", 0);
                engine::MidiGenerator generator(styles::builtinStyles(), settings);
                model::Song song;
                song.title = "Grid";
                song.keySignature = "C";
                song.chordProgression = chart.tokens;
                generator.setSong(song);
                generator.setStyle("Jazz-Latin/Swing");
                generator.setTempo(180);
                generator.setChoruses(choruses);
                generator.setRandomSeed(seed);
                const auto file = generator.generateMidiData();
                ASSERT_TRUE(file.has_value());
                const auto tracks = tracksOf(*file);
                ASSERT_GE(tracks.size(), 4u);
                // The first sounding bass note is the first chord's downbeat.
                int downbeat = -1;
                for (const auto& e : eventsOf(tracks[2]))
                    if (e.isNoteOn() && downbeat < 0)
                        downbeat = static_cast<int>(e.tick);
                ASSERT_GE(downbeat, 0);
                const int barsPerChorus = static_cast<int>(chart.sections.size());
                const int bars = barsPerChorus * choruses;
                auto pre = [&](int bar) {
                    const int chorus = bar / barsPerChorus + 1;
                    return (chorus == 1 || chorus == choruses) &&
                           chart.sections[bar % barsPerChorus] == 'A';
                };
                // Onsets of chord hits (fillers play at velocity 1), grouped so that
                // a rolled chord counts by the note that lands on the beat.
                std::vector<int> onsets;
                int last = -1000;
                for (const auto& e : eventsOf(tracks[1])) {
                    if (!e.isNoteOn() || static_cast<quint8>(e.data[1]) < 2)
                        continue;
                    const int t = static_cast<int>(e.tick) - downbeat;
                    if (!onsets.empty() && t - last < 60 && t != last)
                        onsets.back() = t;
                    else if (onsets.empty() || t != last)
                        onsets.push_back(t);
                    last = t;
                }
                int checked = 0;
                for (const int t : onsets) {
                    int bar = 0;
                    while (bar + 1 < bars && t >= (bar + 1) * 1920 - (pre(bar + 1) ? 240 : 160))
                        ++bar;
                    if (bar == bars - 1)
                        continue;  // the final chord: one text for both sets
                    const int grid = pre(bar) ? 240 : 160;
                    EXPECT_EQ(((t % grid) + grid) % grid, 0)
                        << "onset " << t << " in bar " << bar + 1 << (pre(bar) ? " (pre)" : "");
                    ++checked;
                }
                EXPECT_GT(checked, bars);
            }
        }
    }
}

}  // namespace
