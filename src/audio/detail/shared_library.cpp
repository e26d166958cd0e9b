/*
 * Opens a library with dlopen, looks up its symbols and keeps the text of the first failure.
 */
#include "audio/detail/shared_library.h"

#include <dlfcn.h>

namespace audio::detail {

SharedLibrary::SharedLibrary(const char* soname)
    // Never unloaded: the libraries start threads and register handlers of their own.
    : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (m_handle == nullptr) {
        m_error = QString::fromLocal8Bit(dlerror());
    }
}

SharedLibrary::~SharedLibrary() {
    if (m_handle != nullptr) {
        // Drops only this handle's reference; RTLD_NODELETE keeps the library mapped, so resolved
        // pointers stay valid.
        dlclose(m_handle);
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (m_handle == nullptr) {
        return nullptr;
    }
    // Clears any older error, so the text read below belongs to this lookup.
    dlerror();
    void* found = dlsym(m_handle, name);
    if (found == nullptr && m_error.isEmpty()) {
        m_error = QString::fromLocal8Bit(dlerror());
    }
    return found;
}

}  // namespace audio::detail
