#include "audio/midi_file.h"
#include "audio/gm_map.h"
#include "audio/midi_sequence.h"

#include "smf_builder.h"

#include <gtest/gtest.h>

using audio::MidiFile;
using audio::MidiSequence;
using audio_test::SmfBuilder;

TEST(MidiFile, MergesTracksAndTakesTheTempoMapFromAnyTrack) {
    // The tempo change sits in the second track, as some writers put it.
    const QByteArray bytes =
        SmfBuilder()
            .track({SmfBuilder::noteOn(0, 0, 60, 100), SmfBuilder::noteOff(960, 0, 60)})
            .tempoTrack({{0, 120.0}, {480, 60.0}}, 960)
            .track({SmfBuilder::noteOn(480, 9, 36, 90)}, 1920)
            .bytes();
    auto file = MidiFile::parse(bytes);
    ASSERT_TRUE(file.ok()) << file.error().detail.toStdString();
    ASSERT_EQ(file->events.size(), 3u);
    EXPECT_EQ(file->events[1].tick, 480);
    EXPECT_EQ(file->events[1].channel(), 9);
    EXPECT_EQ(file->lengthTicks, 1920);
    // 480 ticks at 120 bpm (0.5 s), then 1440 at 60 bpm (3 s).
    EXPECT_DOUBLE_EQ(file->secondsAtTick(1920), 3.5);

    const MidiSequence sequence = MidiSequence::fromFile(*file, 24000);
    EXPECT_EQ(sequence.events[1].frame, 12000);
    EXPECT_EQ(sequence.events[2].frame, 36000);  // tick 960: 0.5 s + 1 s
    EXPECT_EQ(sequence.lengthFrames, 84000);
    EXPECT_EQ(sequence.lengthMs(), 3500u);
    EXPECT_EQ(sequence.usedChannels, (std::vector<int>{0, 9}));
}

