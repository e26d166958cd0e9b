#pragma once

#include <QString>

namespace foundation {
class Defaults;
}

namespace app {

// The version of this build, as "VERSION" stores it.
QString bundleVersion();
// The build number of this build of that version.
QString bundleBuildVersion();

// What the end of start-up shows once per installed version.
enum class LaunchScreen {
    Welcome,   // nothing stored under "VERSION": a first installation
    WhatsNew,  // another version stored: an update
    None,      // this version stored
};

// The screen for this start, by "VERSION". A start that kept a damaged library or
// settings file aside is no first installation (its alert says what happened): it gets
// no welcome, which would promise a library of exercises.
LaunchScreen launchScreenFor(const foundation::Defaults& defaults, const QString& version,
                             bool fileSetAside);
// Stores `version` under "VERSION" and synchronises, after the screen was presented, so
// each is shown once per installed version (a failed write is logged).
void recordLaunchedVersion(foundation::Defaults& defaults, const QString& version);

}  // namespace app
