#pragma once

#include "foundation/result.h"

#include <QString>

namespace audio {

// The true peak of a music file as a player decodes it (linear, 1.0 = full scale):
// every channel decoded with FFmpeg and oversampled to 192 kHz, where the peaks
// between the samples show, as loudness meters measure it. Lossy coders put peaks
// above their source's; this is what a player meets. Only the local file is opened,
// and only as one of the music containers.
// Error "audio.error.conversion_failed" (with the path) when it cannot be decoded.
foundation::Result<double> decodedTruePeak(const QString& path);

// Decibels relative to full scale of a linear level (−inf for 0).
double decibels(double linear);

}  // namespace audio
