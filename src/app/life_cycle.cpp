/*
 * Runs the saves handed in by the owner at the moments the program loses focus, regains it or
 * ends. Saves and reloads go through the start-up load, so none of them works on a half-loaded
 * library; a save that was not supplied is skipped.
 */
#include "app/life_cycle.h"

#include "app/startup_load.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"

#include <utility>

namespace app {

LifeCycle::LifeCycle(StartupLoad& load, Saves saves) : m_load(load), m_saves(std::move(saves)) {}

void LifeCycle::willResignActive() {
    if (m_resignPending) {
        return;  // one deferred save covers every focus change during the load
    }
    // Set before whenLoaded, so that a callback run at once still leaves the flag false.
    m_resignPending = true;
    m_load.whenLoaded([this] {
        m_resignPending = false;
        if (m_saves.libraryDefaults) {
            m_saves.libraryDefaults();
        }
    });
}

void LifeCycle::didBecomeActive(const foundation::NotificationCenter& center) {
    center.post(kHasComeToForegroundNotification);
}

void LifeCycle::reloadWhatChangedElsewhere() {
    if (m_terminated || !m_saves.reloadChangedLibrary) {
        return;
    }
    m_load.whenLoaded([this] { m_saves.reloadChangedLibrary(); });
}

void LifeCycle::willTerminate() {
    if (std::exchange(m_terminated, true)) {
        return;
    }
    // The order matters: imports finish before the library is saved, and changesLost is asked only
    // once the pending saves are done.
    m_load.waitUntilLoaded();
    if (m_saves.finishImports) {
        m_saves.finishImports();
    }
    if (m_saves.libraryDefaults) {
        m_saves.libraryDefaults();
    }
    if (m_saves.finishLibrarySaves) {
        m_saves.finishLibrarySaves();
    }
    if (m_saves.changesLost && m_saves.changesLost()) {
        m_changesLost = true;
        foundation::log("The program ends with changes the library could not store");
    }
    if (m_saves.synchronizeDefaults) {
        if (const foundation::Status saved = m_saves.synchronizeDefaults(); !saved) {
            foundation::log("settings not saved: %@", saved.error().detail);
        }
    }
}

}  // namespace app
