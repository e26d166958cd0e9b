#pragma once

#include <QString>

#include "foundation/settings_keys.h"

namespace foundation {
class Defaults;
}

// The library's two device services: the hardware model, and the page-turner pedal
// switch. On a desktop, pedals are keyboards that send keys; the pedal commands
// listen only while this switch is on.
namespace library {

// The machine's hardware identifier ("x86_64", "aarch64"), as the kernel names it.
QString platform();

// The defaults key of the pedals' own on/off setting.
inline constexpr const char* kAirTurnEnabledKey = foundation::settings::kAirTurnEnabled.key;

bool pedalInputEnabled();
// Switches pedal input off.
void disableAirturn();
// Switches pedal input back on when the "AirTurnEnabled" setting is on; otherwise
// leaves it as it is.
void reenableAirturn(const foundation::Defaults& defaults);

}  // namespace library
