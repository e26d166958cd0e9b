/*
 * Reads the hardware name from the kernel and keeps one process-wide pedal switch, which starts
 * off and goes on only through the stored setting.
 */
#include "library/device_services.h"

#include <sys/utsname.h>

#include <atomic>

#include "foundation/defaults.h"

namespace library {
namespace {

std::atomic<bool> g_pedalInputEnabled = false;

}  // namespace

QString platform() {
    utsname names{};
    // On failure the caller gets a null string.
    if (uname(&names) != 0) {
        return {};
    }
    return QString::fromUtf8(names.machine);
}

bool pedalInputEnabled() {
    return g_pedalInputEnabled;
}

void disableAirturn() {
    g_pedalInputEnabled = false;
}

void reenableAirturn(const foundation::Defaults& defaults) {
    if (defaults.boolForKey(QString::fromLatin1(kAirTurnEnabledKey))) {
        g_pedalInputEnabled = true;
    }
}

}  // namespace library
