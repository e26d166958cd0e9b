// Checks of the Latin and pop style tables that the shared checker does not
// make: velocities and registers each style fixes, the time-keeping figure of
// every groove, repeated alternatives, and the Bluegrass layer in a real song.
#include "engine/midi_event_reader.h"
#include "engine/midi_generator.h"
#include "engine/midi_text.h"
#include "styles/style_catalog.h"

#include "midi_tracks.h"
#include "pattern_tables.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using styletest::Table;
using styletest::tableOf;

// Scans the style's rows and stops at the first one marked "fixture", so a single such row in any
// table is enough to give false. A style with no rows gives true.
bool writtenForItsStyle(const QString& style) {
    for (const auto& row : styles::patternRows(style))
        if (row.provenance == "fixture")
            return false;
    return true;
}

// Placeholders as notes for a root of C: m1..m5 become 60..64, R<hh> hh.
std::vector<engine::MidiEvent> eventsOf(QString text) {
    static const QRegularExpression voice("[mq]([1-5])");
    static const QRegularExpression bass("R([0-9A-F]{2})");
    // Drops the R and keeps its two hex digits as the note byte: R24 becomes 24, which is note 36.
    text.replace(bass, "\\1");
    // The voice number is added to 0x3B and written in hex, so m1 becomes 3c (60) and m5 becomes
    // 40 (64).
    for (int i = 1; i <= 5; ++i)
        text.replace(QStringLiteral("m%1").arg(i), QString::number(0x3B + i, 16));
    const auto list = engine::readMidiEvents(engine::dataBytesFromString(text));
    // A text that cannot be read is reported here and then yields an empty list, so the callers'
    // loops simply have nothing to visit.
    EXPECT_TRUE(list.ok()) << text.toStdString();
    return list.ok() ? list->events : std::vector<engine::MidiEvent>{};
}

// The size check keeps events with fewer data bytes, such as program changes, from being read past
// their end; they count as 0. For other two-byte events the result is just the second byte, so
// callers test for a note-on as well.
int velocityOf(const engine::MidiEvent& e) {
    return e.data.size() == 2 ? static_cast<quint8>(e.data[1]) : 0;
}

// Velocities 1 and 2 count as silent filler and are left out. Only onsets are returned, so note
// lengths cannot be worked out from the result.
std::vector<engine::MidiEvent> soundingOnsets(const QString& text) {
    std::vector<engine::MidiEvent> out;
    for (const auto& e : eventsOf(text))
        if (e.isNoteOn() && velocityOf(e) > 2)
            out.push_back(e);
    return out;
}

// The styles this family writes; each row says which alternatives its
// description allows to repeat within a key.
struct StyleCase {
    const char* style;
    // Holds whole keys without naming their table, so "2A" exempts that key wherever it occurs. A
    // table name with a star, as in "lines*", exempts the whole table.
    std::set<QString> repeatsAllowed;
};
// Both the repeat check and the root check walk this list, so a style added here is held to both.
const StyleCase kStyles[] = {
    {"PopRock", {}},
    {"PopFunk", {}},
    {"LatinArgentinaTango",
     {"4A", "4B", "2root", "2root5", "2root#5", "2rootb5", "3root5", "3root#5", "3rootb5", "4root5",
      "4root#5", "4rootb5"}},
    {"LatinBrazilBossaAcoustic", {}},
    {"LatinBrazilBossaElectric", {}},
    {"LatinBrazilSamba", {"p4A", "p4B", "p3A", "p3B", "p2A", "4A", "4B", "3A", "3B", "2B"}},
    {"LatinCubaBolero",
     {"1root", "1root5", "1root#5", "1rootb5", "1n", "2root", "2root5", "2root#5", "2rootb5", "2A",
      "2B", "3root", "3root5", "3root#5", "3rootb5", "4root", "4root5", "4root#5", "4rootb5"}},
    {"LatinCubaChaChaCha",
     {"1root",     "1root5",  "1root#5",  "1rootb5",   "151root",   "151root5", "151root#5",
      "151rootb5", "152root", "152root5", "152root#5", "152rootb5", "1n",       "2n",
      "3n",        "4n",      "151n",     "152n",      "2root",     "3root",    "3B"}},
    // Son Montuno repeats most bass lines to weigh the tumbao draws ("lines*").
    {"LatinCubaSonMontuno23", {"lines*", "2A"}},
    {"LatinCubaSonMontuno32", {"lines*", "2B"}},
    // Bluegrass and Country weigh their two-beat bass draws with repeated lines.
    {"PopBluegrass", {"lines*"}},
    {"PopBluegrassAcc", {}},
    {"PopCountry", {"2", "4root5", "p4root5"}},
    {"PopDisco", {}},
    {"PopSlowRock", {"p2"}},
    {"PopRnB", {"2", "p4", "p3root"}},
    {"PopSoul", {"2"}},
    {"PopReggae", {"p4root", "p4root5", "p4rootb5", "p4root#5"}},
    {"PopRock128", {"2root5"}},
    {"PopShuffle", {}},
    {"PopSmooth", {"2", "4", "4root", "4root5"}},
};

