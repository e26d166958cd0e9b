#pragma once

#include "foundation/result.h"

#include <QString>

#include <memory>

namespace audio {

class MixEngine;

// Writes a system's mix into a 16-bit stereo WAV file on a thread of its own, as
// fast as the machine allows: it renders while a sound plays and writes exactly
// the frames the sound advanced, so the file holds the device's samples from the
// start of the sound to its end. Destruction finishes and closes the file; a file whose
// writes fell short (a full disk) is removed then, so that no export hands it on.
class WavFileWriter {
public:
    static constexpr int kBlockFrames = 1200;

    // Error "audio.error.file_unwritable" with the path.
    static foundation::Result<std::unique_ptr<WavFileWriter>> open(const QString& path,
                                                                   MixEngine& engine);
    ~WavFileWriter();

    QString path() const;

private:
    struct Impl;
    explicit WavFileWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
