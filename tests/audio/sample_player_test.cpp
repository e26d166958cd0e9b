#include "audio/sample_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace audio {
namespace {

constexpr double kRate = 48000;

// The loudest sample of `frames` rendered frames (both channels).
float peakOf(SamplePlayer& player, int frames, std::vector<float>* rendered = nullptr) {
    std::vector<float> out(size_t(frames) * 2, 99.0f);  // render overwrites, never adds
    player.render(out.data(), frames);
    float peak = 0;
    for (float v : out) {
        peak = std::max(peak, std::abs(v));
    }
    if (rendered) {
        *rendered = std::move(out);
    }
    return peak;
}

TEST(KeyClick, IsAShortQuietTickThatStartsFromSilence) {
    const std::vector<float> click = renderKeyClick(kRate);
    EXPECT_GE(click.size(), size_t(kRate * 0.005));
    EXPECT_LE(click.size(), size_t(kRate * 0.03));
    EXPECT_EQ(click.front(), 0.0f);
    const float peak = std::abs(*std::max_element(
        click.begin(), click.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.5f);
    // It has died away by its end, so the cut there is not heard.
    EXPECT_LT(std::abs(click.back()), 0.01f);
    EXPECT_EQ(renderKeyClick(kRate), click);
    EXPECT_EQ(renderKeyClick(24000).size(), click.size() / 2);
}

TEST(SamplePlayer, PlaysTheSampleOncePerTriggerAtTheVolume) {
    const std::vector<float> sample{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    SamplePlayer player(sample, kRate);
    EXPECT_EQ(peakOf(player, 64), 0.0f);  // nothing triggered: silence

    // Rendered in uneven blocks, both channels carry the sample from the block after the
    // trigger, exactly once.
    player.trigger();
    std::vector<float> first, second;
    peakOf(player, 3, &first);
    peakOf(player, 4, &second);
    first.insert(first.end(), second.begin(), second.end());
    const std::vector<float> expected{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f,
                                      0.4f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(first, expected);
    EXPECT_EQ(peakOf(player, 64), 0.0f);

    struct Case {
        float volume;
        float peak;
    };
    for (const Case c : {Case{0.5f, 0.25f}, Case{0.0f, 0.0f}, Case{2.0f, 0.5f}, Case{-1.0f, 0.0f},
                         Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.volume);
        player.setVolume(c.volume);
        player.trigger();
        EXPECT_FLOAT_EQ(peakOf(player, 64), c.peak);
    }
}

TEST(SamplePlayer, AQuickRunOfPressesOverlapsInsteadOfCuttingOff) {
    SamplePlayer player(std::vector<float>(100, 0.1f), kRate);
    player.trigger();
    std::vector<float> out;
    peakOf(player, 50, &out);
    player.trigger();  // halfway through the first
    peakOf(player, 10, &out);
    EXPECT_FLOAT_EQ(out[0], 0.2f);  // both sound
    peakOf(player, 40, &out);
    EXPECT_FLOAT_EQ(out.back(), 0.2f);
    peakOf(player, 10, &out);
    EXPECT_FLOAT_EQ(out[0], 0.1f);  // the first has ended, the second goes on

    // More presses in one block than voices: as many as there are voices sound, and the
    // ones over are not saved up for later blocks.
    SamplePlayer crowd(std::vector<float>(10, 0.1f), kRate);
    for (int i = 0; i < 10; ++i) {
        crowd.trigger();
    }
    EXPECT_FLOAT_EQ(peakOf(crowd, 20), 0.1f * SamplePlayer::kVoices);
    EXPECT_EQ(peakOf(crowd, 20), 0.0f);
}

}  // namespace
}  // namespace audio
