#include "engine/shared_midi_file.h"

#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "model/keys.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kTicksPerQuarter = 480;  // the file's division
constexpr quint8 kTimeSignature = 0x58;
constexpr quint8 kKeySignature = 0x59;
constexpr quint8 kEndOfTrack = 0x2F;

struct Chunk {
    QByteArray type;
    QByteArray body;
};

quint32 readBe(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

std::optional<std::vector<Chunk>> chunksOf(const QByteArray& file) {
    std::vector<Chunk> chunks;
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const qsizetype length = qsizetype(readBe(file, at + 4, 4));
        if (at + 8 + length > file.size())
            return std::nullopt;
        chunks.push_back({file.mid(at, 4), file.mid(at + 8, length)});
        at += 8 + length;
    }
    if (at != file.size() || chunks.empty() || chunks.front().type != "MThd")
        return std::nullopt;
    return chunks;
}

QByteArray encoded(const MidiEvent& event, quint32 delta) {
    QByteArray out = variableLengthQuantity(delta);
    out += char(event.status);
    if (event.status == 0xFF) {
        out += char(event.metaType);
        out += variableLengthQuantity(quint32(event.data.size()));
    }
    out += event.data;
    return out;
}

std::optional<quint32> readQuantity(const QByteArray& bytes, qsizetype& at) {
    quint32 value = 0;
    for (int i = 0; i < 4 && at < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[at++]);
        value = (value << 7) | (b & 0x7F);
        if (b < 0x80)
            return value;
    }
    return std::nullopt;
}

// One event of a track as its bytes hold it: its status (resolved), whether it was
// written without its status byte, and the bytes after its delta.
struct RawEvent {
    quint32 tick = 0;
    quint8 status = 0;
    quint8 metaType = 0;
    bool running = false;
    qsizetype from = 0;
    qsizetype to = 0;
};

// Reads the event that starts at `at` (its delta first); `running` is the status in
// force before it and after it.
std::optional<RawEvent> readRawEvent(const QByteArray& track, qsizetype& at, quint32& tick,
                                     quint8& running) {
    const auto delta = readQuantity(track, at);
    if (!delta || at >= track.size())
        return std::nullopt;
    tick += *delta;
    RawEvent event;
    event.tick = tick;
    event.from = at;
    if (const quint8 first = quint8(track[at]); first >= 0x80) {
        event.status = first;
        ++at;
    } else {
        if (running == 0)
            return std::nullopt;
        event.status = running;
        event.running = true;
    }
    if (event.status == 0xFF || event.status == 0xF0 || event.status == 0xF7) {
        if (event.status == 0xFF) {
            if (at >= track.size())
                return std::nullopt;
            event.metaType = quint8(track[at++]);
        }
        const auto length = readQuantity(track, at);
        if (!length)
            return std::nullopt;
        at += qsizetype(*length);
        running = 0;
    } else {
        const int kind = event.status & 0xF0;
        at += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        running = event.status;
    }
    if (at > track.size())
        return std::nullopt;
    event.to = at;
    return event;
}

using DropRule = bool (*)(quint8 status, quint8 metaType);

bool isMeter(quint8 status, quint8 metaType) {
    return status == 0xFF && metaType == kTimeSignature;
}

bool isMeterOrKey(quint8 status, quint8 metaType) {
    return status == 0xFF && (metaType == kTimeSignature || metaType == kKeySignature);
}

// The track again, without the events `drop` refuses, with the events of `extra`
// (absolute ticks) before the events of their tick. Every other event keeps its
// bytes, running status included, so a long file stays as compact as it was (and
// no copy of it is made event by event); an event that ran on the status of a
// dropped or inserted neighbour names its own.
std::optional<QByteArray> rewritten(const QByteArray& track, DropRule drop,
                                    const std::vector<MidiEvent>& extra) {
    QByteArray out;
    out.reserve(track.size() + 16 * qsizetype(extra.size()));
    quint32 written = 0;       // tick of the last event written
    quint8 writtenStatus = 0;  // the running status a reader of `out` holds
    size_t next = 0;
    quint32 tick = 0;
    quint8 running = 0;
    qsizetype at = 0;
    while (at < track.size()) {
        const auto event = readRawEvent(track, at, tick, running);
        if (!event)
            return std::nullopt;
        const bool end = event->status == 0xFF && event->metaType == kEndOfTrack;
        while (next < extra.size() && (end || extra[next].tick <= event->tick)) {
            out += encoded(extra[next], extra[next].tick - written);
            written = extra[next++].tick;
            writtenStatus = 0;  // a meta event ends running status
        }
        if (drop(event->status, event->metaType))
            continue;
        const quint32 eventTick = std::max(event->tick, written);
        out += variableLengthQuantity(eventTick - written);
        written = eventTick;
        if (event->running && writtenStatus != event->status)
            out += char(event->status);
        out.append(QByteArrayView(track).sliced(event->from, event->to - event->from));
        writtenStatus = event->status < 0xF0 ? event->status : 0;
    }
    return out;
}

