/*
 * Turns hexadecimal event text into MIDI bytes and builds the length, time-signature and tempo
 * fields of a file. The text readers go digit by digit through hexDigit(), whose -1 marks a
 * character that is no digit. midiCodeForTimeSignature() returns text that still has to be
 * converted, whereas the other builders return finished bytes.
 */
#include "engine/midi_text.h"

#include <QHash>

namespace engine {

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

}  // namespace

void appendDataBytes(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Room for the densest text, trimmed at the end: "00 90 3C" has 8 characters, so 5 bytes are
    // added and 3 are kept. The write pointer stays valid because nothing resizes the array in
    // between.
    out.resize(start + text.size() / 2 + 1);
    char* write = out.data() + start;
    int high = -1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || (u < 0x80 && c.isSpace()))
            continue;
        // A malformed character still takes its place in the pair, as 0, so a
        // bad text yields wrong bytes rather than shifting every later byte.
        const int digit = hexDigit(c);
        const int value = digit < 0 ? 0 : digit;
        if (high < 0) {
            high = value;
        } else {
            *write++ = static_cast<char>((high << 4) | value);
            high = -1;
        }
    }
    out.resize(write - out.data());
}

QByteArray dataBytesFromString(QStringView text) {
    QByteArray out;
    out.reserve(text.size() / 3 + 1);
    appendDataBytes(out, text);
    return out;
}

// Stricter than appendDataBytes(): one bad digit makes the whole result 0, so "G5" gives 0 here
// but the byte 05 there.
int convertHexToInt(QStringView twoDigits) {
    if (twoDigits.size() != 2)
        return 0;
    const int high = hexDigit(twoDigits[0]);
    const int low = hexDigit(twoDigits[1]);
    if (high < 0 || low < 0)
        return 0;
    return high * 16 + low;
}

QByteArray fourBytesTrackLength(qsizetype length) {
    const auto value = static_cast<quint32>(length);
    QByteArray out(4, '\0');
    out[0] = static_cast<char>((value >> 24) & 0xFF);
    out[1] = static_cast<char>((value >> 16) & 0xFF);
    out[2] = static_cast<char>((value >> 8) & 0xFF);
    out[3] = static_cast<char>(value & 0xFF);
    return out;
}

QByteArray variableLengthQuantity(quint32 value) {
    char buffer[5];
    int count = 0;
    // Filled from the back, lowest seven bits first: 480 is 3 * 128 + 96, which gives 83 60. Five
    // bytes cover all 32 bits, and 0 still yields one byte.
    buffer[4 - count++] = static_cast<char>(value & 0x7F);
    value >>= 7;
    while (value > 0 && count < 5) {
        buffer[4 - count++] = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    return QByteArray(buffer + 5 - count, count);
}

QString midiCodeForTimeSignature(const QString& meter) {
    static const QHash<QString, QString> events = {
        {"24", "00 FF 58 04 02 02 18 08"}, {"34", "00 FF 58 04 03 02 18 08"},
        {"44", "00 FF 58 04 04 02 18 08"}, {"54", "00 FF 58 04 05 02 18 08"},
        {"64", "00 FF 58 04 06 02 18 08"}, {"74", "00 FF 58 04 07 02 18 08"},
        {"38", "00 FF 58 04 03 03 0C 08"}, {"58", "00 FF 58 04 05 03 0C 08"},
        {"78", "00 FF 58 04 07 03 0C 08"}, {"68", "00 FF 58 04 06 03 24 08"},
        {"98", "00 FF 58 04 09 03 24 08"}, {"12", "00 FF 58 04 0C 03 24 08"},
        {"22", "00 FF 58 04 02 01 30 08"}, {"32", "00 FF 58 04 03 01 30 08"},
    };
    // A key must match exactly, so "3/4" with its slash is not found and gives the 4/4 event.
    return events.value(meter, QStringLiteral("00 FF 58 04 04 02 18 08"));
}

// 120 bpm gives 500,000, written as 07 A1 20. A tempo of zero or less is divided as 1, which keeps
// the division defined.
QByteArray tempoBytes(int beatsPerMinute) {
    const quint32 micros =
        60000000u / static_cast<quint32>(beatsPerMinute > 0 ? beatsPerMinute : 1);
    QByteArray out(3, '\0');
    out[0] = static_cast<char>((micros >> 16) & 0xFF);
    out[1] = static_cast<char>((micros >> 8) & 0xFF);
    out[2] = static_cast<char>(micros & 0xFF);
    return out;
}

QByteArray tempoEvent(int beatsPerMinute) {
    QByteArray out = dataBytesFromString(u"00 FF 51 03");
    out.append(tempoBytes(beatsPerMinute));
    return out;
}

}  // namespace engine
