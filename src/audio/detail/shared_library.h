#pragma once

#include <QString>

namespace audio::detail {

// A shared library opened at run time and kept open for the life of the process.
// The sound, codec and device libraries pull in well over a hundred further
// libraries; opening them only when a command first makes sound keeps every
// other command's start-up short.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    bool isOpen() const { return m_handle != nullptr; }
    const QString& error() const { return m_error; }

    // Fills `function` with the library's symbol `name`; false (and the error
    // noted) when the library is closed or lacks it.
    template <typename Function>
    bool resolve(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    QString m_error;
};

}  // namespace audio::detail
