#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/peak_limiter.h"

namespace audio {
namespace {

constexpr double kRate = 44100;

// A stereo sine of `amplitude` for `seconds`.
std::vector<float> sine(double amplitude, double seconds, double hz = 220) {
    std::vector<float> out(size_t(seconds * kRate) * 2);
    for (size_t f = 0; f < out.size() / 2; ++f) {
        const auto x = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(f) / kRate));
        out[2 * f] = x;
        out[2 * f + 1] = -x;
    }
    return out;
}

// Everything through the limiter in blocks of `block` frames, then what it still holds.
std::vector<float> limited(const std::vector<float>& in, int block = 1200) {
    PeakLimiter limiter(kRate);
    std::vector<float> out(in.size() + 2 * size_t(limiter.lookAheadFrames()));
    size_t written = 0;
    for (size_t at = 0; at < in.size() / 2; at += size_t(block)) {
        const int n = int(std::min<size_t>(size_t(block), in.size() / 2 - at));
        written += size_t(limiter.process(in.data() + 2 * at, n, out.data() + 2 * written));
    }
    written += size_t(limiter.finish(out.data() + 2 * written));
    out.resize(2 * written);
    return out;
}

// A mix under the ceiling leaves exactly as it came, frame for frame and as long.
TEST(PeakLimiter, AMixUnderTheCeilingLeavesUnchanged) {
    for (const int block : {1, 37, 1200}) {
        SCOPED_TRACE(block);
        const std::vector<float> in = sine(0.8, 0.5);
        EXPECT_EQ(limited(in, block), in);
    }
    // Shorter than the look-ahead.
    const std::vector<float> tiny = sine(0.5, 0.0005);
    EXPECT_EQ(limited(tiny), tiny);
}

// A burst over the ceiling leaves at the ceiling, without a step: the gain glides down
// before it and back after it, and the quiet mix after the release is itself again.
TEST(PeakLimiter, ABurstLeavesAtTheCeilingAndTheGainComesBack) {
    std::vector<float> in = sine(0.5, 3.0);
    const std::vector<float> loud = sine(1.4, 0.05);
    const size_t at = size_t(kRate);  // a second in
    for (size_t i = 0; i < loud.size(); ++i) {
        in[2 * at + i] = loud[i];
    }
    const std::vector<float> out = limited(in);
    ASSERT_EQ(out.size(), in.size());
    float peak = 0;
    for (const float x : out) {
        peak = std::max(peak, std::abs(x));
    }
    EXPECT_LE(peak, PeakLimiter::kCeiling * 1.0001f);
    EXPECT_GT(peak, PeakLimiter::kCeiling * 0.98f);
    // The gain never jumps: from one frame to the next the output of a 220 Hz sine
    // moves at most by what the sine itself does.
    const double step = 1.4 * 2 * std::numbers::pi * 220 / kRate * 1.05;
    for (size_t f = 1; f < out.size() / 2; ++f) {
        ASSERT_LE(std::abs(out[2 * f] - out[2 * f - 2]), step) << "at frame " << f;
    }
    // Before the look-ahead reaches the burst, and two seconds after it, nothing changed.
    const size_t before = at - size_t(0.01 * kRate);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + long(2 * before), in.begin()));
    const size_t after = at + size_t(2.0 * kRate) / 2 * 2;
    EXPECT_TRUE(std::equal(out.begin() + long(2 * after), out.end(), in.begin() + long(2 * after)));
}

}  // namespace
}  // namespace audio
