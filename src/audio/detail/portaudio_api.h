#pragma once

#include <portaudio.h>

#include "audio/detail/lazy_api.h"
#include "foundation/result.h"

#define ZORVI_PORTAUDIO_FUNCTIONS(X) \
    X(Pa_AbortStream)                \
    X(Pa_CloseStream)                \
    X(Pa_GetDefaultInputDevice)      \
    X(Pa_GetDefaultOutputDevice)     \
    X(Pa_GetDeviceCount)             \
    X(Pa_GetDeviceInfo)              \
    X(Pa_GetErrorText)               \
    X(Pa_Initialize)                 \
    X(Pa_IsStreamActive)             \
    X(Pa_OpenStream)                 \
    X(Pa_SetStreamFinishedCallback)  \
    X(Pa_StartStream)                \
    X(Pa_StopStream)                 \
    X(Pa_Terminate)

namespace audio::detail {

// The functions of the sound devices we call, resolved when first needed.
struct PortAudioApi {
    ZORVI_PORTAUDIO_FUNCTIONS(ZORVI_LAZY_MEMBER)
};

// Opens the library once; later calls answer the first outcome. Call it before
// any of the functions of portaudio_calls.h.
foundation::Status loadPortAudio();
const PortAudioApi& portaudioApi();

}  // namespace audio::detail
