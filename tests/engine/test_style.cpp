/*
 * Supplies a small style whose harmony, bass and drum patterns are generated in constructors, so
 * tests know their exact length and notes. Patterns are hex text filed under a length code or a
 * meter, plus a suffix for the variant. The helper filler() writes one timed note, and the parts
 * build on it or follow its layout.
 */
#include "test_style.h"

#include "engine/midi_text.h"

namespace enginetest {

namespace {
// Lengths at 480 ticks a beat: "0" is a 4/4 bar, "1" to "4" are beats, and "151" and "152" last a
// beat and a half, 720 ticks.
const QStringList kCodes = {"0", "1", "2", "3", "4", "151", "152"};
int codeTicks(const QString& code) {
    if (code == "0")
        return 1920;
    if (code.startsWith("15"))
        return 720;
    return code.toInt() * 480;
}
}  // namespace

// The note-off's delta carries the whole length: filler(1, 0x11, 480) gives "00 90 11 40 83 60 80
// 11 00". Notes below 0x10 would print as one digit and upset the byte pairs.
QString filler(int channel, int note, int ticks) {
    const QString delta = QString::fromLatin1(engine::variableLengthQuantity(ticks).toHex(' '));
    return QStringLiteral("00 %1 %2 40 %3 %4 %2 00")
        .arg(QString::number(0x90 + channel - 1, 16), QString::number(note, 16), delta,
             QString::number(0x80 + channel - 1, 16));
}

TestHarmony::TestHarmony(engine::SettingsStore& store, bool twoBar)
    : InstrumentHarmony("TestHarmony", store), m_twoBar(twoBar) {
    for (const QString& code : kCodes) {
        // Only the filler takes time; the chord notes around it have zero deltas, so the entry
        // lasts exactly its code's length.
        const QString text = QStringLiteral("00 90 m1 40 00 90 m5 40 ") +
                             filler(1, 0x10, codeTicks(code)) + " 00 80 m1 00 00 80 m5 00";
        for (const QString& v : {QString(), QString("A"), QString("B")}) {
            m_rhythms[code + v] = {text};
        }
        m_rhythms[code + "n"] = {filler(1, 0x11, codeTicks(code))};
    }
}

TestBass::TestBass(engine::SettingsStore& store) : InstrumentBass("TestBass", store) {
    m_groups["dom7"] = {"7", "9"};
    for (const QString& code : kCodes) {
        const QString line = QStringLiteral("00 91 R24 64 %1 81 R24 00")
                                 .arg(QString::fromLatin1(
                                     engine::variableLengthQuantity(codeTicks(code)).toHex(' ')));
        m_lines[code + "root"] = {line};
        m_lines[code + "dom7"] = {line};
    }
    // Must follow the loop, which creates the "0root" entry copied here.
    m_lines["0"] = m_lines["0root"];
}

TestDrums::TestDrums(engine::SettingsStore& store) : InstrumentDrums("TestDrums", store) {
    // Two notes per entry make 60 in all, 0x40 to 0x7B, so a note heard identifies its meter,
    // position and variant. Another meter would need ten more and pass the MIDI limit of 0x7F.
    int marker = 0x40;
    for (const QString meter : {"24", "34", "44", "38", "58", "78"}) {
        const int ticks = meter.left(1).toInt() * (meter.endsWith('8') ? 240 : 480);
        for (const QString position : {"first", "middle", "last", "middleA", "middleB"}) {
            m_grooves[meter + position] = {filler(10, marker, ticks),
                                           filler(10, marker + 1, ticks)};
            marker += 2;
        }
    }
}

TestStyle::TestStyle(engine::SettingsStore& store, bool swing, bool twoBar)
    : m_harmony(store, twoBar), m_bass(store), m_drums(store), m_swing(swing) {}

}  // namespace enginetest