MidiEvent meta(quint32 tick, quint8 type, const QByteArray& data) {
    MidiEvent event;
    event.tick = tick;
    event.status = 0xFF;
    event.metaType = type;
    event.data = data;
    return event;
}

// The length of a bar of a meter event's data (numerator, the denominator's power of
// two, ...), in ticks.
quint32 barTicks(const QByteArray& meter) {
    return quint32(quint8(meter[0])) * kTicksPerQuarter * 4 >> quint8(meter[1]);
}

// The meter of a lead of `ticks` before the first bar: so many quarters, or eighths
// where the lead holds half a quarter.
QByteArray leadMeter(quint32 ticks) {
    const bool quarters = ticks % kTicksPerQuarter == 0;
    QByteArray data(4, '\0');
    data[0] = char(quarters ? ticks / kTicksPerQuarter : ticks / (kTicksPerQuarter / 2));
    data[1] = char(quarters ? 2 : 3);
    data[2] = char(quarters ? 0x18 : 0x0C);
    data[3] = char(0x08);
    return data;
}

// A meter event at the start of every played bar whose meter differs from the one
// before. A count-in plays in the first bar's meter, whole bars of it from the file's
// start; a lead that is no whole number of them (the beat before the first bar of a
// file without a count-in) is a bar of its own length, so that the bars of the grid
// are the music's. The closing bar ("Stop") only sounds the last chord and keeps the
// meter in force.
std::vector<MidiEvent> meterEvents(const Performance& performance) {
    std::vector<MidiEvent> events;
    QString previous;
    qsizetype mark = 0;
    for (const PerformanceBar& bar : performance.bars) {
        // Every bar with a highlight has a mark, in play order.
        if (bar.bar.markedChordProgression.isEmpty())
            continue;
        if (mark >= performance.barMarks.size())
            break;
        const float beat = performance.barMarks[mark++].beat;
        const QString& meter = bar.bar.timeSignature;
        if (meter == previous || meter == u"Stop")
            continue;
        quint32 tick = quint32(beat * kTicksPerQuarter + 0.5f);
        // After delta, FF 58 04: numerator, denominator, clocks, 32nds.
        const QByteArray code = dataBytesFromString(midiCodeForTimeSignature(meter)).mid(4);
        if (events.empty() && tick % barTicks(code) != 0) {
            events.push_back(meta(0, kTimeSignature, leadMeter(tick)));
        } else if (events.empty()) {
            tick = 0;
        }
        events.push_back(meta(tick, kTimeSignature, code));
        previous = meter;
    }
    return events;
}

MidiEvent keyEvent(const QString& playedKey) {
    const int fifths = model::fifthsForKeySignature(playedKey).value_or(0);
    QByteArray data(2, '\0');
    data[0] = char(qint8(fifths));
    data[1] = model::isMinorKey(playedKey) ? 1 : 0;
    return meta(0, kKeySignature, data);
}

// The file with the meters on the conductor's bar lines and, given a key, that key's
// signature in place of the played file's.
foundation::Result<QByteArray> rewrittenFile(const Performance& performance,
                                             const std::optional<QString>& playedKey) {
    const auto chunks = chunksOf(performance.midi);
    if (!chunks)
        return foundation::makeError(QStringLiteral("ENGINE_BAD_EVENT_TEXT"),
                                     QStringLiteral("not a Standard MIDI File"));
    const DropRule drop = playedKey ? &isMeterOrKey : &isMeter;
    QByteArray file;
    bool conductor = true;
    for (const Chunk& chunk : *chunks) {
        QByteArray body = chunk.body;
        if (chunk.type == "MTrk") {
            std::vector<MidiEvent> extra;
            if (conductor) {
                extra = meterEvents(performance);
                if (playedKey)
                    extra.insert(extra.begin() + (extra.empty() ? 0 : 1), keyEvent(*playedKey));
                conductor = false;
            }
            auto track = rewritten(chunk.body, drop, extra);
            if (!track)
                return foundation::makeError(QStringLiteral("ENGINE_BAD_EVENT_TEXT"),
                                             QStringLiteral("a track of the file cannot be read"));
            body = std::move(*track);
        }
        file += chunk.type;
        file += fourBytesTrackLength(body.size());
        file += body;
    }
    return file;
}

}  // namespace

foundation::Result<QByteArray> midiFileWithBarLineMeters(const Performance& performance) {
    return rewrittenFile(performance, std::nullopt);
}

foundation::Result<QByteArray> sharedMidiFile(const Performance& performance,
                                              const QString& playedKey) {
    return rewrittenFile(performance, playedKey);
}

}  // namespace engine