TEST(MidiFile, ReadsRunningStatusAndSkipsMetaAndSysex) {
    QByteArray track;
    track.append("\x00\x90\x3C\x64", 4);      // note on
    track.append("\x00\x40\x64", 3);          // running status: second note on
    track.append("\x00\xFF\x01\x02hi", 6);    // text meta
    track.append("\x00\xF0\x02\x7E\xF7", 5);  // sysex
    track.append("\x83\x60\x3C\x00", 4);      // running status after meta and sysex
    track.append("\x00\xFF\x2F\x00", 4);
    QByteArray bytes("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 14);
    bytes += "MTrk";
    bytes.append(char(0)).append(char(0)).append(char(0)).append(char(track.size()));
    bytes += track;
    auto file = MidiFile::parse(bytes);
    ASSERT_TRUE(file.ok()) << file.error().detail.toStdString();
    ASSERT_EQ(file->events.size(), 3u);
    EXPECT_EQ(file->events[1].data1, 0x40);
    EXPECT_EQ(file->events[2].tick, 480);
    EXPECT_EQ(file->events[2].status, 0x90);
    EXPECT_EQ(file->events[2].data2, 0);
}

TEST(MidiFile, MalformedInputGivesAnErrorNotACrash) {
    const QByteArray good = SmfBuilder().track(audio_test::beatNotes(0, 60, 4)).bytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* key;
    };
    QByteArray smpte = good;
    smpte[12] = char(0xE7);
    QByteArray noStatus = good;
    noStatus[22 + 1] = 0x3C;  // first event's status becomes a data byte
    const std::vector<Case> cases = {
        {"empty", {}, "audio.error.midi_malformed"},
        {"not a MIDI file", "RIFF....WAVE", "audio.error.midi_malformed"},
        {"cut in the track", good.left(good.size() - 7), "audio.error.midi_malformed"},
        {"cut in the header", good.left(10), "audio.error.midi_malformed"},
        {"SMPTE time", smpte, "audio.error.midi_unsupported"},
        {"data byte first", noStatus, "audio.error.midi_malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = MidiFile::parse(c.bytes);
        ASSERT_FALSE(file.ok());
        EXPECT_EQ(file.error().key, c.key);
    }
}

TEST(GmMap, MovesTheOriginalBanksNotesOntoTheGmKit) {
    EXPECT_EQ(audio::DrumKit::standard().note(60), 51);  // the ride figure
    EXPECT_EQ(audio::DrumKit::standard().note(36), 36);
    EXPECT_EQ(audio::gmDrumNote(9, 60), 60);  // channel 10 follows the style's kit
    EXPECT_EQ(audio::gmDrumNote(0, 60), 60);  // melodic channels untouched
    EXPECT_EQ(audio::gmDrumNote(6, 87), 31);  // drumsticks click
    EXPECT_EQ(audio::gmDrumNote(6, 75), 75);  // clave is GM already
    EXPECT_TRUE(audio::isDrumChannel(6));
    EXPECT_TRUE(audio::isDrumChannel(9));
    EXPECT_FALSE(audio::isDrumChannel(7));
}

TEST(GmMap, MappedFileMovesTheClickToChannelTenAndMapsTheRide) {
    const QByteArray bytes =
        SmfBuilder()
            .track({SmfBuilder::noteOn(0, 9, 60, 70), SmfBuilder::noteOff(240, 9, 60)})
            .track({SmfBuilder::noteOn(0, 6, 87, 127),
                    {10, {0x57, 0x00}},  // running status note-off
                    SmfBuilder::noteOn(20, 0, 60, 90)})
            .bytes();
    auto mapped = MidiFile::parse(audio::gmMappedMidiFile(bytes));
    ASSERT_TRUE(mapped.ok());
    ASSERT_EQ(mapped->events.size(), 5u);
    const auto& e = mapped->events;
    EXPECT_EQ(e[0].status, 0x99);
    EXPECT_EQ(e[0].data1, 51);
    EXPECT_EQ(e[1].status, 0x99);  // click, now on channel 10
    EXPECT_EQ(e[1].data1, 31);
    EXPECT_EQ(e[2].status, 0x99);
    EXPECT_EQ(e[2].data1, 31);
    EXPECT_EQ(e[3].status, 0x90);  // the piano stays where it was
    EXPECT_EQ(e[3].data1, 60);
    EXPECT_EQ(audio::gmMappedMidiFile("garbage"), QByteArray("garbage"));
}

// A style's drums go on the kit its drummer plays, by class or display name: the
// ballads' every-beat floor tom is the brush swirl of the Brush kit, the high tom a
// brush tap; the bank select comes before the kit's program; our own synthesizer's
// copy keeps the click on its channel.
TEST(GmMap, StylesPlayTheirOwnKit) {
    const audio::DrumKit ballad = audio::drumKitFor(QStringLiteral("JazzBalladEven"));
    EXPECT_EQ(ballad, audio::drumKitFor(QStringLiteral("Jazz-Ballad Even")));
    EXPECT_EQ(ballad.program, 40);
    EXPECT_EQ(audio::drumKitFor(QStringLiteral("Jazz-Medium Swing")).program, 32);
    EXPECT_EQ(audio::drumKitFor(QStringLiteral("No Such Style")), audio::DrumKit::standard());

    const QByteArray bytes = SmfBuilder()
                                 .track({{0, {0xC9, 0x00}},
                                         SmfBuilder::noteOn(0, 9, 41, 70),
                                         SmfBuilder::noteOn(0, 9, 50, 70),
                                         SmfBuilder::noteOn(0, 9, 60, 70),
                                         SmfBuilder::noteOn(0, 6, 84, 127)})
                                 .bytes();
    for (const bool forOthers : {true, false}) {
        SCOPED_TRACE(forOthers ? "exported" : "played");
        const auto mapped = MidiFile::parse(forOthers ? audio::gmMappedMidiFile(bytes, ballad)
                                                      : audio::withDrumKit(bytes, ballad));
        ASSERT_TRUE(mapped.ok());
        std::vector<std::vector<int>> events;
        for (const auto& e : mapped->events)
            events.push_back({e.status, e.data1});
        const int click = forOthers ? 0x99 : 0x96;
        const int clickNote = forOthers ? 33 : 84;
        EXPECT_EQ(events, (std::vector<std::vector<int>>{{0xB9, 0x00},
                                                         {0xB9, 0x20},
                                                         {0xC9, 40},
                                                         {0x99, 40},
                                                         {0x99, 38},
                                                         {0x99, 51},
                                                         {click, clickNote}}));
    }
}

// The click's program change (116 for the original banks' click kit) would change the
// drum kit on channel 10: the mapped file leaves it out, its time going to the next
// event, and keeps the drums' own kit choice.
TEST(GmMap, NoClickProgramChangeReachesChannelTen) {
    const QByteArray bytes =
        SmfBuilder()
            .track({{0, {0xC9, 0x00}}, SmfBuilder::noteOn(0, 9, 36, 90)})
            .track(
                {{0, {0xC6, 0x74}}, {0, {0xB6, 0x07, 0x64}}, SmfBuilder::noteOn(480, 6, 84, 127)})
            .bytes();
    const auto mapped = MidiFile::parse(audio::gmMappedMidiFile(bytes));
    ASSERT_TRUE(mapped.ok());
    std::vector<std::pair<int64_t, uint8_t>> programs;
    int64_t clickTick = -1;
    for (const auto& e : mapped->events) {
        if (e.kind() == 0xC0)
            programs.emplace_back(e.tick, e.data1);
        if (e.kind() == 0x90 && e.data1 == 33)
            clickTick = e.tick;
    }
    EXPECT_EQ(programs, (std::vector<std::pair<int64_t, uint8_t>>{{0, 0}}));  // standard kit
    EXPECT_EQ(clickTick, 480);
}
