#include "audio/detail/portaudio_stream.h"

#include <QString>

#include "audio/detail/portaudio_calls.h"
#include "audio/detail/quiet_alsa.h"

namespace audio::detail {

foundation::Error noOutputDevice(const char* detail) {
    return foundation::makeError("audio.error.no_output_device", QString::fromUtf8(detail));
}

foundation::Result<std::unique_ptr<PortAudioStream>> PortAudioStream::openDefaultOutput(
    double sampleRate, unsigned long bufferFrames, Latency latency, PaStreamCallback* callback,
    void* user) {
    if (foundation::Status loaded = loadPortAudio(); !loaded.ok()) {
        return loaded.error();
    }
    std::unique_ptr<PortAudioStream> opened(new PortAudioStream());
    quietAlsaDiagnostics();
    if (PaError e = Pa_Initialize(); e != paNoError) {
        return noOutputDevice(Pa_GetErrorText(e));
    }
    opened->m_initialized = true;
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) {
        return noOutputDevice("no default output device");
    }
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 2;
    params.sampleFormat = paFloat32;
    params.suggestedLatency = latency(Pa_GetDeviceInfo(device));
    if (PaError e = Pa_OpenStream(&opened->m_stream, nullptr, &params, sampleRate, bufferFrames,
                                  paNoFlag, callback, user);
        e != paNoError) {
        opened->m_stream = nullptr;
        return noOutputDevice(Pa_GetErrorText(e));
    }
    return opened;
}

PortAudioStream::~PortAudioStream() {
    if (m_stream) {
        // Aborted, not stopped: a stop waits until the sound server has played every
        // block it holds (most of a second, more on a busy machine), and a stream
        // goes with its system, when the program quits: nobody listens any more.
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
    if (m_initialized) {
        Pa_Terminate();
    }
}

}  // namespace audio::detail
