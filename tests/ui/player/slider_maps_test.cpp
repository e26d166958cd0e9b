/*
 * Checks the functions that turn a slider position from 0 to 1 into a tempo, repeat count, key
 * offset, practice step or reverb level, and back. Forward maps cut down to a whole step, so the
 * round trips add a small nudge to keep float rounding from landing one step low.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/player/slider_maps.h"

namespace ui::player::slider_maps {
namespace {

TEST(SliderMaps, TempoWalksFortyToThreeSixtyInFivesAndBack) {
    int previous = 0;
    for (int i = 0; i <= 1000; ++i) {
        const float position = static_cast<float>(i) / 1000.0f;
        const int bpm = tempoForPosition(position);
        EXPECT_EQ(bpm % 5, 0);
        EXPECT_GE(bpm, previous) << position;
        previous = bpm;
    }
    EXPECT_EQ(tempoForPosition(0), 40);
    EXPECT_EQ(tempoForPosition(1), 360);
    // 40 + 0.51 * 320 = 203.2, which is cut to 203 and then down to a multiple of 5.
    EXPECT_EQ(tempoForPosition(0.51f), 200) << "203.2 -> 203 -> 200";
    for (int bpm = 40; bpm <= 360; bpm += 5) {
        SCOPED_TRACE(bpm);
        // The nudge is worth 1e-5 * 320 = 0.0032 bpm, far too little to reach the next step.
        EXPECT_EQ(tempoForPosition(positionForTempo(bpm) + 1e-5f), bpm);
    }
}

TEST(SliderMaps, RepeatsWalkOneToThirtyOnlyTheRightEndGivingThirty) {
    EXPECT_EQ(chorusesForPosition(0), 1);
    // 1 + 0.999 * 29 = 29.97, cut to 29, so 30 needs the position 1 itself.
    EXPECT_EQ(chorusesForPosition(0.999f), 29);
    EXPECT_EQ(chorusesForPosition(1), 30);
    for (int count = 1; count <= 30; ++count) {
        SCOPED_TRACE(count);
        EXPECT_EQ(chorusesForPosition(positionForChoruses(count) + 1e-5f), count);
    }
}

TEST(SliderMaps, TheKeySliderSpansFiveDownToSixUpAroundTheSongsKey) {
    // A song in Eb (3): the left end is Bb, the right end A, 5/11 the song's own key.
    EXPECT_EQ(keyOffsetForPosition(0), 7);
    // Offsets run from 0 to 11, so five down is written as 7, and 3 + 7 = 10.
    EXPECT_EQ(keyPlusOffset(3, keyOffsetForPosition(0)), 10);
    EXPECT_EQ(keyOffsetForPosition(1), 6);
    EXPECT_EQ(keyPlusOffset(3, keyOffsetForPosition(1)), 9);
    EXPECT_EQ(keyOffsetForPosition(5.0f / 11.0f + 1e-4f), 0);
    for (int offset = 0; offset < 12; ++offset) {
        SCOPED_TRACE(offset);
        // The commit after release reads a little past the knob: the same key.
        EXPECT_EQ(keyOffsetForPosition(positionForKeyOffset(offset) + 0.01f), offset);
        // Offsets twelve apart name the same key and must share a position: 7 and -5 both stand at
        // the left end.
        EXPECT_EQ(keyOffsetForPosition(positionForKeyOffset(offset - 12) + 0.01f), offset);
    }
}

TEST(SliderMaps, PracticeStepsAndReverbRoundTrip) {
    // 0.52 * 20 = 10.4 gives step 10, and below 0.6 * 11 = 6.6 gives 6: steps are cut, not
    // rounded.
    EXPECT_EQ(practiceTempoStepForPosition(0.52f), 10);
    EXPECT_EQ(practiceKeyStepForPosition(1), 11);
    EXPECT_EQ(practiceKeyStepForPosition(0.6f), 6);
    for (int step = 0; step <= 20; ++step) {
        EXPECT_EQ(std::lround(positionForPracticeTempoStep(step) * 20), step);
    }
    for (int step = 0; step <= 11; ++step) {
        EXPECT_EQ(std::lround(positionForPracticeKeyStep(step) * 11), step);
    }
    EXPECT_FLOAT_EQ(reverbForPosition(0), -3000);
    EXPECT_FLOAT_EQ(reverbForPosition(1), 0);
    // The scale is linear from -3000 to 0, so -2000 lies 1000 / 3000 of the way along.
    EXPECT_NEAR(positionForReverb(-2000), 1.0 / 3.0, 1e-6);
    for (int mb = -3000; mb <= 0; mb += 250) {
        EXPECT_NEAR(reverbForPosition(positionForReverb(static_cast<float>(mb))), mb, 1e-3);
    }
}

}  // namespace
}  // namespace ui::player::slider_maps
