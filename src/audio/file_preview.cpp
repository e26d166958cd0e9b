#include "audio/file_preview.h"

#include <atomic>
#include <vector>

#include "audio/audio_kit.h"
#include "audio/detail/device_stream.h"
#include "audio/detail/portaudio_stream.h"
#include "audio/recording_decoder.h"

namespace audio {

// The decoded recording, pulled by the device's callback; it goes after its stream.
struct FilePreview::Impl {
    std::vector<float> samples;  // interleaved stereo
    std::atomic<size_t> frame{0};
    size_t frames = 0;
    std::unique_ptr<detail::DeviceStream> stream;
    DeviceCall started;
    std::chrono::steady_clock::time_point askedAt;
    // Where the recording was at the last look since it started, and since when (main
    // thread).
    mutable size_t seenFrame = 0;
    mutable std::optional<std::chrono::steady_clock::time_point> seenSince;

    ~Impl() { stream.reset(); }

    // It started, and has stopped before its end since: the device ended the stream (its
    // server gone), or keeps it unplayed (a suspended sink) as long as the band's
    // output counts for lost.
    bool lost() const {
        const size_t at = frame.load();
        if (at >= frames)
            return false;
        if (stream->ended())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (!seenSince || at != seenFrame) {
            seenFrame = at;
            seenSince = now;
        }
        return now - *seenSince >= std::chrono::milliseconds(AudioKit::kLostAfterMs);
    }
};

namespace {

// audio thread: copies the next block, silence past the end.
int previewCallback(const void*, void* output, unsigned long count, const PaStreamCallbackTimeInfo*,
                    PaStreamCallbackFlags, void* user) {
    auto& impl = *static_cast<FilePreview::Impl*>(user);
    auto* out = static_cast<float*>(output);
    size_t at = impl.frame.load();
    for (unsigned long i = 0; i < count; ++i, ++at) {
        const bool inside = at < impl.frames;
        out[2 * i] = inside ? impl.samples[2 * at] : 0.0f;
        out[2 * i + 1] = inside ? impl.samples[2 * at + 1] : 0.0f;
    }
    impl.frame.store(std::min(at, impl.frames));
    return at >= impl.frames ? paComplete : paContinue;
}

// How long play() waits for the device's answer, so that a missing device is said at
// once; a device slower than this answers later (isPlaying).
constexpr std::chrono::milliseconds kPreviewAnswerWait{300};

}  // namespace

FilePreview::FilePreview() = default;
FilePreview::~FilePreview() = default;

foundation::Status FilePreview::play(const QString& path) {
    stop();
    if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok()) {
        return loaded;
    }
    auto decoded = decodeRecording(path, kMaxPreviewSeconds);
    if (!decoded.ok()) {
        return decoded.error();
    }
    auto impl = std::make_unique<Impl>();
    const int sampleRate = decoded.value().sampleRate;
    impl->samples = std::move(decoded).value().stereo;
    impl->frames = impl->samples.size() / 2;
    impl->stream = std::make_unique<detail::DeviceStream>(
        [sampleRate](const detail::StreamHook& hook) {
            const auto steadyLatency = [](const PaDeviceInfo* info) {
                return std::max(info ? info->defaultHighOutputLatency : 0.0, 0.1);
            };
            return detail::asBackend([&] {
                return detail::PortAudioStream::openDefaultOutput(double(sampleRate), 1024,
                                                                  steadyLatency, hook);
            });
        },
        &previewCallback, impl.get(), 2 * sizeof(float));
    impl->started = impl->stream->start();
    impl->askedAt = std::chrono::steady_clock::now();
    if (const auto started = impl->started.waitFor(kPreviewAnswerWait); started && !started->ok()) {
        return foundation::makeError("audio.error.no_output_device", started->error().detail);
    }
    m_impl = std::move(impl);
    return {};
}

void FilePreview::stop() {
    m_impl.reset();
}

std::optional<foundation::Error> FilePreview::startFailure() const {
    if (!m_impl) {
        return std::nullopt;
    }
    if (const auto started = m_impl->started.outcome()) {
        if (!started->ok()) {
            return foundation::makeError("audio.error.no_output_device", started->error().detail);
        }
        if (m_impl->lost()) {
            return foundation::makeError("audio.error.output_lost",
                                         QStringLiteral("the preview's stream stopped"));
        }
        return std::nullopt;
    }
    if (std::chrono::steady_clock::now() - m_impl->askedAt < DeviceCalls::kStuckAfter) {
        return std::nullopt;
    }
    return foundation::makeError("audio.error.no_output_device",
                                 QStringLiteral("the sound device did not answer"));
}

bool FilePreview::isPlaying() const {
    if (!m_impl || m_impl->frame.load() >= m_impl->frames)
        return false;
    // A device that never answers plays nothing, nor one that lost the stream.
    if (const auto started = m_impl->started.outcome())
        return started->ok() && !m_impl->lost();
    return std::chrono::steady_clock::now() - m_impl->askedAt < DeviceCalls::kStuckAfter;
}

}  // namespace audio
