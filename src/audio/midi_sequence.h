#pragma once

#include "audio/midi_file.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace audio {

// One message at its frame from the start of the sound, already mapped for a GM bank.
struct TimedEvent {
    int64_t frame = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

// A MIDI file laid out on the frames of one sample rate.
struct MidiSequence {
    std::vector<TimedEvent> events;  // in frame order
    int64_t lengthFrames = 0;        // the end of the longest track
    double sampleRate = 44100;
    std::vector<int> usedChannels;  // 0-based MIDI channels with any message, ascending

    // The (bank, program) pairs its program changes select; drum channels use bank 128.
    std::vector<std::pair<int, int>> presets() const;

    static MidiSequence fromFile(const MidiFile& file, double sampleRate);

    // Milliseconds of the whole sound, truncated.
    uint32_t lengthMs() const;
};

}  // namespace audio
