#include "audio/detail/quiet_alsa.h"

#include <dlfcn.h>

#include <atomic>

namespace audio::detail {
namespace {

// The sound library's error hook (snd_lib_error_handler_t and snd_lib_error_set_handler
// of its stable C interface). Looked up at run time: like PortAudio itself, it is not
// linked, and it is only used once PortAudio has brought it in.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ignore(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
            const char* /*format*/, ...) {}

std::atomic<bool> g_quiet = false;

}  // namespace

void quietAlsaDiagnostics() {
    if (g_quiet) {
        return;
    }
    // RTLD_NOLOAD: only a library already in the process; the handle stays open, like
    // PortAudio's own.
    void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return;
    }
    if (auto set =
            reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"))) {
        set(&ignore);
        g_quiet = true;
    }
}

}  // namespace audio::detail
