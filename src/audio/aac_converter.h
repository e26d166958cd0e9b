#pragma once

#include "foundation/result.h"

#include <QString>

#include <functional>

namespace audio {

// Converts a WAV file (16-bit or float, any rate, mono or stereo) to AAC at
// 44100 Hz stereo in an MPEG-4 audio file (".m4a") with FFmpeg's native encoder.
// It refuses the main thread, which it would hold for seconds. On any failure the
// partial destination is deleted and the source is left as it was.
// Errors: "audio.error.converter_main_thread", "audio.error.conversion_failed"
// (detail: the step and FFmpeg's text).
// `progress`, when given, hears the milliseconds of sound converted so far.
foundation::Status convertWavToAac(const QString& wavPath, const QString& m4aPath,
                                   const std::function<void(int64_t ms)>& progress = {});

// The AAC file beside an exported WAV file: its ".wav" extension becomes ".m4a"
// (only the extension: a folder named "x.wav" stays as it is).
QString m4aPathFor(const QString& wavPath);

}  // namespace audio
