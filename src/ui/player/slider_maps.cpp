/*
 * Converts slider positions to musical values by a linear map, cut down to whole steps where the
 * value is an integer, and back again without rounding. The functions hold no state and do not
 * clamp, so callers pass positions from 0 to 1.
 */
#include "ui/player/slider_maps.h"

namespace ui::player::slider_maps {
namespace {

constexpr float kTempoSpan = static_cast<float>(kMaxTempo - kMinTempo);
constexpr float kChorusesSpan = static_cast<float>(kMaxChoruses - kMinChoruses);

}  // namespace

// Position 0.51 gives 203.2, cut to 203 and then to 200.
int tempoForPosition(float position) {
    const auto t = static_cast<unsigned>(position * kTempoSpan + static_cast<float>(kMinTempo));
    return static_cast<int>(t - t % 5);
}

float positionForTempo(int bpm) {
    return static_cast<float>(bpm - kMinTempo) / kTempoSpan;
}

int chorusesForPosition(float position) {
    return static_cast<int>(
        static_cast<unsigned>(position * kChorusesSpan + static_cast<float>(kMinChoruses)));
}

float positionForChoruses(int count) {
    return static_cast<float>(count - kMinChoruses) / kChorusesSpan;
}

// The left end gives 7 (five keys down), the middle 12.5, cut to 12 and wrapped to 0, and the
// right end 18, wrapped to 6.
int keyOffsetForPosition(float position) {
    int k = static_cast<int>(position * 11.0f + 7.0f);
    if (k > 11) {
        k -= 12;
    }
    return k;
}

// The double remainder brings negative offsets into 0 to 11: -1 becomes 11, at position 4/11.
float positionForKeyOffset(int offset) {
    const int m = ((offset % 12) + 12) % 12;
    return m + 5 <= 11 ? static_cast<float>(m + 5) / 11.0f : static_cast<float>(m - 7) / 11.0f;
}

// Expects both values in 0 to 11. Their sum is then at most 22, so one subtraction is enough: 9 +
// 5 gives 2.
int keyPlusOffset(int songKey, int offset) {
    int key = songKey + offset;
    if (key > 11) {
        key -= 12;
    }
    return key;
}

int practiceTempoStepForPosition(float position) {
    return static_cast<int>(position * static_cast<float>(kMaxPracticeTempoStep));
}

int practiceKeyStepForPosition(float position) {
    return static_cast<int>(position * static_cast<float>(kMaxPracticeKeyStep));
}

float positionForPracticeTempoStep(int step) {
    return static_cast<float>(step) / static_cast<float>(kMaxPracticeTempoStep);
}

float positionForPracticeKeyStep(int step) {
    return static_cast<float>(step) / static_cast<float>(kMaxPracticeKeyStep);
}

float reverbForPosition(float position) {
    return position * 3000.0f - 3000.0f;
}

float positionForReverb(float roomMillibels) {
    return roomMillibels / 3000.0f + 1.0f;
}

}  // namespace ui::player::slider_maps
