#pragma once

#include <QString>

#include <vector>

#include "foundation/result.h"

namespace audio {

// The start of a recording, decoded for a preview: interleaved stereo at its own rate
// (a mono recording on both sides).
struct DecodedRecording {
    std::vector<float> stereo;
    int sampleRate = 0;

    size_t frames() const { return stereo.size() / 2; }
};

// Decodes at most `maxSeconds` of `path`: what libsndfile reads (WAV, AIFF, FLAC, Ogg,
// Opus, MP3), else AAC and the other formats of music files through FFmpeg's decoders
// (".m4a" above all). FFmpeg only opens the local file itself, and only as one of the
// music containers: a file that names other files or addresses is not followed.
// Error "audio.error.preview_unreadable" (with the path) when nothing can be decoded.
foundation::Result<DecodedRecording> decodeRecording(const QString& path, int maxSeconds);

}  // namespace audio
