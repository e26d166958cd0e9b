/*
 * Parses a Standard MIDI File into one list of channel events and one tempo map, and converts
 * ticks to seconds with that map. parseOrThrow checks the header and hands each track chunk to
 * readTrack, which appends to the shared MidiFile; finish then merges the tracks by sorting.
 * Errors travel as exceptions up to MidiFile::parse, which turns them into results. secondsAtTick
 * relies on the order and the tempo at tick 0 that finish sets up.
 */
#include "audio/midi_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace audio {
namespace {

// Thrown inside the parser only; parse() turns it into an error.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A cursor over bytes it does not own, so the buffer must outlive it. Reads check the remaining
// size first and throw Malformed at the end of the data.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t pos() const { return m_pos; }
    uint8_t peek() const {
        need(1);
        return m_data[m_pos];
    }
    uint8_t byte() {
        need(1);
        return m_data[m_pos++];
    }
    uint32_t be(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | byte();
        return value;
    }
    // Seven bits per byte, high bit set while more follow: 0x81 0x48 gives 1 * 128 + 72 = 200.
    uint32_t varLength() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t b = byte();
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return value;
        }
        throw Malformed("variable-length number longer than 4 bytes");
    }
    void skip(size_t count) {
        need(count);
        m_pos += count;
    }
    // The part gets its own bounds and this reader moves past all of it, so whatever is left
    // unread in a chunk does not shift the next one.
    Reader sub(size_t count) {
        need(count);
        Reader r(m_data + m_pos, count);
        m_pos += count;
        return r;
    }

private:
    void need(size_t count) const {
        // Compares with what is left instead of adding to the position, which could overflow for a
        // huge count. The position never passes the size, so the subtraction cannot wrap.
        if (m_size - m_pos < count)
            throw Malformed("unexpected end of data");
    }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

int dataBytesFor(uint8_t status) {
    const int kind = status & 0xF0;
    return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

void readMeta(Reader& r, int64_t tick, MidiFile& file, bool& ended) {
    const uint8_t type = r.byte();
    const uint32_t length = r.varLength();
    // A tempo event of another length is skipped like other meta events. A tempo of zero would
    // stop time from advancing, so it is read as 500000, or 120 beats per minute.
    if (type == 0x51 && length == 3) {
        Reader body = r.sub(3);
        const int micros = static_cast<int>(body.be(3));
        file.tempos.push_back({tick, micros > 0 ? micros : 500000});
        return;
    }
    // Ends the loop in readTrack; bytes after it in the chunk are ignored.
    if (type == 0x2F)
        ended = true;
    r.skip(length);
}

// Returns the tick of the last event read, end of track included, so silence after the last note
// counts towards the length.
int64_t readTrack(Reader r, int track, MidiFile& file) {
    int64_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    while (!r.atEnd() && !ended) {
        tick += r.varLength();
        // Only peeked at, because under running status this byte is the message's first data byte
        // and must still be there to read.
        uint8_t status = r.peek();
        if (status & 0x80) {
            r.byte();
        } else if (running == 0) {
            throw Malformed("data byte without a status at track " + std::to_string(track));
        } else {
            status = running;
        }
        if (status == 0xFF) {
            readMeta(r, tick, file, ended);
        } else if (status == 0xF0 || status == 0xF7) {
            r.skip(r.varLength());
        } else if (status >= 0xF1) {
            // 0xF7 and 0xFF are handled above, so this catches the remaining system messages,
            // whose length is not known here.
            throw Malformed("system message in a track");
        } else {
            running = status;
            MidiEvent event{tick, track, status, 0, 0};
            event.data1 = r.byte() & 0x7F;
            if (dataBytesFor(status) == 2)
                event.data2 = r.byte() & 0x7F;
            file.events.push_back(event);
        }
    }
    return tick;
}

// The stable sort keeps the file's order for events of one track at the same tick, so a note-off
// written before a note-on of the same note stays before it.
void finish(MidiFile& file) {
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) {
                         return a.tick != b.tick ? a.tick < b.tick : a.track < b.track;
                     });
    std::stable_sort(file.tempos.begin(), file.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    // Makes sure a tempo holds from tick 0: 120 beats per minute until the first written change.
    if (file.tempos.empty() || file.tempos.front().tick != 0)
        file.tempos.insert(file.tempos.begin(), TempoChange{0, 500000});
}

MidiFile parseOrThrow(const QByteArray& bytes) {
    Reader r(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (r.be(4) != 0x4D546864)
        throw Malformed("no MThd header");
    const uint32_t headerLength = r.be(4);
    if (headerLength < 6)
        throw Malformed("short MThd header");
    Reader header = r.sub(headerLength);
    const int format = int(header.be(2));
    const int declaredTracks = int(header.be(2));
    const uint32_t division = header.be(2);
    // These two throw invalid_argument rather than Malformed, so that parse reports the file as
    // unsupported instead of broken.
    if (format > 1)
        throw std::invalid_argument("format 2");
    if (division & 0x8000)
        throw std::invalid_argument("SMPTE time");
    if (division == 0)
        throw Malformed("zero ticks per quarter note");

    MidiFile file;
    file.ticksPerQuarter = int(division);
    while (!r.atEnd() && file.trackCount < declaredTracks) {
        const uint32_t id = r.be(4);
        const uint32_t length = r.be(4);
        // Moves past the chunk before its id is looked at, so skipping an unknown one needs
        // nothing more; it does not count as a track either.
        Reader chunk = r.sub(length);
        if (id != 0x4D54726B)
            continue;  // unknown chunks are skipped, as the format asks
        // The file is as long as its longest track.
        file.lengthTicks = std::max(file.lengthTicks, readTrack(chunk, file.trackCount, file));
        ++file.trackCount;
    }
    if (file.trackCount == 0)
        throw Malformed("no track");
    finish(file);
    return file;
}

}  // namespace

foundation::Result<MidiFile> MidiFile::parse(const QByteArray& bytes) {
    try {
        return parseOrThrow(bytes);
    } catch (const Malformed& e) {
        return foundation::makeError("audio.error.midi_malformed", QString::fromUtf8(e.what()));
    } catch (const std::invalid_argument& e) {
        return foundation::makeError("audio.error.midi_unsupported", QString::fromUtf8(e.what()));
    }
}

// Adds up the stretches between tempo changes. With 480 ticks per quarter, 500000 microseconds up
// to tick 960 and 250000 after it, tick 1440 is at 1.0 + 0.25 = 1.25 seconds.
double MidiFile::secondsAtTick(int64_t tick) const {
    double seconds = 0;
    int64_t fromTick = 0;
    int micros = 500000;
    for (const TempoChange& change : tempos) {
        if (change.tick >= tick)
            break;
        seconds += double(change.tick - fromTick) * micros / (1e6 * ticksPerQuarter);
        fromTick = change.tick;
        micros = change.microsPerQuarter;
    }
    return seconds + double(tick - fromTick) * micros / (1e6 * ticksPerQuarter);
}

}  // namespace audio