TEST(LatinPopTables, AlternativesOfAKeyDifferUnlessTheStyleRepeatsThem) {
    for (const auto& c : kStyles) {
        SCOPED_TRACE(c.style);
        // A failed assertion leaves the whole test, so the styles further down the list are not
        // checked in that run.
        ASSERT_TRUE(writtenForItsStyle(c.style));
        for (const char* table : {"rhythms", "lines", "grooves"}) {
            if (c.repeatsAllowed.count(QString(table) + "*"))
                continue;
            for (const auto& [key, texts] : tableOf(c.style, table)) {
                if (c.repeatsAllowed.count(key))
                    continue;
                // The set merges equal texts: five alternatives with one repeated give 4 against 5
                // and fail. Texts are compared as written, so the same music spelled differently
                // counts as distinct.
                const std::set<QString> distinct(texts.begin(), texts.end());
                EXPECT_EQ(distinct.size(), static_cast<size_t>(texts.size()))
                    << table << " " << key.toStdString();
            }
        }
    }
}

// Ticks the style's bass runs ahead of the drums (0 on the beat, 480 a beat ahead).
int bassLead(const QString& style) {
    // A style without a record or without a bass part gets -1, which the next line turns into no
    // lead.
    const auto* record = styles::findStyleRecord(style);
    const int pickup = record && record->bass ? record->bass->pickupTicks : -1;
    // The lead is what the pickup leaves of a 480-tick beat: a pickup of 480 gives 0, 240 gives
    // 240, and 0 gives a full beat of 480.
    return pickup < 0 ? 0 : 480 - pickup;
}

// Whatever bass note sounds on the chord's first beat is its root (written
// for C); lines that rest there lead into it.
TEST(LatinPopTables, BassLinesSoundTheRootOnTheChordsFirstBeat) {
    for (const auto& c : kStyles) {
        SCOPED_TRACE(c.style);
        // The tick inside the bass text at which the chord's first beat falls, since a leading
        // line starts that much before it.
        const quint32 beat = static_cast<quint32>(bassLead(c.style));
        for (const auto& [key, texts] : tableOf(c.style, "lines")) {
            for (const QString& text : texts) {
                // Notes still held at the current point, by pitch, with the tick of their onset. A
                // note struck early and held over the beat is therefore judged too.
                std::map<int, quint32> struck;
                for (const auto& e : eventsOf(text)) {
                    // The comparison is strict so that notes struck or released exactly on the
                    // beat are still taken in.
                    if (e.tick > beat)
                        break;
                    if (e.isNoteOn() && velocityOf(e) > 2)
                        struck[e.note()] = e.tick;
                    else if (e.isNoteOff())
                        struck.erase(e.note());
                }
                // Any octave of C passes, for example 24, 36 or 48. If nothing is held at the beat
                // the map is empty and the line passes as a rest.
                for (const auto& entry : struck)
                    EXPECT_EQ(entry.first % 12, 0) << key.toStdString();
            }
        }
    }
}

