#pragma once

#include <functional>

#include "foundation/result.h"

namespace app {

class StartupLoad;

// The saves the application makes when it goes inactive and when it quits. None of
// them runs before the start-up load has finished, so the library never writes over its
// file or its settings what it has only half read.
class LifeCycle {
public:
    struct Saves {
        // The library's part of the defaults store.
        std::function<void()> libraryDefaults;
        // Waits for a running library save and runs a pending one.
        std::function<void()> finishLibrarySaves;
        // Writes the defaults store to disk.
        std::function<foundation::Status()> synchronizeDefaults;
    };

    LifeCycle(StartupLoad& load, Saves saves);

    // The window lost the focus: the library's settings are stored now, or right after
    // the load when it still runs (the window stays live meanwhile). Main thread.
    void willResignActive();
    // The program ends: waits for the load, then for the library's saves, then writes
    // the settings. Main thread (the about-to-quit signal).
    void willTerminate();

private:
    StartupLoad& m_load;
    Saves m_saves;
    bool m_resignPending = false;
};

}  // namespace app
