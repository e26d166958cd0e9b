#pragma once

#include <QString>

namespace audio {

class AudioSystem;

// Mixing trims of a style's parts for one sound bank, in dB (at most +18). A GM
// bank's presets and kits are not levelled the way the styles' velocities and part
// volumes expect, so in some styles one part sounds far below the others and whole
// styles far below others; the table puts comping and bass level, the drums a
// style's distance under them, and every style's mix at one loudness. Measured
// through this mixer (tests/styles/style_sound_test.cpp), written by tools/audio/style_mix.py into
// resources/audio/style_mix/<bank>.json.
struct PartTrims {
    float harmonyDb = 0.0f;
    float bassDb = 0.0f;
    float drumsDb = 0.0f;  // the kit on channel 10 and the Bluegrass layer on channel 8
};

// The trims of a style (its class name or display name) played through a bank
// (SoundFont path; links resolved); all 0 for a bank or a style the tables lack.
PartTrims styleMixTrims(const QString& bankPath, const QString& style);

// Sets the trims on the system's harmony (1), bass (2), layer (8) and drum (10)
// channels; the music-channel volumes stay as they are.
void applyStyleMix(AudioSystem& system, const PartTrims& trims);

}  // namespace audio
