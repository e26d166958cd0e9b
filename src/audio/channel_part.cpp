#include "audio/channel_part.h"

#include "audio/gm_map.h"
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace audio {
namespace {

// A channel with fewer notes (a count-in, a sparse part) is not worth a second
// instance.
constexpr int kNotesWorthTwoParts = 64;
// Drum keys below it and from it up: no General MIDI cut-off pair crosses it.
constexpr int kDrumKeySplit = 48;

bool isNote(const TimedEvent& e) {
    const int kind = e.status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

bool isNoteOn(const TimedEvent& e) {
    return (e.status & 0xF0) == 0x90 && e.data2 != 0;
}

MidiSequence partOnly(const MidiSequence& sound, const PartKeys& keys) {
    MidiSequence part;
    part.lengthFrames = sound.lengthFrames;
    part.sampleRate = sound.sampleRate;
    part.usedChannels = {keys.channel};
    std::copy_if(sound.events.begin(), sound.events.end(), std::back_inserter(part.events),
                 [&keys](const TimedEvent& e) {
                     return (e.status & 0x0F) == keys.channel &&
                            (!isNote(e) || keys.plays(e.data1));
                 });
    return part;
}

}  // namespace

bool PartKeys::plays(int key) const {
    if (shares < 2)
        return true;
    const int index = isDrumChannel(channel) ? (key < kDrumKeySplit ? 0 : 1) : key % 2;
    return index == share;
}

std::vector<PartKeys> ChannelPart::layout(const MidiSequence& sound) {
    std::array<int, 16> notes{};
    for (const TimedEvent& e : sound.events)
        if (isNoteOn(e))
            ++notes[size_t(e.status & 0x0F)];
    std::vector<PartKeys> parts;
    for (int channel : sound.usedChannels) {
        const int shares = notes[size_t(channel)] >= kNotesWorthTwoParts ? 2 : 1;
        for (int share = 0; share < shares; ++share)
            parts.push_back({channel, share, shares});
    }
    return parts;
}

ChannelPart::ChannelPart(const PartKeys& keys, const MidiSequence& sound, Synth& synth)
    : m_keys(keys), m_sequencer(partOnly(sound, keys)), m_synth(&synth) {
    const auto& events = m_sequencer.sequence().events;
    m_noteCount = int(std::count_if(events.begin(), events.end(), isNoteOn));
}

void ChannelPart::render(int64_t position, int frames, float* left, float* right) {
    if (position % Sequencer::kQuantumFrames == 0)
        m_sequencer.dispatchUntil(position + Sequencer::kQuantumFrames, *m_synth);
    float* const buffers[2] = {left, right};
    m_synth->render(frames, buffers);
}

void ChannelPart::rewind() {
    m_sequencer.rewind();
    m_synth->reset();
}

}  // namespace audio
