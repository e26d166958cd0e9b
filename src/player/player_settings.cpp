/*
 * Connects the player to the defaults store: one function wraps the store as a key-to-value
 * reader, the other registers the starting values.
 */
#include "player/player_settings.h"

#include "audio/midi_sound.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace player {

// The reader keeps a reference to the store, so the store must outlive it. Each call looks the key
// up afresh, so later changes are seen.
std::function<QVariant(const QString&)> settingReader(const foundation::Defaults& defaults) {
    return [&defaults](const QString& key) { return defaults.objectForKey(key); };
}

namespace {

// A mixer setting with its range from the settings table.
template <const foundation::FloatSetting& key>
foundation::DefaultRegistration ranged(double value) {
    // The setting is a template argument, so a key without a range stops the build and the
    // dereferences below always find a value.
    static_assert(key.minimum && key.maximum, "the settings table gives this key no range");
    return {key.name(), value, *key.minimum, *key.maximum};
}

}  // namespace

void registerPlayerDefaults(foundation::Defaults& defaults) {
    using audio::MixerSettings;
    namespace settings = foundation::settings;
    const double volume = MixerSettings::kDefaultVolume;
    defaults.registerDefaults({
        ranged<settings::kPlayerPianoVolume>(volume),
        ranged<settings::kPlayerBassVolume>(volume),
        ranged<settings::kPlayerDrumsVolume>(volume),
        ranged<settings::kCountInVolume>(volume),
        ranged<settings::kPlayerFx>(double(MixerSettings::kDefaultFxMb)),
        // The recording dialog writes it; until then the microphone records silent.
        ranged<settings::kRecordingVolume>(0.0),
    });
}

}  // namespace player
