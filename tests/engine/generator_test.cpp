/*
 * Follows a chart from text to finished MIDI: song and settings go into the generator, and the
 * tests read back the file's bytes, the count-in and bar marks and the list of performed bars. The
 * check that turns chord widths into beat codes is tested on its own, on hand-built bars. Settings
 * have to be in place before generating; results are then read from the generator or, with
 * perform, from the returned performance. Tracks are picked by position: conductor, piano, bass,
 * drums, count-in clicks.
 */
#include "engine/midi_event_reader.h"
#include "engine/midi_generator.h"
#include "midi_tracks.h"
#include "model/bar_check.h"
#include "model/error_sink.h"
#include "test_style.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::MidiGenerator;
using enginetest::eventsOf;
using enginetest::tracksOf;

// A generator ready to run one chorus at 120 bpm. Both test styles are registered each time, so a
// test switches between swing and even feel by name alone.
struct Fixture {
    engine::MemorySettingsStore settings;
    engine::StyleRegistry registry;
    // Declared last because it is built from the two members above: they must exist before it and
    // are destroyed after it.
    MidiGenerator generator{registry, settings};

    explicit Fixture(const QString& chart, const QString& style = "Test-Swing") {
        registry.add("TestSwing", [](engine::SettingsStore& s) {
            return std::make_unique<enginetest::TestStyle>(s, true);
        });
        registry.add("TestEven", [](engine::SettingsStore& s) {
            return std::make_unique<enginetest::TestStyle>(s, false);
        });
        model::Song song;
        // The ten characters matter: the conductor track's expected length in
        // FileLayoutAndConductor counts them.
        song.title = "Ten Chars!";
        song.keySignature = "C";
        song.chordProgression = chart;
        generator.setSong(song);
        generator.setStyle(style);
        generator.setTempo(120);
        generator.setChoruses(1);
        // A fixed seed keeps the choices the same from run to run, so exact notes can be expected.
        generator.setRandomSeed(7);
    }
};

// Builds a bar of C7 chords, one per width. The width goes into the same field that later holds
// the beat code.
model::Measure bar(const QString& meter, std::initializer_list<int> widths) {
    model::Measure m;
    m.timeSignature = meter;
    for (int w : widths)
        m.chords.append(model::Chord{"C", "7", "", w});
    return m;
}

// Widths are relative, not beats: in 4/4 both {4, 4} and {1, 1} become two beats each, and {6, 2}
// becomes 3 and 1. An uneven pair may still be accepted, as {3, 2} is, while {2, 1} is refused.
TEST(BarCheck, WidthsBecomeBeatCodes) {
    struct Case {
        const char* meter;
        std::vector<int> widths;
        bool swing;
        // May be longer than widths, because a chord can be split to fill an odd meter: one chord
        // in 5/4 comes back as 3 and 2. In the 3/4, 7/8 and 9/8 rows the codes add up to the bar's
        // quarter notes if 15 and 152 each count as one and a half: 2 and 152 make the 3.5 of 7/8.
        std::vector<int> codes;  // empty: the bar is refused
        const char* error;
    };
    const Case cases[] = {
        {"44", {2, 2}, false, {2, 2}, ""},
        {"44", {1, 1, 1, 1}, false, {1, 1, 1, 1}, ""},
        {"44", {4, 4}, false, {2, 2}, ""},
        {"44", {6, 2}, false, {3, 1}, ""},
        {"44", {1, 1}, false, {2, 2}, ""},
        {"44", {1}, false, {4}, ""},
        {"44", {3, 2}, false, {2, 2}, ""},
        {"44", {2, 2, 1}, false, {}, "PLAYER_CHORD_SPACING_ERROR"},
        {"44", {2, 1}, false, {}, "PLAYER_CHORD_SPACING_ERROR"},
        {"34", {2, 2}, true, {15, 15}, ""},
        {"34", {3, 1}, true, {2, 1}, ""},
        {"54", {2}, false, {3, 2}, ""},
        {"54", {3, 1}, false, {3, 1, 1}, ""},
        {"74", {1, 3}, false, {2, 2, 3}, ""},
        {"22", {2}, false, {4}, ""},
        {"12", {2}, true, {4}, ""},
        {"78", {2}, false, {2, 152}, ""},
        {"78", {2}, true, {}, "PLAYER_CANNOT_PLAY_X8_ERROR"},
        {"24", {1, 1, 1}, false, {}, "PLAYER_TOO_MANY_CHORDS_X8_ERROR"},
        {"98", {1, 2}, false, {152, 152, 152}, ""},
        {"44", {0}, false, {}, "PLAYER_NO_BEATS_ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meter) + (c.swing ? " swing" : " straight"));
        model::Measure m;
        m.timeSignature = c.meter;
        for (int w : c.widths)
            m.chords.append(model::Chord{"C", "7", "", w});
        QList<model::Measure> bars = {m};
        // The bars are rewritten in place, so the codes are read from the same list afterwards.
        // The swing flag and the beats table must agree, hence both come from c.swing.
        const auto status =
            model::checkBarsAndSetBeatCodes(bars, c.swing, "Jazz-Test", model::BeatsTable(c.swing));
        // A refused bar has no codes worth comparing, so only the error key is checked before
        // moving on.
        if (c.codes.empty()) {
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().key, c.error);
            continue;
        }
        ASSERT_TRUE(status.ok()) << status.error().key.toStdString();
        std::vector<int> codes;
        for (const auto& chord : bars[0].chords)
            codes.push_back(chord.cells);
        EXPECT_EQ(codes, c.codes);
    }
    // A 3/2 bar is turned into 6/4, which has the same length, so the meter itself can change
    // during the check and not just the chords.
    QList<model::Measure> rewritten = {bar("32", {1})};
    ASSERT_TRUE(
        model::checkBarsAndSetBeatCodes(rewritten, false, "x", model::BeatsTable(false)).ok());
    EXPECT_EQ(rewritten[0].timeSignature, "64");
}

