/*
 * Builds format 1 MIDI files in memory. track() turns a list of events into a finished chunk at
 * once, tempoTrack() makes tempo events and passes them through it, and bytes() puts the header
 * before the chunks in the order they were added.
 */
#include "smf_builder.h"

#include <algorithm>

namespace audio_test {
namespace {

// Seven bits per byte, highest group first, with the top bit set on all but the last: 480 becomes
// 83 60. Zero still gives one byte, and bits above the 28th are dropped.
void appendVarLength(QByteArray& out, uint32_t value) {
    uint8_t bytes[4];
    int count = 0;
    do {
        bytes[count++] = value & 0x7F;
        value >>= 7;
    } while (value && count < 4);
    for (int i = count - 1; i >= 0; --i)
        out.append(char(bytes[i] | (i ? 0x80 : 0)));
}

void appendBe(QByteArray& out, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

SmfBuilder& SmfBuilder::track(std::vector<Event> events, int64_t endTick) {
    // Times are stored as unsigned distances from the event before, so the ticks must rise from 0
    // and never be negative.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    QByteArray body;
    int64_t last = 0;
    for (const Event& e : events) {
        appendVarLength(body, uint32_t(e.tick - last));
        last = e.tick;
        for (uint8_t b : e.bytes)
            body.append(char(b));
    }
    // An endTick before the last event, such as the default -1, ends the track right at that
    // event.
    appendVarLength(body, uint32_t(std::max<int64_t>(endTick - last, 0)));
    // The length is given because the end-of-track event contains a zero byte.
    body.append("\xFF\x2F\x00", 3);
    QByteArray chunk("MTrk");
    appendBe(chunk, uint32_t(body.size()), 4);
    m_tracks.push_back(chunk + body);
    return *this;
}

SmfBuilder& SmfBuilder::tempoTrack(std::initializer_list<std::pair<int64_t, double>> bpmAt,
                                   int64_t endTick) {
    std::vector<Event> events;
    for (const auto& [tick, bpm] : bpmAt) {
        // Microseconds per quarter, rounded: 120 bpm gives 500000, stored as 07 A1 20. Only three
        // bytes are kept, so bpm must stay above about 3.6.
        const auto micros = uint32_t(60e6 / bpm + 0.5);
        events.push_back(
            {tick,
             {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)}});
    }
    return track(events, endTick);
}

QByteArray SmfBuilder::bytes() const {
    QByteArray out("MThd");
    appendBe(out, 6, 4);
    appendBe(out, 1, 2);
    appendBe(out, uint32_t(m_tracks.size()), 2);
    appendBe(out, uint32_t(m_ppq), 2);
    for (const QByteArray& t : m_tracks)
        out += t;
    return out;
}

std::vector<SmfBuilder::Event> beatNotes(int channel, int key, int beats, int lengthTicks,
                                         int velocity) {
    std::vector<SmfBuilder::Event> events;
    // Beats lie 480 ticks apart whatever the builder's resolution, so they are quarters only at
    // its default.
    for (int b = 0; b < beats; ++b) {
        events.push_back(SmfBuilder::noteOn(b * 480, channel, key, velocity));
        events.push_back(SmfBuilder::noteOff(b * 480 + lengthTicks, channel, key));
    }
    return events;
}

// Without a tempo event MIDI's default of 120 bpm holds, so 12 beats last 6 s. The end tick, 5760,
// keeps the rest after the last note, which stops at 5520.
QByteArray twoBarsFile() {
    return SmfBuilder()
        .track(beatNotes(0, 64, 12))
        .track(beatNotes(1, 36, 12))
        .track(beatNotes(6, 75, 4))
        .track(beatNotes(9, 60, 12), 12 * 480)
        .bytes();
}

}  // namespace audio_test
