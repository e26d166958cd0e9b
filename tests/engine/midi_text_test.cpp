/*
 * Pins the conversions between hex text, numbers and MIDI bytes, then reads such bytes back as
 * events. Expected values mostly come from QByteArray::fromHex or plain literals, so they don't
 * depend on the parser under test. The reader tests do feed their input through that parser, so a
 * fault in it can show up there too.
 */
#include "engine/midi_text.h"
#include "engine/midi_event_reader.h"
#include "model/beats_table.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return engine::dataBytesFromString(QString::fromLatin1(text));
}

TEST(MidiText, TextToBytesIgnoresBlanksAndCase) {
    const QByteArray bytes = hex("00 90 3C 00 83 60 80 3C 00");
    EXPECT_EQ(bytes.size(), 9);
    EXPECT_EQ(bytes, hex("00  90 3C  00 83 60    80 3C 00"));
    EXPECT_EQ(hex("7a a1"), hex("7A A1"));
    // Digits are taken in pairs and a leftover one is dropped: "0" gives no byte, "01 2" gives
    // one.
    EXPECT_EQ(hex("0"), QByteArray());
    EXPECT_EQ(hex("01 2"), QByteArray(1, '\x01'));
}

TEST(MidiText, HexDigitsAndLengths) {
    EXPECT_EQ(engine::convertHexToInt(u"1F"), 31);
    EXPECT_EQ(engine::convertHexToInt(u"FF"), 255);
    EXPECT_EQ(engine::fourBytesTrackLength(230), QByteArray::fromHex("000000E6"));
    EXPECT_EQ(engine::fourBytesTrackLength(0x01020304), QByteArray::fromHex("01020304"));
}

TEST(MidiText, VariableLengthQuantities) {
    struct Case {
        quint32 value;
        const char* bytes;
    };
    // Seven bits go in each byte, with the top bit set on all but the last: 200 is 1 * 128 + 72,
    // hence 81 48. The last case is the largest value four bytes can hold.
    const Case cases[] = {
        {0, "00"},     {127, "7F"},   {128, "8100"}, {200, "8148"},  {240, "8170"},
        {320, "8240"}, {480, "8360"}, {960, "8740"}, {3856, "9E10"}, {0x0FFFFFFF, "FFFFFF7F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::variableLengthQuantity(c.value), QByteArray::fromHex(c.bytes));
    }
}

TEST(MidiText, TempoBytes) {
    struct Case {
        int bpm;
        const char* bytes;
    };
    // Microseconds per quarter note, 60000000 / bpm, in three bytes: 120 gives 500000, and 360
    // gives 166666 with the fraction cut off.
    const Case cases[] = {{120, "07A120"}, {360, "028B0A"}, {40, "16E360"}, {300, "030D40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        EXPECT_EQ(engine::tempoBytes(c.bpm), QByteArray::fromHex(c.bytes));
    }
    EXPECT_EQ(engine::tempoEvent(120), QByteArray::fromHex("00FF510307A120"));
}

TEST(MidiText, TimeSignatureEventsAndSimplification) {
    // After the length 04 come the numerator, the denominator as a power of two, and the MIDI
    // clocks per click. "12" stands for 12/8, and text that is no meter falls back to 4/4.
    EXPECT_EQ(engine::midiCodeForTimeSignature("74"), "00 FF 58 04 07 02 18 08");
    EXPECT_EQ(engine::midiCodeForTimeSignature("12"), "00 FF 58 04 0C 03 24 08");
    EXPECT_EQ(engine::midiCodeForTimeSignature("78"), "00 FF 58 04 07 03 0C 08");
    EXPECT_EQ(engine::midiCodeForTimeSignature("22"), "00 FF 58 04 02 01 30 08");
    EXPECT_EQ(engine::midiCodeForTimeSignature("Stop"), "00 FF 58 04 04 02 18 08");
    EXPECT_EQ(model::simplifiedTimeSignature("12"), "64");
    EXPECT_EQ(model::simplifiedTimeSignature("68"), "34");
    EXPECT_EQ(model::simplifiedTimeSignature("98"), "98");
}

TEST(MidiEventReader, RunningStatusAndMeta) {
    // The second event has no status byte and reuses 99. The delta 81 70 is 240 ticks, which the
    // zero-delta end-of-track event keeps as the length.
    const auto list =
        engine::readMidiEvents(hex("00 99 23 46 00 31 32 81 70 89 23 00 00 FF 2F 00"));
    ASSERT_TRUE(list.ok()) << list.error().detail.toStdString();
    ASSERT_EQ(list->events.size(), 4u);
    EXPECT_EQ(list->events[1].status, 0x99);
    EXPECT_EQ(list->events[1].note(), 0x31);
    EXPECT_EQ(list->events[2].tick, 240u);
    EXPECT_EQ(list->events[3].metaType, 0x2F);
    EXPECT_EQ(list->lengthTicks, 240u);
}

TEST(MidiEventReader, RefusesMalformedText) {
    // In order: data with no status to reuse, a note cut short, an unfinished delta, a meta length
    // beyond the data, and a status byte where the velocity belongs.
    for (const char* text : {"00 3C 40", "00 90 3C", "83", "00 FF 03 05 41", "00 90 3C 80"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::readMidiEvents(hex(text)).ok());
    }
}

}  // namespace
