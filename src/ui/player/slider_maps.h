#pragma once

#include <QString>

#include "engine/generation_ranges.h"

// The tray's slider positions (0 to 1) and the values they stand for, both ways. Each
// map and its inverse are pure, so a test walks them over the whole range.
namespace ui::player::slider_maps {

inline constexpr int kMinTempo = engine::kTempoRange.low;
inline constexpr int kMaxTempo = engine::kTempoRange.high;
inline constexpr int kMinChoruses = engine::kChorusesRange.low;
inline constexpr int kMaxChoruses = engine::kChorusesRange.high;
inline constexpr int kMaxPracticeTempoStep = engine::kPracticeTempoRange.high;
inline constexpr int kMaxPracticeKeyStep = engine::kPracticeKeysRange.high;

// 40, 45, ... 360 BPM: the truncated position x 320 + 40, down to a multiple of 5.
int tempoForPosition(float position);
float positionForTempo(int bpm);
// 1 ... 30: the truncated position x 29 + 1 (only the right end gives 30).
int chorusesForPosition(float position);
float positionForChoruses(int count);

// The key page's offset from the song's key, -5 ... +6, as 0 ... 11 (7 ... 11 are
// -5 ... -1): the truncated position x 11 + 7, less 12 above 11.
int keyOffsetForPosition(float position);
// The position of an offset 0 ... 11 above the song's key (the song's key at 5/11).
float positionForKeyOffset(int offset);
// A key value 0 ... 11 moved by an offset, wrapped.
int keyPlusOffset(int songKey, int offset);

// The practice steps: 0 ... 20 BPM and 0 ... 11 keys, truncated.
int practiceTempoStepForPosition(float position);
int practiceKeyStepForPosition(float position);
float positionForPracticeTempoStep(int step);
float positionForPracticeKeyStep(int step);

// The reverb's room level: position x 3000 - 3000 millibels, and back.
float reverbForPosition(float position);
float positionForReverb(float roomMillibels);

}  // namespace ui::player::slider_maps
