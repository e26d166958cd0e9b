#include "engine/shared_midi_file.h"

#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "model/keys.h"

#include <algorithm>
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

// The track's events again, without those `drop` refuses, each at its own tick, with
// the events of `extra` (absolute ticks) merged in before the events of their tick.
QByteArray rewritten(const MidiEventList& list, bool (*drop)(const MidiEvent&),
                     std::vector<MidiEvent> extra = {}) {
    std::vector<MidiEvent> events;
    events.reserve(list.events.size() + extra.size());
    size_t next = 0;
    for (MidiEvent event : list.events) {
        const bool end = event.status == 0xFF && event.metaType == kEndOfTrack;
        while (next < extra.size() && (end || extra[next].tick <= event.tick))
            events.push_back(extra[next++]);
        if (end && !events.empty())
            event.tick = std::max(event.tick, events.back().tick);
        if (!drop(event))
            events.push_back(event);
    }
    QByteArray out;
    quint32 tick = 0;
    for (const MidiEvent& event : events) {
        out += encoded(event, event.tick - tick);
        tick = event.tick;
    }
    return out;
}

bool isMeterOrKey(const MidiEvent& event) {
    return event.status == 0xFF &&
           (event.metaType == kTimeSignature || event.metaType == kKeySignature);
}

MidiEvent meta(quint32 tick, quint8 type, const QByteArray& data) {
    MidiEvent event;
    event.tick = tick;
    event.status = 0xFF;
    event.metaType = type;
    event.data = data;
    return event;
}

// A meter event at the start of every played bar whose meter differs from the one
// before; the count-in plays in the first bar's meter. The closing bar ("Stop") only
// sounds the last chord and keeps the meter in force.
std::vector<MidiEvent> meterEvents(const Performance& performance) {
    std::vector<MidiEvent> events;
    QString previous;
    qsizetype mark = 0;
    for (const PerformanceBar& bar : performance.bars) {
        // Every bar with a highlight has a mark, in play order.
        if (bar.bar.markedChordProgression.text().isEmpty())
            continue;
        if (mark >= performance.barMarks.size())
            break;
        const float beat = performance.barMarks[mark++].beat;
        const QString& meter = bar.bar.timeSignature;
        if (meter == previous || meter == u"Stop")
            continue;
        const quint32 tick = events.empty() ? 0 : quint32(beat * kTicksPerQuarter + 0.5f);
        const QByteArray code = dataBytesFromString(midiCodeForTimeSignature(meter));
        events.push_back(meta(tick, kTimeSignature, code.mid(4)));  // after delta, FF 58 04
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

}  // namespace

foundation::Result<QByteArray> sharedMidiFile(const Performance& performance,
                                              const QString& playedKey) {
    const auto chunks = chunksOf(performance.midi);
    if (!chunks)
        return foundation::makeError(QStringLiteral("ENGINE_BAD_EVENT_TEXT"),
                                     QStringLiteral("not a Standard MIDI File"));
    QByteArray file;
    bool conductor = true;
    for (const Chunk& chunk : *chunks) {
        QByteArray body = chunk.body;
        if (chunk.type == "MTrk") {
            const auto list = readMidiEvents(chunk.body);
            if (!list)
                return list.error();
            if (conductor) {
                std::vector<MidiEvent> extra = meterEvents(performance);
                extra.insert(extra.begin() + (extra.empty() ? 0 : 1), keyEvent(playedKey));
                body = rewritten(*list, &isMeterOrKey, std::move(extra));
                conductor = false;
            } else {
                body = rewritten(*list, &isMeterOrKey);
            }
        }
        file += chunk.type;
        file += fourBytesTrackLength(body.size());
        file += body;
    }
    return file;
}

}  // namespace engine
