#pragma once

#include <QString>

#include <functional>

namespace foundation {
class Defaults;
}
namespace ui::more {
struct SettingsEnvironment;
}

namespace app {

// The start-up's background steps, in order: the library file is seeded with the
// exercises when there is none, the settings get their first-launch, upgrade and repair
// values (one synchronisation), then `loadLibrary` runs. Runs on the start-up thread;
// no step reports an error to the user (a failed write is logged).
void setupEverything(foundation::Defaults& defaults, const QString& documentsFolder,
                     const ui::more::SettingsEnvironment& settings,
                     const std::function<void()>& loadLibrary);

}  // namespace app
