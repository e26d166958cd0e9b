#pragma once

// Routes the calls of this file to the library opened by loadPortAudio() (see
// portaudio_api.h), so call sites read as plain calls of the library.
#include "audio/detail/portaudio_api.h"

#define Pa_AbortStream (::audio::detail::portaudioApi().Pa_AbortStream)
#define Pa_CloseStream (::audio::detail::portaudioApi().Pa_CloseStream)
#define Pa_GetDefaultInputDevice (::audio::detail::portaudioApi().Pa_GetDefaultInputDevice)
#define Pa_GetDefaultOutputDevice (::audio::detail::portaudioApi().Pa_GetDefaultOutputDevice)
#define Pa_GetDeviceCount (::audio::detail::portaudioApi().Pa_GetDeviceCount)
#define Pa_GetDeviceInfo (::audio::detail::portaudioApi().Pa_GetDeviceInfo)
#define Pa_GetErrorText (::audio::detail::portaudioApi().Pa_GetErrorText)
#define Pa_Initialize (::audio::detail::portaudioApi().Pa_Initialize)
#define Pa_IsStreamActive (::audio::detail::portaudioApi().Pa_IsStreamActive)
#define Pa_OpenStream (::audio::detail::portaudioApi().Pa_OpenStream)
#define Pa_SetStreamFinishedCallback (::audio::detail::portaudioApi().Pa_SetStreamFinishedCallback)
#define Pa_StartStream (::audio::detail::portaudioApi().Pa_StartStream)
#define Pa_StopStream (::audio::detail::portaudioApi().Pa_StopStream)
#define Pa_Terminate (::audio::detail::portaudioApi().Pa_Terminate)
