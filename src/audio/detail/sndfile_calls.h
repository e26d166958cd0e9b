#pragma once

// Routes the calls of this file to the library opened by loadSndFile() (see
// sndfile_api.h), so call sites read as plain calls of the library.
#include "audio/detail/sndfile_api.h"

#define sf_close (::audio::detail::sndfileApi().sf_close)
#define sf_open (::audio::detail::sndfileApi().sf_open)
#define sf_readf_float (::audio::detail::sndfileApi().sf_readf_float)
#define sf_seek (::audio::detail::sndfileApi().sf_seek)
#define sf_strerror (::audio::detail::sndfileApi().sf_strerror)
#define sf_writef_short (::audio::detail::sndfileApi().sf_writef_short)
