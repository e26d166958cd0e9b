#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace audio_test {

// Writes small Standard MIDI Files for the tests: format 1, 480 ticks per quarter.
class SmfBuilder {
public:
    struct Event {
        int64_t tick;
        std::vector<uint8_t> bytes;  // a channel message, or FF type len data
    };

    explicit SmfBuilder(int ticksPerQuarter = 480) : m_ppq(ticksPerQuarter) {}

    // Adds a track; events need not be sorted (a stable sort keeps same-tick order).
    SmfBuilder& track(std::vector<Event> events, int64_t endTick = -1);
    SmfBuilder& tempoTrack(std::initializer_list<std::pair<int64_t, double>> bpmAt,
                           int64_t endTick = 0);
    QByteArray bytes() const;

    static Event noteOn(int64_t tick, int channel, int key, int velocity) {
        return {tick, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}};
    }
    static Event noteOff(int64_t tick, int channel, int key) {
        return {tick, {uint8_t(0x80 | channel), uint8_t(key), 0}};
    }
    static Event program(int64_t tick, int channel, int program) {
        return {tick, {uint8_t(0xC0 | channel), uint8_t(program)}};
    }

private:
    int m_ppq;
    std::vector<QByteArray> m_tracks;
};

// A note held on channel `channel` for `lengthTicks` at every beat of `beats`.
std::vector<SmfBuilder::Event> beatNotes(int channel, int key, int beats, int lengthTicks = 240,
                                         int velocity = 100);

// Two bars of 4/4 at 120 bpm after a one-bar count-in, 6 s in all: piano, bass,
// click and drums on their channels.
QByteArray twoBarsFile();

}  // namespace audio_test
