/*
 * Loads the sound libraries on first use and keeps a table of function pointers for each API,
 * together with the error if loading failed. Each load function reports the stored error as a
 * status, and the matching accessor hands out the table; both go through the same function-local
 * static, so whichever is called first does the loading. The outcome is then fixed for the
 * process: a failed load is not tried again.
 */
#include "audio/detail/ffmpeg_api.h"
#include "audio/detail/fluidsynth_api.h"
#include "audio/detail/portaudio_api.h"
#include "audio/detail/shared_library.h"
#include "audio/detail/sndfile_api.h"
#include "audio/detail/sonames.h"

namespace audio::detail {

namespace {

// The lookup stands left of the && so that it runs even after an earlier one failed. Every member
// is thus assigned, with null for a missing function, while `resolved` stays false once it has
// become false.
#define ZORVI_LAZY_RESOLVE(name) resolved = library.resolve(#name, api.name) && resolved;

// One library's functions and why loading them failed, if it did.
template <typename Api>
struct Loaded {
    Api api;
    QString error;
};

// Opens `soname` once for the process and resolves the functions `resolveAll`
// names into `loaded`; the first failure is kept as the error.
template <typename Api, typename ResolveAll>
void openInto(Loaded<Api>& loaded, const char* soname, ResolveAll resolveAll) {
    // Matters when several libraries fill one table: after the first failure the rest are not
    // opened, and its text is not overwritten.
    if (!loaded.error.isEmpty()) {
        return;
    }
    // The library is opened never to be unloaded, so the resolved functions
    // outlive this handle.
    SharedLibrary library(soname);
    if (!library.isOpen() || !resolveAll(library, loaded.api)) {
        // The name and colon keep the error non-empty even if the library gave no text, since an
        // empty error means success to statusOf().
        loaded.error = QString::fromLatin1(soname) + QStringLiteral(": ") + library.error();
    }
}

foundation::Status statusOf(const QString& error) {
    if (error.isEmpty()) {
        return {};
    }
    return foundation::makeError(QStringLiteral("audio.error.library_missing"), error);
}

const Loaded<FluidSynthApi>& fluidSynth() {
    // The language runs this initialiser once, even when several threads arrive together; the
    // others wait until the table is complete.
    static const Loaded<FluidSynthApi> once = [] {
        Loaded<FluidSynthApi> loaded;
        openInto(loaded, ZORVI_SONAME_FLUIDSYNTH, [](SharedLibrary& library, FluidSynthApi& api) {
            bool resolved = true;
            ZORVI_FLUIDSYNTH_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        return loaded;
    }();
    return once;
}

const Loaded<PortAudioApi>& portAudio() {
    static const Loaded<PortAudioApi> once = [] {
        Loaded<PortAudioApi> loaded;
        openInto(loaded, ZORVI_SONAME_PORTAUDIO, [](SharedLibrary& library, PortAudioApi& api) {
            bool resolved = true;
            ZORVI_PORTAUDIO_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        return loaded;
    }();
    return once;
}

const Loaded<SndFileApi>& sndFile() {
    static const Loaded<SndFileApi> once = [] {
        Loaded<SndFileApi> loaded;
        openInto(loaded, ZORVI_SONAME_SNDFILE, [](SharedLibrary& library, SndFileApi& api) {
            bool resolved = true;
            ZORVI_SNDFILE_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        return loaded;
    }();
    return once;
}

const Loaded<FFmpegApi>& ffmpeg() {
    static const Loaded<FFmpegApi> once = [] {
        Loaded<FFmpegApi> loaded;
        // Four libraries share this one table, and FFmpeg counts as loaded only if all of them
        // resolve. If swresample fails, for example, avcodec and avformat are never opened and the
        // error names swresample.
        openInto(loaded, ZORVI_SONAME_AVUTIL, [](SharedLibrary& library, FFmpegApi& api) {
            bool resolved = true;
            ZORVI_AVUTIL_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        openInto(loaded, ZORVI_SONAME_SWRESAMPLE, [](SharedLibrary& library, FFmpegApi& api) {
            bool resolved = true;
            ZORVI_SWRESAMPLE_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        openInto(loaded, ZORVI_SONAME_AVCODEC, [](SharedLibrary& library, FFmpegApi& api) {
            bool resolved = true;
            ZORVI_AVCODEC_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        openInto(loaded, ZORVI_SONAME_AVFORMAT, [](SharedLibrary& library, FFmpegApi& api) {
            bool resolved = true;
            ZORVI_AVFORMAT_FUNCTIONS(ZORVI_LAZY_RESOLVE)
            return resolved;
        });
        return loaded;
    }();
    return once;
}

}  // namespace

foundation::Status loadFluidSynth() {
    return statusOf(fluidSynth().error);
}
// Returns the table whether or not loading succeeded, so its pointers may be null unless
// loadFluidSynth() answered ok. The other accessors follow the same rule.
const FluidSynthApi& fluidsynthApi() {
    return fluidSynth().api;
}

foundation::Status loadPortAudio() {
    return statusOf(portAudio().error);
}
const PortAudioApi& portaudioApi() {
    return portAudio().api;
}

foundation::Status loadSndFile() {
    return statusOf(sndFile().error);
}
const SndFileApi& sndfileApi() {
    return sndFile().api;
}

foundation::Status loadFFmpeg() {
    return statusOf(ffmpeg().error);
}
const FFmpegApi& ffmpegApi() {
    return ffmpeg().api;
}

}  // namespace audio::detail
