/*
 * Scales float samples to 16 bits, clipping both ends before rounding so that lrintf only gets
 * values that fit an int16_t.
 */
#include "audio/pcm.h"

#include <cmath>

namespace audio {

int16_t toPcm16(float sample) {
    const float scaled = sample * 32767.0f;
    if (!(scaled > -32768.0f))
        return -32768;  // also NaN
    if (scaled >= 32767.0f)
        return 32767;
    return int16_t(std::lrintf(scaled));
}

void toPcm16(const float* in, int16_t* out, long count) {
    for (long i = 0; i < count; ++i)
        out[i] = toPcm16(in[i]);
}

}  // namespace audio
