#include "audio/channel_part.h"

#include "audio/gm_map.h"
#include "audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numeric>

namespace audio {
namespace {

// A channel with fewer notes (a count-in, a sparse part) is not worth a second
// instance.
constexpr int kNotesWorthTwoParts = 64;
// Drum keys below it and from it up: no General MIDI cut-off pair crosses it.
constexpr int kDrumKeySplit = 48;
// A piece of a part's timeline costs an instance of its own: only parts with at
// least this many notes are cut.
constexpr int kNotesWorthCutting = 128;
// Cuts fall where the synth's own 64-frame blocks and our quanta both start: a note
// then starts on the same frame whether the instance rendered from 0 or not.
constexpr int kCutFrames = 16 * Sequencer::kQuantumFrames;
constexpr double kLeadInSeconds = 3.0;
// A piece after a cut is rendered ahead into memory to its end (two floats a
// frame): the pieces of one sound hold at most this many frames, some 64 MB.
constexpr int64_t kAheadFramesBudget = int64_t(8) << 20;

bool isNote(const TimedEvent& e) {
    const int kind = e.status & 0xF0;
    return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

bool isNoteOn(const TimedEvent& e) {
    return (e.status & 0xF0) == 0x90 && e.data2 != 0;
}

bool isNoteOff(const TimedEvent& e) {
    return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0);
}

bool isTimed(const PartKeys& keys) {
    return keys.fromFrame > 0 || keys.untilFrame != PartKeys::kNoEnd;
}

// A piece after a cut plays the notes of a lead-in before it as well (its output
// there is dropped), so that at the cut its voices are those of the whole part but
// for the ones older than the lead-in.
int64_t notesFrom(const PartKeys& keys, double sampleRate) {
    if (keys.fromFrame <= 0)
        return 0;
    const auto lead = int64_t(std::ceil(kLeadInSeconds * sampleRate / kCutFrames)) * kCutFrames;
    return std::max<int64_t>(0, keys.fromFrame - lead);
}

bool startsIn(const PartKeys& keys, int64_t frame) {
    return frame >= keys.fromFrame && frame < keys.untilFrame;
}

// The notes of a piece, with its note-offs as the whole channel would have them
// reach the synth: the sequencer lets an off through only where the key's count
// drops to 0. Such an off is sent here as one off per note the piece holds, so
// that its own count drops to 0 too. Nothing after the piece's end matters.
void timedNotes(const MidiSequence& sound, const PartKeys& keys, std::vector<TimedEvent>& out) {
    const int64_t from = notesFrom(keys, sound.sampleRate);
    std::array<int, 128> held{};  // the channel's count of the key
    std::array<int, 128> mine{};  // the piece's
    for (const TimedEvent& e : sound.events) {
        if ((e.status & 0x0F) != keys.channel)
            continue;
        if (e.frame >= keys.untilFrame)
            break;
        if (!isNote(e)) {
            out.push_back(e);
            continue;
        }
        if (!keys.plays(e.data1) || e.data1 > 127)
            continue;
        const size_t key = e.data1;
        if (isNoteOn(e)) {
            ++held[key];
            if (e.frame >= from) {
                ++mine[key];
                out.push_back(e);
            }
        } else if (isNoteOff(e)) {
            if (held[key] > 0 && --held[key] == 0)
                for (; mine[key] > 0; --mine[key])
                    out.push_back({e.frame, uint8_t(0x80 | keys.channel), e.data1, 0});
        } else if (mine[key] > 0) {
            out.push_back(e);
        }
    }
}

MidiSequence partOnly(const MidiSequence& sound, const PartKeys& keys) {
    MidiSequence part;
    part.lengthFrames = sound.lengthFrames;
    part.sampleRate = sound.sampleRate;
    part.usedChannels = {keys.channel};
    if (isTimed(keys)) {
        timedNotes(sound, keys, part.events);
        return part;
    }
    std::copy_if(sound.events.begin(), sound.events.end(), std::back_inserter(part.events),
                 [&keys](const TimedEvent& e) {
                     return (e.status & 0x0F) == keys.channel &&
                            (!isNote(e) || keys.plays(e.data1));
                 });
    return part;
}

// Note-on frames of a part, in order.
std::vector<int64_t> onsets(const MidiSequence& sound, const PartKeys& keys) {
    std::vector<int64_t> frames;
    for (const TimedEvent& e : sound.events)
        if (isNoteOn(e) && (e.status & 0x0F) == keys.channel && keys.plays(e.data1) &&
            startsIn(keys, e.frame))
            frames.push_back(e.frame);
    return frames;
}

// Cuts the busiest parts at their middle note while one would take
// longer than an even share of the work: the render waits for its slowest worker.
void cutInTime(const MidiSequence& sound, int workers, std::vector<PartKeys>& parts) {
    if (parts.empty())
        return;
    std::vector<int> notes;
    for (const PartKeys& keys : parts)
        notes.push_back(int(onsets(sound, keys).size()));
    const int64_t total = std::accumulate(notes.begin(), notes.end(), int64_t(0));
    int64_t ahead = 0;
    while (true) {
        const size_t i = size_t(std::max_element(notes.begin(), notes.end()) - notes.begin());
        if (notes[i] < kNotesWorthCutting || int64_t(notes[i]) * workers <= total)
            return;
        const std::vector<int64_t> frames = onsets(sound, parts[i]);
        const int64_t middle = frames[frames.size() / 2];
        const int64_t cut = middle - middle % kCutFrames;
        if (cut <= frames.front())
            return;
        ahead += std::max<int64_t>(0, sound.lengthFrames - cut);
        if (ahead > kAheadFramesBudget)
            return;
        PartKeys before = parts[i];
        PartKeys after = parts[i];
        before.untilFrame = cut;
        after.fromFrame = cut;
        parts[i] = before;
        parts.insert(parts.begin() + std::ptrdiff_t(i) + 1, after);
        notes[i] = int(onsets(sound, before).size());
        notes.insert(notes.begin() + std::ptrdiff_t(i) + 1, int(onsets(sound, after).size()));
    }
}

}  // namespace

bool PartKeys::plays(int key) const {
    if (shares < 2)
        return true;
    const int index = isDrumChannel(channel) ? (key < kDrumKeySplit ? 0 : 1) : key % 2;
    return index == share;
}

std::vector<PartKeys> ChannelPart::layout(const MidiSequence& sound, int workers) {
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
    if (workers > 1)
        cutInTime(sound, workers, parts);
    return parts;
}

ChannelPart::ChannelPart(const PartKeys& keys, const MidiSequence& sound, Synth& synth)
    : m_keys(keys), m_sequencer(partOnly(sound, keys)), m_synth(&synth) {
    const auto& events = m_sequencer.sequence().events;
    m_noteCount = int(std::count_if(events.begin(), events.end(), isNoteOn));
    m_notesFrom = notesFrom(keys, sound.sampleRate);
}

void ChannelPart::render(int64_t position, int frames, float* left, float* right) {
    if (position % Sequencer::kQuantumFrames == 0)
        m_sequencer.dispatchUntil(position + Sequencer::kQuantumFrames, *m_synth);
    // Before its lead-in a piece holds no voice, only its channel state, and past its
    // end the next piece plays; its lead-in is rendered and dropped.
    if (position + frames > m_notesFrom && position < m_keys.untilFrame) {
        float* const buffers[2] = {left, right};
        m_synth->render(frames, buffers);
        if (position >= m_keys.fromFrame)
            return;
    }
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
}

void ChannelPart::rewind() {
    m_sequencer.rewind();
    m_synth->reset();
}

}  // namespace audio
