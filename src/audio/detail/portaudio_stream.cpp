/*
 * Opens one PortAudio stream for output or input and ties its life to an object. Opening loads the
 * library, initialises PortAudio, picks the device, opens the stream and registers the end
 * callback, in that order. Pa_Initialize and Pa_OpenStream leave their marks in m_initialized and
 * m_stream, and the destructor undoes just what is marked, so an early return needs no clean-up of
 * its own.
 */
#include "audio/detail/portaudio_stream.h"

#include <QString>

#include "audio/detail/device_stream.h"
#include "audio/detail/portaudio_calls.h"
#include "audio/detail/quiet_alsa.h"

namespace audio::detail {

foundation::Error noOutputDevice(const char* detail) {
    return foundation::makeError("audio.error.no_output_device", QString::fromUtf8(detail));
}

foundation::Status PortAudioStream::initialize(const char* key) {
    // Only the pointer is kept, for start() to report under, so the key has to outlive the stream;
    // both callers pass string literals.
    m_errorKey = key;
    if (foundation::Status loaded = loadPortAudio(); !loaded.ok()) {
        return loaded;
    }
    quietAlsaDiagnostics();
    if (PaError e = Pa_Initialize(); e != paNoError) {
        return foundation::makeError(key, QString::fromUtf8(Pa_GetErrorText(e)));
    }
    // Set only after success: each successful Pa_Initialize needs one matching Pa_Terminate, a
    // failed one needs none.
    m_initialized = true;
    return {};
}

foundation::Result<std::unique_ptr<PortAudioStream>> PortAudioStream::openDefaultOutput(
    double sampleRate, unsigned long bufferFrames, Latency latency, const StreamHook& hook) {
    std::unique_ptr<PortAudioStream> opened(new PortAudioStream());
    if (foundation::Status ready = opened->initialize("audio.error.no_output_device");
        !ready.ok()) {
        return ready.error();
    }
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
                                  paNoFlag, hook.callback, hook.user);
        e != paNoError) {
        // Keeps the destructor from closing a stream that never opened; it still terminates
        // PortAudio, as m_initialized is set.
        opened->m_stream = nullptr;
        return noOutputDevice(Pa_GetErrorText(e));
    }
    // Has to happen before start(), as PortAudio accepts a finished callback only while the stream
    // is stopped.
    opened->tellEnd(hook);
    return opened;
}

foundation::Result<std::unique_ptr<PortAudioStream>> PortAudioStream::openInput(
    int deviceId, double sampleRate, const StreamHook& hook) {
    const char* const key = "audio.error.no_input_device";
    std::unique_ptr<PortAudioStream> opened(new PortAudioStream());
    if (foundation::Status ready = opened->initialize(key); !ready.ok()) {
        return ready.error();
    }
    const PaDeviceIndex device =
        deviceId >= 0 ? PaDeviceIndex(deviceId) : Pa_GetDefaultInputDevice();
    // Usable ids run from 0 to the count less one: with 4 devices, 3 passes and 4 is refused. A
    // negative count, PortAudio's way to answer an error, refuses every id.
    if (device == paNoDevice || device >= Pa_GetDeviceCount()) {
        return foundation::makeError(key, QStringLiteral("no input device"));
    }
    const PaDeviceInfo* info = Pa_GetDeviceInfo(device);
    PaStreamParameters params{};
    params.device = device;
    params.channelCount = 1;
    params.sampleFormat = paInt16;
    // In seconds, so a device without figures is asked for 20 ms.
    params.suggestedLatency = info ? info->defaultLowInputLatency : 0.02;
    if (PaError e = Pa_OpenStream(&opened->m_stream, &params, nullptr, sampleRate,
                                  paFramesPerBufferUnspecified, paNoFlag, hook.callback, hook.user);
        e != paNoError) {
        opened->m_stream = nullptr;
        return foundation::makeError(key, QString::fromUtf8(Pa_GetErrorText(e)));
    }
    opened->tellEnd(hook);
    return opened;
}

void PortAudioStream::tellEnd(const StreamHook& hook) {
    if (hook.finished)
        Pa_SetStreamFinishedCallback(m_stream, hook.finished);
}

PortAudioStream::~PortAudioStream() {
    if (m_stream) {
        // Aborted, not stopped: a stop waits until the sound server has played every
        // block it holds, and nobody listens to a stream that goes.
        Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
    // Comes last, since closing the stream needs PortAudio still initialised.
    if (m_initialized) {
        Pa_Terminate();
    }
}

foundation::Status PortAudioStream::start() {
    if (PaError e = Pa_StartStream(m_stream); e != paNoError) {
        return foundation::makeError(m_errorKey, QString::fromUtf8(Pa_GetErrorText(e)));
    }
    return {};
}

void PortAudioStream::stop() {
    Pa_StopStream(m_stream);
}

bool PortAudioStream::isActive() const {
    // PortAudio answers 1 for active, 0 for inactive and a negative code for an error, which
    // counts as inactive here.
    return Pa_IsStreamActive(m_stream) == 1;
}

}  // namespace audio::detail