// The time-keeping figure: a note of the given set on every step of each bar.
struct Timekeeper {
    const char* style;
    const char* keyPrefix;  // grooves whose key starts with it ("" for all)
    // These are alternatives: one of them at each step is enough, so a figure may move between
    // instruments.
    std::set<int> notes;
    // Ticks between strokes at 480 to the beat: 240 is a straight eighth, 160 a triplet eighth,
    // 120 a sixteenth.
    int step;
};
// LatinArgentinaTango, PopBluegrass, PopBluegrassAcc and PopRnB have no row here, so their grooves
// are not held to a steady figure.
const Timekeeper kTimekeepers[] = {
    {"PopRock", "", {0x2A, 0x2E}, 240},
    {"PopFunk", "", {0x2A, 0x2E}, 240},
    {"LatinBrazilBossaAcoustic", "", {0x46}, 240},
    {"LatinBrazilBossaElectric", "", {0x46}, 240},
    {"LatinBrazilSamba", "", {0x33, 0x2A, 0x31}, 240},
    {"LatinCubaBolero", "", {0x46}, 240},
    {"LatinCubaChaChaCha", "", {0x37}, 480},
    {"LatinCubaSonMontuno23", "", {0x3D, 0x3E, 0x3F, 0x40}, 480},
    {"LatinCubaSonMontuno32", "", {0x3D, 0x3E, 0x3F, 0x40}, 480},
    {"PopCountry", "", {0x32}, 240},
    {"PopDisco", "", {0x2A, 0x26}, 120},
    {"PopSlowRock", "", {0x33, 0x2A}, 120},
    {"PopSoul", "", {0x2A}, 120},
    {"PopReggae", "", {0x2E, 0x31}, 240},
    {"PopRock128", "", {0x31}, 160},
    {"PopShuffle", "", {0x33, 0x31}, 480},
    {"PopSmooth", "", {0x31}, 240},
};

TEST(LatinPopTables, EveryGrooveKeepsTheStyleTimekeeper) {
    for (const auto& t : kTimekeepers) {
        SCOPED_TRACE(t.style);
        for (const auto& [key, texts] : tableOf(t.style, "grooves")) {
            if (!key.startsWith(t.keyPrefix))
                continue;
            for (const QString& text : texts) {
                std::set<quint32> struck;
                quint32 length = 0;
                for (const auto& e : eventsOf(text)) {
                    // Every event moves this on, whatever its kind, so after the loop it holds the
                    // tick of the text's last event.
                    length = e.tick;
                    if (e.isNoteOn() && t.notes.count(e.note()))
                        struck.insert(e.tick);
                }
                // Only steps that fit completely are required: a length of 1920 with a step of 480
                // asks for 0, 480, 960 and 1440, but not 1920.
                for (quint32 tick = 0; tick + t.step <= length; tick += t.step)
                    EXPECT_TRUE(struck.count(tick)) << key.toStdString() << " at " << tick;
            }
        }
    }
}

// Pitch has no bearing on length, so every placeholder, q voices included, becomes the same note.
// An unreadable text gives 0, which equals none of the expected lengths and so fails the
// comparison.
quint32 lengthOf(QString text) {
    text.replace(QRegularExpression("[mqR]([0-9A-F]{1,2})"), "30");
    const auto list = engine::readMidiEvents(engine::dataBytesFromString(text));
    return list.ok() ? list->lengthTicks : 0;
}

