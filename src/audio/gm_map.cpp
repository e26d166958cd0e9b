/*
 * Rewrites the drum and click events of a Standard MIDI File for a given kit, and answers lookups
 * for single notes. mappedFile walks the chunks, passes the body of each MTrk chunk to mappedTrack
 * and writes the result back under a new length; other chunks are copied. A failure at any point
 * gives back the input bytes whole, never a half-mapped file. The two public file functions differ
 * only in whether the click is moved to the drum channel.
 */
#include "audio/gm_map.h"

#include <array>
#include <optional>
#include <utility>

namespace audio {
namespace {

struct NoteMapping {
    int channel;
    uint8_t from;
    uint8_t to;
};

constexpr std::array kDrumMap = {
    NoteMapping{kClickChannel, 84, 33},  // "CLICK_DIGITAL_1"
    NoteMapping{kClickChannel, 85, 34},  // "CLICK_DIGITAL_2"
    NoteMapping{kClickChannel, 86, 76},  // "CLICK_ANALOG"
    NoteMapping{kClickChannel, 87, 31},  // "CLICK_DRUMSTICKS"
};

// Big-endian number; the caller must have made sure that the bytes are there.
uint32_t readBe(const QByteArray& b, qsizetype at, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Takes 7-bit groups from the low end, then writes them in reverse with the high bit set on all
// but the last: 200 splits into 72 and 1 and is written as 0x81 0x48.
void appendVlq(QByteArray& out, uint32_t value) {
    char bytes[4];
    int n = 0;
    do {
        bytes[n++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0 && n < 4);
    for (int i = n - 1; i >= 0; --i)
        out += char(bytes[i] | (i > 0 ? 0x80 : 0));
}

// One track's events again, mapped: the kit's notes on channel 10 and its program in
// place of the written one (after a bank select, for players that want one); for
// another player (moveClick) also the click moved to channel 10, its own program
// change dropped (on channel 10 a GM player would take it for a change of drum kit)
// and its time passed to the next event. Every channel message is written with its
// status byte. Nothing when the track is malformed.
std::optional<QByteArray> mappedTrack(const QByteArray& b, qsizetype pos, qsizetype end,
                                      const DrumKit& kit, bool moveClick) {
    QByteArray out;
    out.reserve(end - pos + 64);
    uint8_t running = 0;
    uint32_t pendingDelta = 0;
    while (pos < end) {
        uint32_t delta = 0;
        for (int i = 0; i < 4 && pos < end; ++i) {
            const uint8_t v = uint8_t(b[pos++]);
            delta = (delta << 7) | (v & 0x7F);
            if (!(v & 0x80))
                break;
        }
        if (pos >= end)
            return std::nullopt;
        // Adds the time of events dropped just before. A dropped event at 10 followed by one at 20
        // is written as a single event at 30, so nothing after it shifts.
        delta += pendingDelta;
        uint8_t status = uint8_t(b[pos]);
        // Without the high bit this is already the first data byte of a message under running
        // status, so the position stays on it.
        if (status & 0x80)
            ++pos;
        else if (!running)
            return std::nullopt;
        else
            status = running;
        // Meta and system exclusive events are copied as they are, with their type and length
        // bytes, and leave the running status untouched.
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            const qsizetype start = pos;
            if (status == 0xFF)
                ++pos;
            uint32_t length = 0;
            for (int i = 0; i < 4 && pos < end; ++i) {
                const uint8_t v = uint8_t(b[pos++]);
                length = (length << 7) | (v & 0x7F);
                if (!(v & 0x80))
                    break;
            }
            // This also catches a meta event cut off before its type byte, where the position has
            // already gone past the end.
            if (pos + qsizetype(length) > end)
                return std::nullopt;
            pos += length;
            appendVlq(out, delta);
            pendingDelta = 0;
            out += char(status);
            out += b.mid(start, pos - start);
            continue;
        }
        running = status;
        const int channel = status & 0x0F;
        const int kind = status & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (pos + dataBytes > end)
            return std::nullopt;
        QByteArray data = b.mid(pos, dataBytes);
        pos += dataBytes;
        // The delta already holds any earlier pending time, so several dropped changes in a row
        // add up.
        if (moveClick && channel == kClickChannel && kind == 0xC0) {
            pendingDelta = delta;
            continue;
        }
        // Polyphonic pressure names a note too, so it has to move along with the note it belongs
        // to.
        const bool isNote = kind == 0x80 || kind == 0x90 || kind == 0xA0;
        if (isNote && channel == kDrumChannel) {
            // The velocity table goes by the written note, so this must come before the note
            // itself is replaced.
            if (kind == 0x90)
                data[1] = char(kit.velocity(uint8_t(data[0]), uint8_t(data[1])));
            // Note-offs go through the same mapping as note-ons; otherwise a moved note would
            // never be released.
            data[0] = char(kit.note(uint8_t(data[0])));
        } else if (isNote && moveClick && channel == kClickChannel)
            data[0] = char(gmDrumNote(channel, uint8_t(data[0])));
        appendVlq(out, delta);
        pendingDelta = 0;
        // One program change becomes three messages. The event's delta was written above and goes
        // to the first; the other two follow at 0. A track without a program change on this
        // channel gets no kit program added.
        if (channel == kDrumChannel && kind == 0xC0) {
            // Bank select 0 (MSB, LSB), then the kit.
            const char bank = char(0xB0 | kDrumChannel);
            out += bank;
            out += char(0x00);
            out += char(0x00);
            appendVlq(out, 0);
            out += bank;
            out += char(0x20);
            out += char(0x00);
            appendVlq(out, 0);
            out += char(status);
            out += char(kit.program);
            continue;
        }
        // The status is written in full because dropped and inserted messages would break the
        // running status of the source. A moved click note-on changes from 0x96 to 0x99.
        out += char(moveClick && channel == kClickChannel ? (kind | kDrumChannel) : status);
        out += data;
    }
    return out;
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

namespace {

QByteArray mappedFile(const QByteArray& bytes, const DrumKit& kit, bool moveClick) {
    // The smallest header is 14 bytes: 8 of chunk id and length, then 6 of content.
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return bytes;
    // Goes by the declared header length, so a longer header is copied whole.
    qsizetype pos = 8 + qsizetype(readBe(bytes, 4, 4));
    if (pos > bytes.size())
        return bytes;
    QByteArray out = bytes.left(pos);
    while (pos + 8 <= bytes.size()) {
        const qsizetype length = readBe(bytes, pos + 4, 4);
        const qsizetype body = pos + 8;
        if (body + length > bytes.size())
            return bytes;
        QByteArray chunk = bytes.mid(body, length);
        if (bytes.mid(pos, 4) == "MTrk") {
            const auto mapped = mappedTrack(bytes, body, body + length, kit, moveClick);
            if (!mapped)
                return bytes;
            chunk = *mapped;
        }
        out += bytes.mid(pos, 4);
        // The length must be written anew, as added status bytes and bank selects make a track
        // grow and dropped events make it shrink.
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((chunk.size() >> shift) & 0xFF);
        out += chunk;
        pos = body + length;
    }
    // One to seven stray bytes after the last chunk count as a malformed file, and the input is
    // returned.
    return pos == bytes.size() ? out : bytes;
}

}  // namespace

QByteArray gmMappedMidiFile(const QByteArray& bytes, const DrumKit& kit) {
    return mappedFile(bytes, kit, true);
}

QByteArray withDrumKit(const QByteArray& bytes, const DrumKit& kit) {
    return mappedFile(bytes, kit, false);
}

}  // namespace audio
