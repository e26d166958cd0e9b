#pragma once

#include <functional>

#include <QString>

#include "foundation/result.h"
#include "ui/events/interface_notifications.h"

namespace foundation {
class NotificationCenter;
}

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
        // Waits for the imports under way (first of all), so what they brought in is
        // saved too.
        std::function<void()> finishImports;
        // Reads the library again when another program (`zorvi`) changed its files.
        std::function<void()> reloadChangedLibrary;
        // After the saves: whether the library holds changes it could not store.
        std::function<bool()> changesLost;
    };

    // Posted (object none) each time the program becomes active, the first time after
    // launch included; the chart page and the chart editor follow it.
    static inline const QString& kHasComeToForegroundNotification =
        ui::events::kHasComeToForegroundNotification;

    LifeCycle(StartupLoad& load, Saves saves);

    // The window lost the focus: the library's settings are stored now, or right after
    // the load when it still runs (the window stays live meanwhile). Main thread.
    void willResignActive();
    // The window got the focus back: posts kHasComeToForegroundNotification on `center`.
    static void didBecomeActive(const foundation::NotificationCenter& center);
    // The window got the focus back: what another program changed in the library while
    // the window was in the background is read in, once the load has finished (the
    // lists follow the library's reload notification). Main thread.
    void reloadWhatChangedElsewhere();
    // The program ends (quit, or SIGTERM / SIGINT): waits for the load and the imports,
    // then for the library's saves, then writes the settings. Main thread (the
    // about-to-quit signal). Runs once; later calls do nothing.
    void willTerminate();
    // Whether the quit's saves left changes unstored (the program then ends with a
    // failure status).
    bool changesLost() const { return m_changesLost; }

private:
    StartupLoad& m_load;
    Saves m_saves;
    bool m_resignPending = false;
    bool m_terminated = false;
    bool m_changesLost = false;
};

}  // namespace app
