// Track set-up events and the assembly of the Standard MIDI File.
#include "engine/midi_generator.h"
#include "engine/midi_text.h"

#include <array>

namespace engine {

// Opens each track at tick 0 with its program, a controller reset, its volume and its name, so
// these come before the notes. A missing part gets fixed program and volume values, which keeps
// the event text complete.
Tracks MidiGenerator::initializeMidiTracks(ZorviProStyle& style) const {
    Tracks tracks;
    const InstrumentHarmony* harmony = style.harmony();
    const InstrumentBass* bass = style.bass();
    const InstrumentDrums* drums = style.drums();
    const QString harmonyPatch = harmony ? harmony->patch() : QStringLiteral("00");
    const QString harmonyVolume = harmony ? harmony->volume() : QStringLiteral("60");
    const QString bassPatch = bass ? bass->patch() : QStringLiteral("00");
    const QString bassVolume = bass ? bass->volume() : QStringLiteral("7F");
    const QString drumsVolume = drums ? drums->volume() : QStringLiteral("7F");
    // The byte after FF 03 is the length of the name that follows, 5 for "Piano", and must change
    // with it.
    appendDataBytes(tracks.piano, QStringLiteral("00 C0 %1 00 B0 79 00 00 B0 07 %2 "
                                                 "00 FF 03 05 50 69 61 6E 6F")
                                      .arg(harmonyPatch, harmonyVolume));
    appendDataBytes(tracks.bass, QStringLiteral("00 C1 %1 00 B1 79 00 00 B1 07 %2 "
                                                "00 FF 03 04 42 61 73 73")
                                     .arg(bassPatch, bassVolume));
    appendDataBytes(tracks.drums, QStringLiteral("00 C9 00 00 B9 79 00 00 B9 07 %1 "
                                                 "00 FF 03 05 44 72 75 6D 73")
                                      .arg(drumsVolume));
    // The click has a channel of its own, 6, but shares the volume of the drums.
    appendDataBytes(tracks.click, QStringLiteral("00 C6 74 00 B6 79 00 00 B6 07 %1 "
                                                 "00 FF 03 05 43 6C 69 63 6B")
                                      .arg(drumsVolume));
    return tracks;
}

QByteArray MidiGenerator::finalizeMidiTracks(const GenerationRun& run, Tracks tracks, int tempo,
                                             int startingBar) const {
    // The end-of-track event comes one tick after the last event, in the conductor track too.
    const QByteArray end = dataBytesFromString(u"01 FF 2F 00");
    tracks.piano += end;
    tracks.bass += end;
    tracks.drums += end;
    tracks.click += end;

    QByteArray conductor;
    const QByteArray title = run.song.title.toUtf8();
    conductor += dataBytesFromString(u"00 FF 03");
    // The length counts UTF-8 bytes, not characters: a title of one "é" has length 2.
    conductor += variableLengthQuantity(static_cast<quint32>(title.size()));
    conductor += title;
    // A loop was cut out of the chart before this point, so its first bar is the
    // first bar left; counting the loop start into the cut chart would pick a bar
    // past the loop.
    const QString meter = run.loopCut ? meterOfBar(run, 0) : meterOfBar(run, startingBar);
    conductor += dataBytesFromString(midiCodeForTimeSignature(meter));
    // The key signature is written with no sharps or flats and as major, whatever the song's key.
    conductor += dataBytesFromString(u"00 FF 59 02 00 00");
    conductor += tempoEvent(tempo);
    conductor += end;

    // The header declares format 1, five tracks and 01E0, or 480, ticks to the quarter note. The
    // track count is fixed text and must equal the size of `parts`.
    QByteArray file = dataBytesFromString(u"4D 54 68 64 00 00 00 06 00 01 00 05 01 E0");
    const QByteArray chunk = dataBytesFromString(u"4D 54 72 6B");
    // The conductor comes first, as format 1 expects tempo and meter in the first track.
    const std::array<const QByteArray*, 5> parts = {&conductor, &tracks.piano, &tracks.bass,
                                                    &tracks.drums, &tracks.click};
    // Made at its full size: growing would copy the tracks again into fresh pages.
    qsizetype size = file.size();
    // The 4 stands for the length field between the chunk mark and the data.
    for (const QByteArray* track : parts)
        size += chunk.size() + 4 + track->size();
    file.reserve(size);
    for (const QByteArray* track : parts) {
        file += chunk;
        // The length covers the track's events only, not the chunk mark or the length field
        // itself.
        file += fourBytesTrackLength(track->size());
        file += *track;
    }
    return file;
}

}  // namespace engine
