#include "engine/shared_midi_file.h"
#include "engine/generation_ranges.h"
#include "engine/midi_generator.h"
#include "midi_tracks.h"
#include "test_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using enginetest::eventsOf;
using enginetest::tracksOf;

engine::Performance performed(const QString& chart, int keyDiff,
                              std::optional<int> countIn = std::nullopt) {
    engine::MemorySettingsStore settings;
    engine::StyleRegistry registry;
    registry.add("TestSwing", [](engine::SettingsStore& s) {
        return std::make_unique<enginetest::TestStyle>(s, true);
    });
    engine::MidiGenerator generator{registry, settings};
    engine::GenerationRequest request;
    request.song.title = "Meters";
    request.song.keySignature = "Bb";
    request.song.chordProgression = chart;
    request.style = "Test-Swing";
    request.tempo = 120;
    request.choruses = 1;
    request.keySignatureDiff = keyDiff;
    request.seed = 7;
    request.countInBars = countIn;
    return generator.perform(request);
}

// (tick, meta type, data) of the meta events of one track.
std::vector<std::pair<quint32, QByteArray>> metas(const QByteArray& track, quint8 type) {
    std::vector<std::pair<quint32, QByteArray>> out;
    for (const auto& event : eventsOf(track))
        if (event.status == 0xFF && event.metaType == type)
            out.emplace_back(event.tick, event.data);
    return out;
}

// A shared file carries its meters on the conductor's bar lines only, with no closing
// 4/4, and names the key it plays in; every note stays where the played file has it.
TEST(SharedMidiFile, MetersOnTheBarLinesAndThePlayedKey) {
    const engine::Performance performance = performed("[T34C  |F  |T44G7   |C   Z", 2);
    ASSERT_TRUE(performance.ok()) << (performance.error ? performance.error->detail.toStdString()
                                                        : std::string());
    const auto shared = engine::sharedMidiFile(performance, "C");
    ASSERT_TRUE(shared.ok());
    const auto tracks = tracksOf(*shared);
    const auto played = tracksOf(performance.midi);
    ASSERT_EQ(tracks.size(), 5u);
    ASSERT_EQ(played.size(), 5u);

    const auto meters = metas(tracks[0], 0x58);
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0], std::make_pair(0u, QByteArray::fromHex("03021808")));
    // The third bar's line: the count-in's bar and two bars of 3/4 before it.
    const quint32 thirdBar = quint32(performance.barMarks[2].beat * 480);
    EXPECT_EQ(meters[1], std::make_pair(thirdBar, QByteArray::fromHex("04021808")));
    EXPECT_EQ(metas(tracks[0], 0x59),
              (std::vector<std::pair<quint32, QByteArray>>{{0u, QByteArray::fromHex("0000")}}));
    for (size_t t = 1; t < 5; ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(metas(tracks[t], 0x58).empty());
        std::vector<std::pair<quint32, QByteArray>> sharedNotes, playedNotes;
        for (const auto& e : eventsOf(tracks[t]))
            if (e.status != 0xFF)
                sharedNotes.emplace_back(e.tick, e.data);
        for (const auto& e : eventsOf(played[t]))
            if (e.status != 0xFF)
                playedNotes.emplace_back(e.tick, e.data);
        EXPECT_EQ(sharedNotes, playedNotes);
    }
}

// The bar lines of a file's meter grid: from each meter event, one bar of it after
// another up to the next event, and to `end`.
std::vector<quint32> gridBarLines(const std::vector<std::pair<quint32, QByteArray>>& meters,
                                  quint32 end) {
    std::vector<quint32> lines;
    for (size_t m = 0; m < meters.size(); ++m) {
        const QByteArray& data = meters[m].second;
        const quint32 bar = quint32(quint8(data[0])) * 480 * 4 >> quint8(data[1]);
        const quint32 until = m + 1 < meters.size() ? meters[m + 1].first : end;
        for (quint32 tick = meters[m].first; tick < until; tick += bar)
            lines.push_back(tick);
    }
    return lines;
}

// Every bar the file plays starts on a bar line of its meter grid, with a count-in of
// any kind or none (the beat the file then leads with is a bar of its own).
TEST(SharedMidiFile, TheMeterGridIsTheMusicsWithAnyCountIn) {
    for (const QString chart :
         {"[T44C   |F   |G7   |C   Z", "[T34C  |F  |T44G7   |C   Z", "[T68C     |F     Z"}) {
        // The choices of `--count-in`: none (the style's pickup beat), one bar, two,
        // two from 141 bpm.
        for (const int choice : {0, 1, 2, 3}) {
            SCOPED_TRACE(chart.toStdString() + ", count-in " + std::to_string(choice));
            const engine::Performance performance =
                performed(chart, 0, engine::countInCode(choice));
            ASSERT_TRUE(performance.ok());
            const auto shared = engine::midiFileWithBarLineMeters(performance);
            ASSERT_TRUE(shared.ok());
            const auto meters = metas(tracksOf(*shared)[0], 0x58);
            ASSERT_FALSE(meters.empty());
            EXPECT_EQ(meters.front().first, 0u);
            const quint32 end = quint32(performance.barMarks.last().beat * 480) + 1;
            const std::vector<quint32> lines = gridBarLines(meters, end);
            for (const engine::MeasureMark& mark : performance.barMarks) {
                const auto tick = quint32(mark.beat * 480 + 0.5f);
                EXPECT_NE(std::find(lines.cbegin(), lines.cend(), tick), lines.cend())
                    << "a bar at tick " << tick << " off the grid";
            }
        }
    }
}

TEST(SharedMidiFile, TheKeySignatureIsTheKeyPlayed) {
    const engine::Performance performance = performed("[T44C   |F   Z", 0);
    ASSERT_TRUE(performance.ok());
    struct Case {
        const char* key;
        const char* data;
    };
    for (const Case& c : {Case{"Bb", "FE00"}, Case{"E", "0400"}, Case{"F#-", "0301"},
                          Case{"Db", "FB00"}, Case{"?", "0000"}}) {
        SCOPED_TRACE(c.key);
        const auto shared = engine::sharedMidiFile(performance, c.key);
        ASSERT_TRUE(shared.ok());
        const auto keys = metas(tracksOf(*shared)[0], 0x59);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].second, QByteArray::fromHex(c.data));
    }
    engine::Performance broken = performance;
    broken.midi.chop(3);
    EXPECT_FALSE(engine::sharedMidiFile(broken, "C").ok());
}

}  // namespace
