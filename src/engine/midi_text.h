#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace engine {

// Pattern texts are Standard MIDI File track events written as hexadecimal byte
// pairs separated by blanks ("00 90 3C 00 83 60 80 3C 00"); these helpers turn
// them into bytes and build the few events the generator writes itself.

constexpr int kTicksPerQuarter = 480;

// Removes every blank and reads the rest two characters at a time as hexadecimal
// bytes (either case); a final unpaired character is ignored.
QByteArray dataBytesFromString(QStringView text);

// Appends the bytes of `text` to `out` (same rules as dataBytesFromString).
void appendDataBytes(QByteArray& out, QStringView text);

// Value of two hexadecimal digits ("1F" -> 31); 0 for anything else.
int convertHexToInt(QStringView twoDigits);

// `length` as four bytes, most significant first.
QByteArray fourBytesTrackLength(qsizetype length);

// A variable-length quantity: 7 bits per byte, high bit on all but the last.
QByteArray variableLengthQuantity(quint32 value);

// The time-signature meta event of a chart meter text ("44", "78", "12" = 12/8);
// unknown meters give the 4/4 event.
QString midiCodeForTimeSignature(const QString& meter);

// Three bytes of 60,000,000 / bpm microseconds per quarter note. bpm must be > 0.
QByteArray tempoBytes(int beatsPerMinute);

// A whole tempo event at delta 0: "00 FF 51 03" and the three bytes.
QByteArray tempoEvent(int beatsPerMinute);

}  // namespace engine
