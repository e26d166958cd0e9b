/*
 * Checks that a single perform() call, which takes a whole request, gives the same result as
 * setting a generator up step by step, and that refusals, count-in and notifications behave. The
 * fixture registers one swing style and gives its generator a notification centre of its own.
 * Requests carry a fixed seed, without which comparing files byte for byte would mean nothing.
 */
#include "engine/engine_notifications.h"
#include "engine/midi_generator.h"
#include "foundation/notification_center.h"
#include "foundation/settings_keys.h"
#include "test_style.h"

#include <gtest/gtest.h>

namespace {

struct PerformanceFixture : ::testing::Test {
    // The generator is handed the settings, registry and centre declared here, so they stay above
    // it: members are built in this order and destroyed in reverse.
    engine::MemorySettingsStore settings;
    engine::StyleRegistry registry;
    foundation::NotificationCenter center;
    engine::MidiGenerator generator{registry, settings, nullptr, &center};

    PerformanceFixture() {
        // Registered without a hyphen, while requests ask for "Test-Swing"; the lookup has to
        // treat the two as the same style.
        registry.add("TestSwing", [](engine::SettingsStore& s) {
            return std::make_unique<enginetest::TestStyle>(s, true);
        });
    }

    static engine::GenerationRequest request(const QString& chart) {
        engine::GenerationRequest r;
        r.song.title = "Ten Chars!";
        r.song.keySignature = "C";
        r.song.chordProgression = chart;
        r.style = "Test-Swing";
        r.tempo = 120;
        r.choruses = 2;
        r.seed = 7;
        return r;
    }
};

TEST_F(PerformanceFixture, APerformanceIsWhatTheSettingsPathMakesWithItsMarks) {
    const engine::GenerationRequest r = request("[T44C7 |F7 |C7 |G7 Z");
    const engine::Performance performance = generator.perform(r);
    ASSERT_TRUE(performance.ok());
    EXPECT_FALSE(performance.error.has_value());
    // The generator's own arrays describe its latest run, so compare them before it performs
    // anything else.
    EXPECT_EQ(performance.barMarks, generator.measureMarksArray());
    EXPECT_EQ(performance.countInMarks, generator.countInMarksArray());
    EXPECT_EQ(performance.bars.size(), generator.wholeSongBarsArray().size());

    // A second generator takes the same input through setters, including the seed, so both make
    // the same random choices. It shares the registry and settings but no earlier state.
    engine::MidiGenerator other{registry, settings};
    other.setSong(r.song);
    other.setStyle(r.style);
    other.setTempo(r.tempo);
    other.setChoruses(r.choruses);
    other.setRandomSeed(*r.seed);
    const auto file = other.generateMidiData();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(performance.midi, *file);
}

TEST_F(PerformanceFixture, ARefusedGenerationSaysWhyAndHasNoFile) {
    engine::GenerationRequest r = request("");
    const engine::Performance empty = generator.perform(r);
    EXPECT_FALSE(empty.ok());
    ASSERT_TRUE(empty.error.has_value());
    EXPECT_EQ(empty.error->key, "PLAYER_EMPTY_ERROR");

    // The chart is valid this time, so the style name is the only reason left to refuse.
    r = request("[T44C7 |F7 Z");
    r.style = "No-Such Style";
    const engine::Performance unknown = generator.perform(r);
    ASSERT_TRUE(unknown.error.has_value());
    EXPECT_EQ(unknown.error->key, "PLAYER_UNKNOWN_STYLE_ERROR");
}

TEST_F(PerformanceFixture, TheCountInOfTheRequestWinsOverTheStoredOne) {
    settings.setValue(foundation::settings::kCountInBars.name(), 3);  // a one-beat pickup: no count-in marks
    engine::GenerationRequest r = request("[T44C7 |F7 Z");
    EXPECT_TRUE(generator.perform(r).countInMarks.isEmpty());
    // The value is a code and not a number of bars: 1 gives two bars of 4/4, hence 8 marks, one
    // per beat. The stored 3 would give none.
    r.countInBars = 1;  // two bars
    EXPECT_EQ(generator.perform(r).countInMarks.size(), 8);
}

// Regression: the bar list went to the process's default centre even when the
// generator was given a centre of its own.
TEST_F(PerformanceFixture, TheBarListGoesToTheGeneratorsOwnCentre) {
    // Both centres are watched, because counting only the generator's own would miss a list posted
    // to the two of them.
    int own = 0, shared = 0;
    const auto ownToken =
        center.addObserver(engine::kSongBarsArrayNotification, [&](const auto&) { ++own; });
    const auto sharedToken = foundation::NotificationCenter::defaultCenter().addObserver(
        engine::kSongBarsArrayNotification, [&](const auto&) { ++shared; });
    ASSERT_TRUE(generator.perform(request("[T44C7 |F7 Z")).ok());
    // Takes no chart, so it works from the song the perform() call above left in the generator.
    // Each of the two calls posts the list once, which makes the expected count 2.
    ASSERT_TRUE(generator.generateSongMeasuresArrayForChordDiagrams());
    EXPECT_EQ(own, 2);
    EXPECT_EQ(shared, 0);
}

}  // namespace