// Each chord is followed by as many spaces as its width, so the user sees the spacing that was
// refused: two after N.C., one after G7/B. The quality "n" prints as N.C. and hides the root C.
TEST(BarCheck, SpacingMessageDrawsTheBar) {
    model::Measure m;
    m.timeSignature = "44";
    m.chords = {model::Chord{"C", "n", "", 2}, model::Chord{"G", "7", "B", 1}};
    const auto error = model::chordSpacingError(m, 3);
    EXPECT_EQ(error.key, "PLAYER_CHORD_SPACING_ERROR");
    EXPECT_TRUE(error.detail.contains("|N.C.  G7/B |")) << error.detail.toStdString();
}

TEST(Generator, FileLayoutAndConductor) {
    Fixture f("[T44C |F |G7 |C Z");
    const auto file = f.generator.generateMidiData();
    ASSERT_TRUE(file.has_value()) << f.generator.lastError()->detail.toStdString();
    // The standard header chunk: six bytes of data, format 1, five tracks, and 0x01E0 = 480 ticks
    // per quarter note.
    EXPECT_EQ(file->left(14), QByteArray::fromHex("4D546864000000060001000501E0"));
    const auto tracks = tracksOf(*file);
    ASSERT_EQ(tracks.size(), 5u);
    // The meter, key and tempo events take 8 + 6 + 7 = 21 bytes and the end of track 4. The
    // remaining 14 fit a text event of four bytes plus the ten-character title.
    EXPECT_EQ(tracks[0].size(), 39);
    // In order: meter 4/4, key signature without sharps or flats, and tempo 0x07A120 = 500000
    // microseconds per quarter, which is 120 bpm. The string pieces break in the middle of a byte
    // and only read correctly when joined.
    EXPECT_TRUE(
        tracks[0].contains(QByteArray::fromHex("00FF5804040218080"
                                               "0FF590200000"
                                               "0FF510307A120")));
    // Each playing track ends one tick after its last event, not at the same tick.
    for (size_t t = 1; t < 5; ++t)
        EXPECT_TRUE(tracks[t].endsWith(QByteArray::fromHex("01FF2F00")));
    // Program 0, then reset all controllers, then volume 0x69 = 105, all at tick 0, so the channel
    // is set up before its first note. The reset comes before the volume so that it cannot disturb
    // it.
    EXPECT_TRUE(tracks[1].startsWith(QByteArray::fromHex("00C00000B0790000B00769")));
    // Count-in: cowbell then three rims; marks with six decimals.
    EXPECT_EQ(f.generator.countInMarksArray(),
              QStringList({"1.000000=1", "2.000000=2", "3.000000=3", "4.000000=*4"}));
    const auto clicks = eventsOf(tracks[4]);
    std::vector<int> notes;
    for (const auto& e : clicks)
        if (e.isNoteOn())
            notes.push_back(e.note());
    EXPECT_EQ(notes, std::vector<int>({0x38, 0x25, 0x25, 0x25}));
    EXPECT_EQ(f.settings.value("MIXER_CLICK_1_PERSISTENCE").toInt(), 900);
    ASSERT_EQ(f.generator.measureMarksArray().size(), 5);  // the closing bar too
    // Beats include the count-in: four beats of clicks put bar 1 at beat 4, and bar 4 at 4 + 3 * 4
    // = 16.
    EXPECT_EQ(f.generator.measureMarksArray()[0].beat, 4.0f);
    // A leading plus marks the first bar of a chorus.
    EXPECT_TRUE(f.generator.measureMarksArray()[0].text().startsWith('+'));
    EXPECT_EQ(f.generator.measureMarksArray()[3].beat, 16.0f);
}

