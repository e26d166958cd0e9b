#pragma once

#include "foundation/result.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace audio {

// One channel message of a Standard MIDI File, at its absolute tick.
struct MidiEvent {
    int64_t tick = 0;
    int track = 0;
    uint8_t status = 0;  // 0x80..0xEF, channel in the low nibble
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    int channel() const { return status & 0x0F; }
    int kind() const { return status & 0xF0; }
    bool operator==(const MidiEvent&) const = default;
};

struct TempoChange {
    int64_t tick = 0;
    int microsPerQuarter = 500000;
};

// A Standard MIDI File reduced to what the sequencer plays: every channel event
// of every track merged in time order (stable: within one tick, track order and
// then file order), and the tempo map gathered from all tracks.
struct MidiFile {
    int ticksPerQuarter = 480;
    int trackCount = 0;
    std::vector<MidiEvent> events;
    std::vector<TempoChange> tempos;  // sorted by tick; the first is at tick 0
    int64_t lengthTicks = 0;          // the latest end of track

    // Reads format 0 or 1 with metrical time. Errors: "audio.error.midi_malformed"
    // (detail says where), "audio.error.midi_unsupported" for SMPTE time or format 2.
    static foundation::Result<MidiFile> parse(const QByteArray& bytes);

    // Seconds from the start of the file to the tick, through the tempo map.
    double secondsAtTick(int64_t tick) const;
};

}  // namespace audio
