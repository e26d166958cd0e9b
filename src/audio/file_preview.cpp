#include "audio/file_preview.h"

#include <atomic>
#include <vector>

#include "audio/detail/portaudio_calls.h"
#include "audio/detail/quiet_alsa.h"
#include "audio/recording_decoder.h"

namespace audio {

struct FilePreview::Impl {
    std::vector<float> samples;  // interleaved stereo
    std::atomic<size_t> frame{0};
    size_t frames = 0;
    PaStream* stream = nullptr;
    bool initialized = false;

    void close() {
        if (stream) {
            // At once: a stop would wait for the sound server to play what it holds.
            Pa_AbortStream(stream);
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
    if (Pa_OpenStream(&impl->stream, nullptr, &params, sampleRate, 1024, paNoFlag, &previewCallback,
                      impl.get()) != paNoError ||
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
