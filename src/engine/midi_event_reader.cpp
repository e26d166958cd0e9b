/*
 * Decodes a run of track bytes into events with absolute ticks, stopping with an error at the
 * first byte that breaks the format. Each pass of the main loop reads one delta and one event, and
 * the tick count and running status carry over to the next. Empty input gives no events and a
 * length of 0.
 */
#include "engine/midi_event_reader.h"

namespace engine {

namespace {

foundation::Error badText(qsizetype offset, const char* why) {
    return foundation::makeError(
        QStringLiteral("ENGINE_BAD_EVENT_TEXT"),
        QStringLiteral("%1 at byte %2").arg(QLatin1String(why)).arg(offset));
}

// Program change and channel pressure carry one data byte, the other channel messages two. System
// statuses are refused before this is called.
int dataLength(quint8 status) {
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

foundation::Result<MidiEventList> readMidiEvents(const QByteArray& bytes) {
    MidiEventList list;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    quint8 running = 0;
    quint32 tick = 0;
    while (i < size) {
        quint32 delta = 0;
        int vlqBytes = 0;
        while (true) {
            if (i >= size)
                return badText(i, "delta runs past the end");
            const quint8 b = p[i++];
            // Each byte adds seven bits and a set high bit announces another: 83 60 is 3 * 128 +
            // 96 = 480 ticks. Four bytes give at most 28 bits, which fit the 32-bit value.
            delta = (delta << 7) | (b & 0x7F);
            if (++vlqBytes > 4)
                return badText(i, "delta longer than four bytes");
            if ((b & 0x80) == 0)
                break;
        }
        tick += delta;
        // A delta must lead to an event, so silence at the end of a pattern needs a closing event
        // to count.
        if (i >= size)
            return badText(i, "event missing after delta");
        MidiEvent event;
        event.tick = tick;
        quint8 status = p[i];
        // Tested before the channel branch, since FF also has the high bit set and would be
        // refused there as a system event.
        if (status == 0xFF) {
            ++i;
            if (i >= size)
                return badText(i, "meta type missing");
            event.status = 0xFF;
            event.metaType = p[i++];
            quint32 length = 0;
            int lengthBytes = 0;
            while (true) {
                if (i >= size)
                    return badText(i, "meta length missing");
                const quint8 b = p[i++];
                length = (length << 7) | (b & 0x7F);
                if (++lengthBytes > 4)
                    return badText(i, "meta length too long");
                if ((b & 0x80) == 0)
                    break;
            }
            if (i + static_cast<qsizetype>(length) > size)
                return badText(i, "meta data cut short");
            event.data = bytes.mid(i, length);
            i += length;
        } else {
            if (status & 0x80) {
                if (status >= 0xF0)
                    return badText(i, "system event not allowed");
                running = status;
                // Only a real status byte is stepped over; under running status this byte is
                // already the first data byte.
                ++i;
            } else if (running == 0) {
                return badText(i, "running status without a status");
            }
            event.status = running;
            const int n = dataLength(running);
            if (i + n > size)
                return badText(i, "channel message cut short");
            for (int k = 0; k < n; ++k) {
                // A high bit here means that a data byte is missing and the next status was
                // reached, or that the text is wrong.
                if (p[i + k] & 0x80)
                    return badText(i + k, "data byte above 7F");
            }
            event.data = bytes.mid(i, n);
            i += n;
        }
        list.events.push_back(std::move(event));
    }
    list.lengthTicks = tick;
    return list;
}

}  // namespace engine
