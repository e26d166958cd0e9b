#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace audio {

// The General MIDI kit a style's drums are played on, and the note each note of the
// style's tables plays in it (the tables name the sounds of a bank with another kit
// layout). Written by tools/audio/drum_kits.py into resources/audio/drum_kits.json,
// checked against the shipped banks by tools/audio/check_drum_kits.py.
struct DrumKit {
    uint8_t program = 0;  // on channel 10: 0 Standard, 8 Room, 32 Jazz, 40 Brush, ...
    std::array<uint8_t, 128> notes{};
    // Per written note, in percent: a feathered kick and swept cymbals under brushes.
    std::array<uint8_t, 128> velocityPercent{};

    // The Standard kit with the one fix every swing table needs (the ride figure
    // written on the high bongo): for a style the table lacks.
    static DrumKit standard();
    uint8_t note(uint8_t written) const { return notes[written & 0x7F]; }
    // The velocity a note-on of a written note plays with (never 0: that is a note-off).
    uint8_t velocity(uint8_t written, uint8_t velocity) const;
    bool operator==(const DrumKit&) const = default;
};

// The kit of a style, by its class name ("JazzBalladEven") or display name
// ("Jazz-Ballad Even"); the standard kit for any other.
DrumKit drumKitFor(const QString& style);

}  // namespace audio
