#pragma once

#include "audio/sequencer.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace audio {

class Synth;

// Which notes of a MIDI channel one part plays: share `share` of `shares`. A busy
// channel is played as two parts, its keys shared out so that whatever FluidSynth
// ties between notes stays within one part: a key and its repeats always, and on a
// drum channel the General MIDI pairs that cut each other off (the hi-hats below
// key 48, the whistles, guiros, cuicas and triangles above it).
//
// A part may also be a piece of its keys' timeline: it sounds from `fromFrame` up
// to `untilFrame`, where the next piece takes over. A piece after a cut gets the
// channel's messages before it (the same channel state) and the notes of a short
// lead-in, rendered and dropped, so that the voices ringing into the cut sound on.
struct PartKeys {
    static constexpr int64_t kNoEnd = std::numeric_limits<int64_t>::max();

    int channel = 0;
    int share = 0;
    int shares = 1;
    int64_t fromFrame = 0;
    int64_t untilFrame = kNoEnd;

    bool plays(int key) const;
    bool operator==(const PartKeys&) const = default;
};

// One part of a sound on a synth instance of its own: its channel's messages (the
// notes of its share of the keys, every other message of the channel) dispatched
// quantum by quantum, its voices rendered into one stereo pair. Its samples depend
// on nothing but its own notes, so the parts of a sound render the same whether one
// thread renders them in turn or several side by side.
class ChannelPart {
public:
    // The parts of a sound, in channel order: one or two per used channel. With
    // `workers` render threads the busiest parts are cut in pieces of their timeline
    // while one of them alone would take longer than the workers' even share.
    static std::vector<PartKeys> layout(const MidiSequence& sound, int workers = 0);

    ChannelPart(const PartKeys& keys, const MidiSequence& sound, Synth& synth);

    int channel() const { return m_keys.channel; }
    const PartKeys& keys() const { return m_keys; }
    // Note-ons of the part: a rough measure of its cost, to share parts out.
    int noteCount() const { return m_noteCount; }

    // Renders `frames` from `position` into left and right (overwritten); the piece
    // never crosses a quantum boundary, and pieces come in order from the rewind.
    void render(int64_t position, int frames, float* left, float* right);

    // Back to the start: the events from the first, the synth silent.
    void rewind();

private:
    PartKeys m_keys;
    int m_noteCount = 0;
    int64_t m_notesFrom = 0;
    Sequencer m_sequencer;
    Synth* m_synth;
};

}  // namespace audio
