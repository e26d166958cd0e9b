/*
 * Chooses the start-up screen by comparing the stored version with the running one. In each start
 * launchScreenFor has to be asked before recordLaunchedVersion, since after that the two are equal
 * and the answer is None.
 */
#include "app/launch_screens.h"

#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/settings_keys.h"

namespace app {
namespace {

const QString kVersionKey = foundation::settings::kVersion.name();

}  // namespace

QString bundleVersion() {
    return QStringLiteral(ZORVI_VERSION);
}

QString bundleBuildVersion() {
    return QStringLiteral(ZORVI_BUILD_VERSION);
}

LaunchScreen launchScreenFor(const foundation::Defaults& defaults, const QString& version,
                             bool fileSetAside) {
    if (!defaults.hasStoredValue(kVersionKey)) {
        return fileSetAside ? LaunchScreen::None : LaunchScreen::Welcome;
    }
    // Any difference counts, not only a newer version: with 2.1 stored, starting 2.0 also gives
    // WhatsNew.
    return defaults.stringForKey(kVersionKey) != version ? LaunchScreen::WhatsNew
                                                         : LaunchScreen::None;
}

void recordLaunchedVersion(foundation::Defaults& defaults, const QString& version) {
    defaults.setString(kVersionKey, version);
    if (const foundation::Status saved = defaults.synchronize(); !saved) {
        foundation::log("settings not saved: %@", saved.error().detail);
    }
}

}  // namespace app
