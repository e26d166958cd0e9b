/*
 * Walks a list of timed events once, forwarding them to the synth but holding back note-offs while
 * other strikes of the same key are still open.
 */
#include "audio/sequencer.h"

#include "audio/synth.h"

namespace audio {

Sequencer::Sequencer(MidiSequence sequence) : m_sequence(std::move(sequence)) {}

// Events must be sorted by frame: the loop stops at the first one not yet due.
void Sequencer::dispatchUntil(int64_t endFrame, Synth& synth) {
    const auto& events = m_sequence.events;
    while (m_next < events.size() && events[m_next].frame < endFrame)
        send(events[m_next++], synth);
}

void Sequencer::rewind() {
    m_next = 0;
    m_noteCounts.fill(0);
}

void Sequencer::send(const TimedEvent& event, Synth& synth) {
    const int kind = event.status & 0xF0;
    const bool noteOn = kind == 0x90 && event.data2 != 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && event.data2 == 0);
    if (noteOn || noteOff) {
        uint16_t& count = m_noteCounts[size_t((event.status & 0x0F) * 128 + event.data1)];
        if (noteOn) {
            if (count < UINT16_MAX)
                ++count;
        } else {
            if (count == 0)
                return;  // an off without an on has nothing to end
            // For on, on, off, off the first off leaves a count of 1 and is swallowed; the second
            // reaches the synth.
            if (--count != 0)
                return;
        }
    }
    synth.send(event.status, event.data1, event.data2);
}

}  // namespace audio