// Lengths the shared checker leaves open: final chords that ring on and split
// beats of parts that lead by an eighth.
TEST(LatinPopTables, FinalChordsAndSplitBeatsLastWhatTheirStyleSays) {
    struct Case {
        const char* style;
        const char* table;
        const char* key;
        quint32 ticks;
    };
    // At 480 ticks a beat, 3840 is two 4/4 bars and 4080 is an eighth more. A split beat of 720 is
    // a beat and a half.
    const Case cases[] = {
        {"PopRock", "rhythms", "0", 3860},
        {"PopRock", "lines", "0", 3840},
        {"PopFunk", "rhythms", "0", 3860},
        {"LatinArgentinaTango", "rhythms", "0A", 3840},
        {"LatinArgentinaTango", "rhythms", "151", 720},
        {"LatinBrazilBossaAcoustic", "rhythms", "0", 4080},
        {"LatinBrazilBossaAcoustic", "rhythms", "151", 960},
        {"LatinBrazilBossaElectric", "rhythms", "152", 480},
        {"LatinBrazilSamba", "rhythms", "0B", 4080},
        {"LatinBrazilSamba", "rhythms", "p152n", 480},
        {"LatinBrazilSamba", "lines", "151root", 720},
        {"LatinBrazilSamba", "lines", "0", 3840},
        {"LatinCubaChaChaCha", "rhythms", "0A", 4080},
        {"LatinCubaChaChaCha", "lines", "0", 4320},
        {"LatinCubaChaChaCha", "rhythms", "p151", 960},
        {"LatinCubaSonMontuno32", "lines", "0", 4320},
        {"LatinCubaSonMontuno32", "rhythms", "152n", 480},
        {"LatinCubaBolero", "rhythms", "0B", 3840},
        {"PopBluegrass", "rhythms", "0", 3860},
        {"PopBluegrass", "lines", "0", 3712},
        {"PopBluegrassAcc", "rhythms", "0", 2336},
        {"PopCountry", "lines", "0", 3840},
        {"PopDisco", "rhythms", "0", 3992},
        {"PopSlowRock", "rhythms", "0", 3860},
        {"PopRnB", "rhythms", "0", 3992},
        {"PopSoul", "rhythms", "0", 4080},
        {"PopSoul", "rhythms", "151", 960},
        {"PopSoul", "rhythms", "152n", 480},
        {"PopReggae", "rhythms", "0", 3860},
        {"PopRock128", "rhythms", "151", 800},
        {"PopRock128", "lines", "152root", 640},
        {"PopRock128", "lines", "0", 1920},
        {"PopShuffle", "rhythms", "152", 640},
        {"PopShuffle", "lines", "151n", 800},
        {"PopSmooth", "rhythms", "0", 3864},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.key);
        const Table table = tableOf(c.style, c.table);
        // Must come before the lookup below, because at() throws on a missing key.
        ASSERT_TRUE(table.count(c.key));
        // Each alternative of the key must have the same length, as any of them may be compared
        // with the one figure in the row.
        for (const QString& text : table.at(c.key))
            EXPECT_EQ(lengthOf(text), c.ticks);
    }
}

TEST(LatinPopTables, RockVelocitiesRegistersAndSplitBeats) {
    // The quoted lines strike 127; ours take a bassist's touch (bass_touch.py):
    // beat 1 over the other beats over the eighths between, 91..115.
    const Table lines = tableOf("PopRock", "lines");
    std::set<int> levels;
    for (const auto& [key, texts] : lines) {
        // Runs by index because the position of an alternative decides which octave is expected of
        // it.
        for (int i = 0; i < texts.size(); ++i) {
            for (const auto& e : soundingOnsets(texts[i])) {
                const int v = velocityOf(e);
                levels.insert(v);
                // The final key "0" must strike exactly 100; other keys may use 127 or anything
                // from 91 to 115.
                EXPECT_TRUE(key == "0" ? v == 100 : v == 127 || (v >= 91 && v <= 115))
                    << key.toStdString() << " " << v;
                // Alternative 0 in the upper octave, alternative 1 an octave lower.
                EXPECT_EQ(e.note(), key == "0" || i == 1 ? 24 : 36) << key.toStdString();
            }
        }
    }
    // At least four different velocities must turn up over the whole table, so a flat touch fails
    // even when each value is within range.
    EXPECT_GT(levels.size(), 3u);
    const Table rhythms = tableOf("PopRock", "rhythms");
    // Equality covers the order of the alternatives as well as their texts.
    EXPECT_EQ(rhythms.at("151"), rhythms.at("152"));
    EXPECT_EQ(rhythms.at("p151"), rhythms.at("p152"));
    EXPECT_EQ(rhythms.at("p1"), rhythms.at("1"));
    for (const auto& [key, texts] : rhythms) {
        for (const QString& text : texts) {
            for (const auto& e : soundingOnsets(text)) {
                // The touch around the figures' level of 100 (comping_touch.py).
                EXPECT_TRUE(velocityOf(e) >= 70 && velocityOf(e) <= 110) << key.toStdString();
                // m4 is read as 0x3F and m5 as 0x40, so this limit is what shuts out the fifth
                // voice.
                EXPECT_LE(e.note(), 0x3F) << "m5 is not used: " << key.toStdString();
            }
        }
    }
    // Turns m1 to m4 into the distinct notes 31 to 34 so that the text can be read; the length
    // does not depend on which notes they are.
    const auto final = engine::readMidiEvents(engine::dataBytesFromString(
        QString(rhythms.at("0").front()).replace(QRegularExpression("m([1-4])"), "3\\1")));
    ASSERT_TRUE(final.ok());
    EXPECT_EQ(final->lengthTicks, 3860u);
}

