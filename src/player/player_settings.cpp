#include "player/player_settings.h"

#include "audio/midi_sound.h"
#include "foundation/defaults.h"

namespace player {

std::function<QVariant(const QString&)> settingReader(const foundation::Defaults& defaults) {
    return [&defaults](const QString& key) { return defaults.objectForKey(key); };
}

void registerPlayerDefaults(foundation::Defaults& defaults) {
    using audio::MixerSettings;
    const double volume = MixerSettings::kDefaultVolume;
    defaults.registerDefaults({
        {QStringLiteral("PLAYER_PIANO_VOLUME"), volume, 0.0, 1.0},
        {QStringLiteral("PLAYER_BASS_VOLUME"), volume, 0.0, 1.0},
        {QStringLiteral("PLAYER_DRUMS_VOLUME"), volume, 0.0, 1.0},
        {QStringLiteral("COUNT_IN_VOLUME"), volume, 0.0, 1.0},
        {QStringLiteral("PLAYER_FX"), double(MixerSettings::kDefaultFxMb), -3000.0, 0.0},
        // The recording dialog writes it; until then the microphone records silent.
        {QStringLiteral("RECORDING_VOLUME"), 0.0, 0.0, 1.0},
    });
}

}  // namespace player
