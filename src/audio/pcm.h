#pragma once

#include <cstdint>

namespace audio {

// The one float to 16-bit conversion of every file we write: scaled by 32767,
// rounded to nearest, clipped.
int16_t toPcm16(float sample);
void toPcm16(const float* in, int16_t* out, long count);

}  // namespace audio
