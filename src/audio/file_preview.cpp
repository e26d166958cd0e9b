#include "audio/file_preview.h"

#include <QFile>

#include <atomic>
#include <vector>

#include "audio/detail/portaudio_calls.h"
#include "audio/detail/quiet_alsa.h"
#include "audio/detail/sndfile_calls.h"

namespace audio {

struct FilePreview::Impl {
    std::vector<float> samples;  // interleaved stereo
    std::atomic<size_t> frame{0};
    size_t frames = 0;
    PaStream* stream = nullptr;
    bool initialized = false;

    void close() {
        if (stream) {
            Pa_StopStream(stream);
            Pa_CloseStream(stream);
            stream = nullptr;
        }
        if (initialized) {
            Pa_Terminate();
            initialized = false;
        }
    }
    ~Impl() { close(); }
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

foundation::Error unreadable(const QString& path) {
    return foundation::makeError("audio.error.preview_unreadable", path);
}

}  // namespace

FilePreview::FilePreview() = default;
FilePreview::~FilePreview() = default;

foundation::Status FilePreview::play(const QString& path) {
    stop();
    if (foundation::Status loaded = detail::loadSndFile(); !loaded.ok()) {
        return loaded;
    }
    if (foundation::Status loaded = detail::loadPortAudio(); !loaded.ok()) {
        return loaded;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        return unreadable(path);
    }
    auto impl = std::make_unique<Impl>();
    if (info.channels >= 1 && info.channels <= 8 && info.samplerate > 0) {
        const sf_count_t most = sf_count_t(info.samplerate) * kMaxPreviewSeconds;
        std::vector<float> read(
            size_t(std::min<sf_count_t>(info.frames > 0 ? info.frames : most, most)) *
            size_t(info.channels));
        const sf_count_t got =
            sf_readf_float(file, read.data(), sf_count_t(read.size() / size_t(info.channels)));
        impl->frames = size_t(std::max<sf_count_t>(got, 0));
        impl->samples.resize(impl->frames * 2);
        for (size_t f = 0; f < impl->frames; ++f) {
            const float left = read[f * size_t(info.channels)];
            const float right = info.channels > 1 ? read[f * size_t(info.channels) + 1] : left;
            impl->samples[2 * f] = left;
            impl->samples[2 * f + 1] = right;
        }
    }
    sf_close(file);
    if (impl->frames == 0) {
        return unreadable(path);
    }
    detail::quietAlsaDiagnostics();
    if (Pa_Initialize() != paNoError) {
        return foundation::makeError("audio.error.no_output_device", QString());
    }
    impl->initialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
        return foundation::makeError("audio.error.no_output_device", QString());
    }
    const PaDeviceInfo* deviceInfo = Pa_GetDeviceInfo(device);
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 2;
    params.sampleFormat = paFloat32;
    params.suggestedLatency =
        std::max(deviceInfo ? deviceInfo->defaultHighOutputLatency : 0.0, 0.1);
    if (Pa_OpenStream(&impl->stream, nullptr, &params, info.samplerate, 1024, paNoFlag,
                      &previewCallback, impl.get()) != paNoError ||
        Pa_StartStream(impl->stream) != paNoError) {
        impl->stream = nullptr;
        return foundation::makeError("audio.error.no_output_device", QString());
    }
    m_impl = std::move(impl);
    return {};
}

void FilePreview::stop() {
    m_impl.reset();
}

bool FilePreview::isPlaying() const {
    return m_impl && m_impl->stream && Pa_IsStreamActive(m_impl->stream) == 1;
}

}  // namespace audio
