#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "foundation/result.h"

namespace audio {

// Plays one recording (what decodeRecording reads: WAV, AIFF, FLAC, Ogg, Opus, MP3, and
// AAC in .m4a through FFmpeg) from its
// start on the default sound device, beside the band's own output; the song search's
// preview. At most kMaxPreviewSeconds of it are read. Main thread.
class FilePreview {
public:
    static constexpr int kMaxPreviewSeconds = 90;

    FilePreview();
    ~FilePreview();
    FilePreview(const FilePreview&) = delete;
    FilePreview& operator=(const FilePreview&) = delete;

    // Stops what plays and starts `path`; the error "audio.error.no_output_device" or
    // "audio.error.preview_unreadable" when it cannot.
    foundation::Status play(const QString& path);
    void stop();
    // True until the recording has played to its end or was stopped.
    bool isPlaying() const;
    // Why the recording play() took does not play after all: the device answered after
    // play() returned, with an error, or has not answered within DeviceCalls::kStuckAfter
    // ("audio.error.no_output_device"); or it played and stopped before its end, as the
    // band's output is lost ("audio.error.output_lost"). None while it plays, waits or
    // has played.
    std::optional<foundation::Error> startFailure() const;

    // The decoded recording and its stream, shared with the device's callback.
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
