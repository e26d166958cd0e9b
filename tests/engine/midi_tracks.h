#pragma once

// Reading a generated Standard MIDI File back in tests: its track chunks, and the
// events of one chunk.
#include "engine/midi_event_reader.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {

// The track chunks of a file (after its 14-byte header), events only.
inline std::vector<QByteArray> tracksOf(const QByteArray& file) {
    std::vector<QByteArray> out;
    qsizetype i = 14;
    while (i + 8 <= file.size()) {
        const auto* p = reinterpret_cast<const quint8*>(file.constData() + i + 4);
        const qsizetype length = (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        out.push_back(file.mid(i + 8, length));
        i += 8 + length;
    }
    return out;
}

// The events of one track chunk; a chunk that does not read fails the test.
inline std::vector<engine::MidiEvent> eventsOf(const QByteArray& track) {
    auto list = engine::readMidiEvents(track);
    EXPECT_TRUE(list.ok());
    return list.ok() ? list->events : std::vector<engine::MidiEvent>{};
}

}  // namespace enginetest