// Setting 2 depends on the tempo: one bar up to 140, two bars from 141, where labels gain a bar
// number, as in 2-1. Setting 3 gives no count-in. The left side of a mark is its position in
// quarter notes starting at 1, so the second 6/8 click, a dotted quarter later, stands at 2.5. The
// star marks the last click.
TEST(Generator, CountInSettings) {
    struct Case {
        int setting;
        int tempo;
        const char* chart;
        QStringList marks;
    };
    const Case cases[] = {
        {2, 140, "[T44C |C Z", {"1.000000=1", "2.000000=2", "3.000000=3", "4.000000=*4"}},
        {2,
         141,
         "[T44C |C Z",
         {"1.000000=1-1", "2.000000=1-2", "3.000000=1-3", "4.000000=1-4", "5.000000=2-1",
          "6.000000=2-2", "7.000000=2-3", "8.000000=*2-4"}},
        {3, 120, "[T44C |C Z", {}},
        {0, 120, "[T68C |C Z", {"1=1", "2.5=*2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Fixture f(c.chart, "Test-Even");
        f.settings.setValue("COUNT_IN_BARS", c.setting);
        f.generator.setTempo(c.tempo);
        ASSERT_TRUE(f.generator.generateMidiData().has_value());
        EXPECT_EQ(f.generator.countInMarksArray(), c.marks);
    }
}

TEST(Generator, PracticeTempoStopsAt360AndIsWrittenOnce) {
    struct Case {
        int tempo;
        std::vector<int> bpm;
    };
    // Ten bpm are added per chorus. From 350 the second chorus reaches 360; the third and fourth
    // would pass it, stay at 360 and write no further tempo event.
    const Case cases[] = {{120, {120, 130, 140, 150}}, {350, {350, 360}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo);
        Fixture f("[T44C |G7 Z");
        f.generator.setTempo(c.tempo);
        f.generator.setChoruses(4);
        f.generator.setPracticeTempo(10);
        const auto file = f.generator.generateMidiData();
        ASSERT_TRUE(file.has_value());
        std::vector<int> bpm;
        // The tempo changes are in the drum track, not in the conductor track.
        for (const auto& e : eventsOf(tracksOf(*file)[3])) {
            if (e.status == 0xFF && e.metaType == 0x51) {
                const auto* d = reinterpret_cast<const quint8*>(e.data.constData());
                // The event holds microseconds per quarter in three bytes, high byte first. The
                // division truncates, so the file must truncate too: 350 bpm is written as 171428
                // and reads back as 350, whereas 171429 would read as 349.
                bpm.push_back(60000000 / ((d[0] << 16) | (d[1] << 8) | d[2]));
            }
        }
        EXPECT_EQ(bpm, c.bpm);
    }
}

// The display's chorus labels come from the performance: its tempos are the file's
// tempo events, its keys the keys its bars are written in.
TEST(Generator, ThePerformanceNamesEachChorusesPracticeTempoAndKey) {
    struct Case {
        const char* name;
        int tempo, bpmPerChorus, semitonesPerChorus, choruses, loopTimes;
        // Empty entries mean that this kind of practice is off, so the display has no label to
        // show; the key difference is still given, as 0.
        std::vector<std::optional<int>> tempos;
        std::vector<std::optional<QString>> keys;
        std::vector<int> keyDifferences;
    };
    const std::vector<Case> cases = {
        {"off",
         120,
         0,
         0,
         2,
         0,
         {std::nullopt, std::nullopt},
         {std::nullopt, std::nullopt},
         {0, 0}},
        {"tempo to the top",
         350,
         10,
         0,
         3,
         0,
         {350, 360, 360},
         {std::nullopt, std::nullopt, std::nullopt},
         {0, 0, 0}},
        {"keys",
         120,
         0,
         5,
         3,
         0,
         {std::nullopt, std::nullopt, std::nullopt},
         {QString("C"), QString("F"), QString("Bb")},
         {0, 5, 10}},
        {"both, looped twice", 120, 5, 7, 4, 2, {120, 125}, {QString("C"), QString("G")}, {0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f("[T44C |D-7 |G7 Z");
        // The request carries song, style, tempo and practice settings itself, so nothing is set
        // through the generator's setters here; the fixture supplies the registered styles.
        engine::GenerationRequest request;
        request.song.title = "Ten Chars!";
        request.song.keySignature = "C";
        request.song.chordProgression = "[T44C |D-7 |G7 Z";
        request.style = "Test-Swing";
        request.tempo = c.tempo;
        request.choruses = c.choruses;
        request.practiceTempo = c.bpmPerChorus;
        request.practiceKeys = c.semitonesPerChorus;
        // The loop covers bars 1 to 3, the whole chart, so only the number of passes differs from
        // an unlooped run.
        if (c.loopTimes > 0)
            request.loop = {1, 3, c.loopTimes};
        request.seed = 7;
        const engine::Performance performance = f.generator.perform(request);
        ASSERT_TRUE(performance.ok());
        std::vector<std::optional<int>> tempos;
        std::vector<std::optional<QString>> keys;
        std::vector<int> differences;
        for (const engine::PracticeChorus& chorus : performance.choruses) {
            tempos.push_back(chorus.tempo);
            keys.push_back(chorus.key);
            differences.push_back(chorus.keyDifference);
        }
        EXPECT_EQ(tempos, c.tempos);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(differences, c.keyDifferences);
        // The performance has one tempo per chorus but the file writes only changes, so repeats
        // are dropped before comparing: 350, 360, 360 becomes 350, 360.
        if (c.bpmPerChorus > 0 && c.loopTimes == 0) {
            std::vector<std::optional<int>> written;
            for (const auto& e : eventsOf(tracksOf(performance.midi)[3])) {
                if (e.status == 0xFF && e.metaType == 0x51) {
                    const auto* d = reinterpret_cast<const quint8*>(e.data.constData());
                    const int bpm = 60000000 / ((d[0] << 16) | (d[1] << 8) | d[2]);
                    if (written.empty() || written.back() != bpm)
                        written.push_back(bpm);
                }
            }
            std::vector<std::optional<int>> distinct;
            for (const auto& t : c.tempos)
                if (distinct.empty() || distinct.back() != t)
                    distinct.push_back(t);
            EXPECT_EQ(written, distinct);
        }
    }
}

TEST(Generator, PerformanceListWithPracticeKeysAndClosingTonic) {
    Fixture f("[T44C |D-7 |G7 Z");
    f.generator.setChoruses(3);
    f.generator.setPracticeKeys(5);
    ASSERT_TRUE(f.generator.generateMidiData().has_value());
    const auto& bars = f.generator.wholeSongBarsArray();
    // Three choruses of three bars, plus the closing bar.
    ASSERT_EQ(bars.size(), 10);
    EXPECT_EQ(bars[0].bar.chords[0].root, "C");
    // Five semitones up per chorus: C, then F, then Bb.
    EXPECT_EQ(bars[3].bar.chords[0].root, "F");
    EXPECT_EQ(bars[6].bar.chords[0].root, "Bb");
    for (int i : {0, 3, 6})
        EXPECT_TRUE(bars[i].bar.markedChordProgression.text().startsWith('+'));
    const auto& closing = bars[9].bar;
    // The closing bar is recognised by this text in place of a meter, and its chord has no width.
    // Code that reads meters from the list has to expect it.
    EXPECT_EQ(closing.timeSignature, "Stop");
    // In the last chorus the chart's G7 is ten semitones up, an F7, so the resolution lands on Bb
    // and not on the C of the written key.
    EXPECT_EQ(closing.chords[0].root + closing.chords[0].quality, "Bbadd9");  // G7 resolves
    EXPECT_EQ(closing.chords[0].cells, 0);
}

TEST(Generator, StartingBarAndErrors) {
    Fixture f("[T44C |D-7 |G7 |C Z");
    // Bar 9 does not exist in a four-bar chart. The same generator then succeeds from bar 3, so an
    // error does not block the next run; bars 3 and 4 plus the closing bar make three.
    f.generator.setStartingMeasureNumber(9);
    EXPECT_FALSE(f.generator.generateMidiData().has_value());
    EXPECT_EQ(f.generator.lastError()->key, "PLAYER_CANNOT_START_FROM_THIS_BAR");
    f.generator.setStartingMeasureNumber(3);
    ASSERT_TRUE(f.generator.generateMidiData().has_value());
    EXPECT_EQ(f.generator.wholeSongBarsArray().size(), 3);

    Fixture tempo("[T44C Z");
    // A tempo of 39 is not an error: it is replaced by 100, and the generator reports the replaced
    // value.
    tempo.generator.setTempo(39);
    ASSERT_TRUE(tempo.generator.generateMidiData().has_value());
    EXPECT_EQ(tempo.generator.tempo(), 100);

    Fixture unknown("[T44C Z", "Jazz-No Such Style");
    EXPECT_FALSE(unknown.generator.generateMidiData().has_value());
}

TEST(Generator, ThousandBarsPlayAndOneMoreIsRefused) {
    QString chart = "[T44";
    for (int i = 0; i < 1000; ++i)
        chart += "C |";
    // The space and Z after the last bar line add no bar, so this is exactly 1000; the extra C
    // below makes it 1001.
    Fixture ok(chart + " Z");
    EXPECT_TRUE(ok.generator.generateMidiData().has_value());
    Fixture tooLong(chart + "C Z");
    EXPECT_FALSE(tooLong.generator.generateMidiData().has_value());
    EXPECT_EQ(tooLong.generator.lastError()->key, "PLAYER_TOO_MANY_REPEATS_ERROR");
}

// The chart opens in 3/4 but the loop covers only the 4/4 bars, so the conductor must announce
// 4/4. Two bars played twice plus the closing bar give five.
TEST(Generator, LoopTakesItsOwnMeterForTheConductor) {
    Fixture f("[T34C |C |T44D |D Z");
    f.generator.setLoopStartMeasureNumber(3);
    f.generator.setLoopEndMeasureNumber(4);
    f.generator.setLoopTimes(2);
    const auto file = f.generator.generateMidiData();
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(tracksOf(*file)[0].contains(QByteArray::fromHex("00FF580404021808")));
    EXPECT_EQ(f.generator.wholeSongBarsArray().size(), 5);
}

TEST(Generator, SlashChordPlaysTheRootLineOnItsBass) {
    Fixture f("[T44C7/E Z");
    const auto file = f.generator.generateMidiData();
    ASSERT_TRUE(file.has_value());
    std::vector<int> notes;
    for (const auto& e : eventsOf(tracksOf(*file)[2]))
        if (e.isNoteOn())
            notes.push_back(e.note());
    ASSERT_FALSE(notes.empty());
    // 0x28 is an E, the note after the slash, so the line starts on the bass and not on the root
    // C.
    EXPECT_EQ(notes.front(), 0x28);
}

TEST(Generator, SwingOpensOnTheFirstMiddleGrooveAndClicksReplaceTheDrummer) {
    Fixture f("[T44C |C Z");
    const auto file = f.generator.generateMidiData();
    ASSERT_TRUE(file.has_value());
    const auto drums = eventsOf(tracksOf(*file)[3]);
    // 44 is the third meter: markers 0x40 + 2 * (5 * 2 + 1) for "44middle", alternative 0.
    bool opened = false;
    // 0x99 is a note-on on channel 10, the drum channel.
    for (const auto& e : drums)
        opened = opened || (e.status == 0x99 && e.note() == 0x40 + 22);
    EXPECT_TRUE(opened);

    Fixture click("[T44C Z", "Test-Even");
    click.settings.setValue("TestDrums", 402);
    const auto clicked = click.generator.generateMidiData();
    ASSERT_TRUE(clicked.has_value());
    std::vector<int> beats;
    for (const auto& e : eventsOf(tracksOf(*clicked)[3])) {
        // At 480 ticks per quarter the four-beat count-in ends at 1920, so this window is exactly
        // the first bar of the song. Entries that isNoteOn rejects are kept as 0, which shows
        // beats one and three as silent and rims on two and four.
        if ((e.status & 0xF0) == 0x90 && e.channel() == 10 && e.tick >= 1920 && e.tick < 3840) {
            beats.push_back(e.isNoteOn() ? e.note() : 0);
        }
    }
    EXPECT_EQ(beats, std::vector<int>({0, 0x25, 0, 0x25}));
}

}  // namespace

// A chord whose quality has no voicings is told once and played as no chord: the
// piano's no-chord rhythm and voicing, the bass line on the root. The alert says so.
TEST(Generator, AnUnknownQualityIsToldAndPlaysAsNoChord) {
    // Collects alerts so that their number and wording can be checked.
    struct Messages : model::ErrorSink {
        QStringList shown;
        void displayErrorMessage(const QString& text) override { shown << text; }
    };
    // Builds its own generator because the error sink is passed to the constructor, which Fixture
    // does not do. Style, tempo and seed are the same for each chart, so whole tracks can be
    // compared byte by byte.
    const auto generate = [](const QString& chart, QStringList* shown) {
        Messages messages;
        engine::MemorySettingsStore settings;
        engine::StyleRegistry registry;
        registry.add("TestEven", [](engine::SettingsStore& s) {
            return std::make_unique<enginetest::TestStyle>(s, false);
        });
        MidiGenerator generator{registry, settings, &messages};
        model::Song song;
        song.title = "Ten Chars!";
        song.keySignature = "C";
        song.chordProgression = chart;
        generator.setSong(song);
        generator.setStyle("Test-Even");
        generator.setTempo(120);
        generator.setChoruses(1);
        generator.setRandomSeed(7);
        const auto file = generator.generateMidiData();
        EXPECT_TRUE(file.has_value()) << chart.toStdString();
        // Copied out here because the sink is destroyed when the lambda returns.
        if (shown)
            *shown = messages.shown;
        // After a failure five empty tracks are returned, so the indexing below stays in range and
        // the test reports the failure instead of crashing.
        return file ? tracksOf(*file) : std::vector<QByteArray>(5);
    };
    QStringList shown;
    const auto unknown = generate("[T44Cfoo |Cfoo |G7 Z", &shown);
    const auto noChord = generate("[T44n |n |G7 Z", nullptr);
    // Naming the root as its own bass gives a reference for a bass line on the root.
    const auto onTheRoot = generate("[T44C/C |C/C |G7 Z", nullptr);
    // The contrast: without it, equal piano parts would prove little if the piano played a major
    // chord and no chord alike.
    const auto major = generate("[T44C |C |G7 Z", nullptr);
    EXPECT_EQ(unknown[1], noChord[1]) << "the piano plays the no-chord part";
    EXPECT_NE(unknown[1], major[1]);
    EXPECT_EQ(unknown[2], onTheRoot[2]) << "the bass plays its line on the root";
    // Two bars hold the unknown chord, yet there is one alert, naming the first of them.
    ASSERT_EQ(shown.size(), 1) << "told once";
    EXPECT_TRUE(shown[0].contains("Cfoo in bar 1")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("played as no chord")) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("major")) << shown[0].toStdString();
}
