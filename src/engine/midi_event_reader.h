#pragma once

#include "foundation/result.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace engine {

// One track event read back from bytes, with running status resolved.
struct MidiEvent {
    quint32 tick = 0;     // absolute, from the start of the bytes read
    quint8 status = 0;    // 0x80..0xEF channel message, 0xFF meta
    quint8 metaType = 0;  // meta events only
    QByteArray data;      // data bytes (meta: the payload)

    bool isNoteOn() const { return (status & 0xF0) == 0x90 && data.size() == 2 && data[1] != 0; }
    bool isNoteOff() const {
        return (status & 0xF0) == 0x80 ||
               ((status & 0xF0) == 0x90 && data.size() == 2 && data[1] == 0);
    }
    int channel() const { return (status & 0x0F) + 1; }
    int note() const { return data.isEmpty() ? -1 : static_cast<quint8>(data[0]); }
};

struct MidiEventList {
    std::vector<MidiEvent> events;
    quint32 lengthTicks = 0;  // sum of every delta
};

// Reads track-event bytes (no chunk header). Running status starts empty, so
// bytes whose first event lacks a status byte are refused, as every pattern text
// must begin with a full status. Errors carry the key "ENGINE_BAD_EVENT_TEXT"
// and the byte offset in the detail.
foundation::Result<MidiEventList> readMidiEvents(const QByteArray& bytes);

}  // namespace engine
