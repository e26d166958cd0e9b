/*
 * Turns a parsed MIDI file into messages stamped with sample frames, so that playback needs no
 * tempo arithmetic. A running clock converts ticks through the tempo map while drum notes and
 * program numbers are translated for the GM bank. The clock only moves forward, so the events must
 * arrive in tick order. The finished sequence then answers which presets it needs and how long it
 * lasts.
 */
#include "audio/midi_sequence.h"

#include "audio/gm_map.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {
namespace {

// Frame of each tick, walking the tempo map once alongside the sorted events.
class TickClock {
public:
    TickClock(const MidiFile& file, double sampleRate)
        : m_file(file), m_framesPerTickPerMicro(sampleRate / (1e6 * file.ticksPerQuarter)) {}

    // Ticks passed to one clock must not decrease, since tempo changes already taken are never
    // revisited. At 480 ticks per quarter, 500000 microseconds and 44100 Hz, tick 480 falls on
    // frame 22050.
    int64_t frameAt(int64_t tick) {
        const auto& tempos = m_file.tempos;
        while (m_next < tempos.size() && tempos[m_next].tick <= tick) {
            m_baseFrames +=
                double(tempos[m_next].tick - m_baseTick) * m_micros * m_framesPerTickPerMicro;
            m_baseTick = tempos[m_next].tick;
            m_micros = tempos[m_next].microsPerQuarter;
            ++m_next;
        }
        const double frames =
            m_baseFrames + double(tick - m_baseTick) * m_micros * m_framesPerTickPerMicro;
        // A product that should be whole can land just below it in floating point; without the
        // small addition, floor would lose a frame.
        return int64_t(std::floor(frames + 1e-9));
    }

private:
    const MidiFile& m_file;
    double m_framesPerTickPerMicro;
    size_t m_next = 0;
    int64_t m_baseTick = 0;
    double m_baseFrames = 0;
    int m_micros = 500000;
};

// Note-off and key pressure go through the same drum mapping as note-on, so a release still
// reaches the key that was struck.
TimedEvent mapped(const MidiEvent& e, int64_t frame) {
    TimedEvent out{frame, e.status, e.data1, e.data2};
    const int kind = e.kind();
    if ((kind == 0x80 || kind == 0x90 || kind == 0xA0) && isDrumChannel(e.channel()))
        out.data1 = gmDrumNote(e.channel(), e.data1);
    else if (kind == 0xC0 && !isDrumChannel(e.channel()))
        out.data1 = gmProgram(e.channel(), e.data1);
    return out;
}

}  // namespace

MidiSequence MidiSequence::fromFile(const MidiFile& file, double sampleRate) {
    MidiSequence sequence;
    sequence.sampleRate = sampleRate;
    sequence.events.reserve(file.events.size());
    std::array<bool, 16> used{};
    TickClock clock(file, sampleRate);
    for (const MidiEvent& e : file.events) {
        sequence.events.push_back(mapped(e, clock.frameAt(e.tick)));
        used[size_t(e.channel())] = true;
    }
    // A fresh clock starts at tick 0 again, so the length does not depend on how far the event
    // clock has advanced.
    sequence.lengthFrames = TickClock(file, sampleRate).frameAt(file.lengthTicks);
    for (int channel = 0; channel < 16; ++channel)
        if (used[size_t(channel)])
            sequence.usedChannels.push_back(channel);
    return sequence;
}

std::vector<std::pair<int, int>> MidiSequence::presets() const {
    std::vector<std::pair<int, int>> out;
    for (const TimedEvent& e : events) {
        if ((e.status & 0xF0) != 0xC0)
            continue;
        // Program 5 gives {128, 5} on a drum channel and {0, 5} elsewhere; repeats are dropped and
        // first-use order is kept.
        const std::pair<int, int> preset{isDrumChannel(e.status & 0x0F) ? 128 : 0, e.data1};
        if (std::find(out.begin(), out.end(), preset) == out.end())
            out.push_back(preset);
    }
    return out;
}

uint32_t MidiSequence::lengthMs() const {
    return uint32_t(double(lengthFrames) * 1000.0 / sampleRate);
}

}  // namespace audio
