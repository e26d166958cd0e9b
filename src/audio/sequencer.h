#pragma once

#include "audio/midi_sequence.h"

#include <array>
#include <cstdint>

namespace audio {

class Synth;

// Plays a MidiSequence into a Synth in quanta of kQuantumFrames: at the start of
// each quantum every event that falls inside it is sent at once, as the original
// kit did with its 300-sample MIDI granularity.
//
// Note-ons are counted per channel and key, and a note-off reaches the synth only
// when its count drops to 0: several grooves strike a key again at the tick where
// they release it, and FluidSynth would end every voice of that key on the off.
// Runs on the mixer thread: no allocation after construction.
class Sequencer {
public:
    static constexpr int kQuantumFrames = 300;

    explicit Sequencer(MidiSequence sequence);

    const MidiSequence& sequence() const { return m_sequence; }

    // Sends every event with a frame before `endFrame` that was not sent yet.
    void dispatchUntil(int64_t endFrame, Synth& synth);

    // Back to the start; the caller resets the synth.
    void rewind();

private:
    void send(const TimedEvent& event, Synth& synth);

    MidiSequence m_sequence;
    size_t m_next = 0;
    std::array<uint16_t, 16 * 128> m_noteCounts{};
};

}  // namespace audio
