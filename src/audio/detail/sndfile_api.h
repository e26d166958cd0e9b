#pragma once

#include <sndfile.h>

#include "audio/detail/lazy_api.h"
#include "foundation/result.h"

#define ZORVI_SNDFILE_FUNCTIONS(X) \
    X(sf_close)                    \
    X(sf_open)                     \
    X(sf_readf_float)              \
    X(sf_seek)                     \
    X(sf_strerror)                 \
    X(sf_writef_short)

namespace audio::detail {

// The functions of sound files we call, resolved when first needed.
struct SndFileApi {
    ZORVI_SNDFILE_FUNCTIONS(ZORVI_LAZY_MEMBER)
};

// Opens the library once; later calls answer the first outcome. Call it before
// any of the functions of sndfile_calls.h.
foundation::Status loadSndFile();
const SndFileApi& sndfileApi();

}  // namespace audio::detail