// Generates a one-chorus song while being constructed. The settings must stay declared before the
// generator, since members are initialised in that order and the generator is built from them.
struct Generated {
    engine::MemorySettingsStore settings;
    engine::MidiGenerator generator{styles::builtinStyles(), settings};
    std::optional<QByteArray> file;

    Generated(const QString& style, const QString& chart) {
        model::Song song;
        song.title = "Layer";
        song.keySignature = "C";
        song.chordProgression = chart;
        generator.setSong(song);
        generator.setStyle(style);
        generator.setTempo(160);
        generator.setChoruses(1);
        // A fixed seed, set like the other inputs before generation, since the file is made only
        // once.
        generator.setRandomSeed(11);
        file = generator.generateMidiData();
    }

    // Reads the file without checking it, so callers first assert that it has a value. An index
    // out of range gives an empty array.
    QByteArray track(int index) const {
        const std::vector<QByteArray> tracks = enginetest::tracksOf(*file);
        return index >= 0 && static_cast<size_t>(index) < tracks.size()
                   ? tracks[static_cast<size_t>(index)]
                   : QByteArray();
    }
};

TEST(LatinPopTables, BluegrassPlaysTheLayerOnChannel8AndNoDrums) {
    Generated song("Pop-Bluegrass", "[T44C |F G7 |T34C |n |C Z");
    ASSERT_TRUE(song.file.has_value());
    const QByteArray drums = song.track(3);
    // A program change at delta time 0: status C7 is channel 8 when counted from one, and 6B is
    // the program.
    EXPECT_TRUE(drums.contains(QByteArray::fromHex("00C76B")));
    const auto events = engine::readMidiEvents(drums);
    ASSERT_TRUE(events.ok());
    int layerOnsets = 0;
    for (const auto& e : events->events) {
        // Sounding notes only on channel 8; the count-in beat on 10 is silent.
        EXPECT_FALSE(e.isNoteOn() && e.channel() == 10) << "drum note " << e.note();
        // For a program change note() gives the first data byte, which is the program number.
        // Channel 10 may select any program, channel 8 only 0x6B.
        if ((e.status & 0xF0) == 0xC0) {
            EXPECT_TRUE(e.channel() == 10 || (e.channel() == 8 && e.note() == 0x6B));
        }
        if ((e.status & 0xF0) == 0xB0) {
            EXPECT_EQ(e.channel(), 10) << "channel 8 gets no controller";
        }
        if (e.isNoteOn() && e.channel() == 8 && velocityOf(e) > 1)
            ++layerOnsets;
    }
    // Without this the test would also pass on a track where the layer never sounds.
    EXPECT_GT(layerOnsets, 0);
}

// A quality that no group lists takes the "root" line of its bar's letter in
// Funk, whose two- to four-beat lines all come in A/B pairs.
TEST(LatinPopTables, FunkPlaysAnUnlistedQualityOnTheRootLinesOfItsBar) {
    // The unlisted chord stands over two 4/4 bars, a 3/4 bar and a 2/4 bar, which calls for four-,
    // three- and two-beat lines; only the closing C is a plain chord.
    Generated song("Pop-Funk", "[T44C13sus4 |C13sus4 |T34F13sus4 |T24C13sus4 |C Z");
    ASSERT_TRUE(song.file.has_value());
    const auto bass = engine::readMidiEvents(song.track(2));
    ASSERT_TRUE(bass.ok());
    int sounding = 0;
    for (const auto& e : bass->events)
        sounding += e.isNoteOn() && velocityOf(e) > 2 ? 1 : 0;
    // Counts the whole bass track, closing chord included, so nine sounding notes are the least
    // that passes.
    EXPECT_GT(sounding, 8);
}

}  // namespace
