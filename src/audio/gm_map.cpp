#include "audio/gm_map.h"

#include <array>
#include <utility>

namespace audio {
namespace {

struct NoteMapping {
    int channel;
    uint8_t from;
    uint8_t to;
};

constexpr std::array kDrumMap = {
    NoteMapping{kDrumChannel, 60, 51},   // ride figure written on Hi Bongo
    NoteMapping{kClickChannel, 84, 33},  // "CLICK_DIGITAL_1"
    NoteMapping{kClickChannel, 85, 34},  // "CLICK_DIGITAL_2"
    NoteMapping{kClickChannel, 86, 76},  // "CLICK_ANALOG"
    NoteMapping{kClickChannel, 87, 31},  // "CLICK_DRUMSTICKS"
};

uint32_t readBe(const QByteArray& b, qsizetype at, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Rewrites one track's channel messages in place; false when the track is malformed.
bool mapTrack(QByteArray& b, qsizetype pos, qsizetype end) {
    uint8_t running = 0;
    while (pos < end) {
        for (int i = 0; i < 4 && pos < end; ++i)
            if (!(uint8_t(b[pos++]) & 0x80))
                break;
        if (pos >= end)
            return false;
        qsizetype statusAt = pos;
        uint8_t status = uint8_t(b[pos]);
        if (status & 0x80) {
            ++pos;
        } else {
            if (!running)
                return false;
            status = running;
            statusAt = -1;  // running status: the byte to rewrite is an earlier one
        }
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            if (status == 0xFF)
                ++pos;
            uint32_t length = 0;
            for (int i = 0; i < 4 && pos < end; ++i) {
                const uint8_t v = uint8_t(b[pos++]);
                length = (length << 7) | (v & 0x7F);
                if (!(v & 0x80))
                    break;
            }
            pos += length;
            continue;
        }
        running = status;
        const int channel = status & 0x0F;
        const int kind = status & 0xF0;
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (pos + dataBytes > end)
            return false;
        if ((kind == 0x80 || kind == 0x90 || kind == 0xA0) && isDrumChannel(channel))
            b[pos] = char(gmDrumNote(channel, uint8_t(b[pos])));
        if (channel == kClickChannel && statusAt >= 0)
            b[statusAt] = char(kind | kDrumChannel);
        pos += dataBytes;
    }
    return true;
}

}  // namespace

uint8_t gmDrumNote(int channel, uint8_t note) {
    for (const NoteMapping& m : kDrumMap)
        if (m.channel == channel && m.from == note)
            return m.to;
    return note;
}

uint8_t gmProgram(int /*channel*/, uint8_t program) {
    return program;
}

bool isDrumChannel(int channel) {
    return channel == kDrumChannel || channel == kClickChannel;
}

QByteArray gmMappedMidiFile(const QByteArray& bytes) {
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return bytes;
    QByteArray out = bytes;
    qsizetype pos = 8 + qsizetype(readBe(out, 4, 4));
    while (pos + 8 <= out.size()) {
        const qsizetype length = readBe(out, pos + 4, 4);
        const qsizetype body = pos + 8;
        if (body + length > out.size())
            return bytes;
        if (out.mid(pos, 4) == "MTrk" && !mapTrack(out, body, body + length))
            return bytes;
        pos = body + length;
    }
    return out;
}

}  // namespace audio
