#pragma once

#include "player/player.h"

#include <QVariant>

#include <functional>

namespace foundation {
class Defaults;
}

namespace player {

// Reads a setting from the defaults store (stored value, else its registered default).
std::function<QVariant(const QString& key)> settingReader(const foundation::Defaults& defaults);

// Registers the mixer and recording settings the MIDI player and the recording read,
// with their defaults and ranges, so a missing value reads as its default.
void registerPlayerDefaults(foundation::Defaults& defaults);

}  // namespace player
