// Two lookups that used to break a generation: a two-bar bass with no line for
// an unlisted quality, and the x/8 pickup in front of a lone second half-beat chord.
#include "engine/midi_event_reader.h"
#include "engine/midi_generator.h"
#include "engine/midi_text.h"
#include "midi_tracks.h"
#include "test_style.h"

#include <gtest/gtest.h>

namespace {

using enginetest::filler;
using enginetest::tracksOf;

QString note(int channel, int number, int ticks) {
    const QString delta = QString::fromLatin1(engine::variableLengthQuantity(ticks).toHex(' '));
    return QStringLiteral("00 %1 %2 64 %3 %4 %2 00")
        .arg(QString::number(0x90 + channel - 1, 16), QString::number(number, 16), delta,
             QString::number(0x80 + channel - 1, 16));
}

int codeTicks(const QString& code) {
    if (code == "0")
        return 1920;
    return code.startsWith("15") ? 720 : code.toInt() * 480;
}

const QStringList kCodes = {"0", "1", "2", "3", "4", "151", "152"};

// A harmony whose pickup and "152" entry length a case sets; the final chord
// strikes note 0x50 so its place can be read back.
class PickupHarmony final : public engine::InstrumentHarmony {
public:
    PickupHarmony(engine::SettingsStore& store, QString pickup, int ticks152)
        : InstrumentHarmony("PickupHarmony", store), m_pickup(std::move(pickup)) {
        for (const QString& code : kCodes) {
            const int ticks = code == "152" ? ticks152 : codeTicks(code);
            m_rhythms[code] = {code == "0" ? note(1, 0x50, ticks) : filler(1, 0x11, ticks)};
            m_rhythms[code + "n"] = {filler(1, 0x11, ticks)};
        }
    }
    const engine::PatternTable& rhythms() const override { return m_rhythms; }
    QString pickupBeat() const override { return m_pickup; }

private:
    QString m_pickup;
    engine::PatternTable m_rhythms;
};

// A two-bar bass that keeps every line, "root" included, only as A/B pairs:
// A plays note 0x24, B note 0x30.
class PairedBass final : public engine::InstrumentBass {
public:
    explicit PairedBass(engine::SettingsStore& store) : InstrumentBass("PairedBass", store) {
        m_groups["dom7"] = {"7"};
        for (const QString& code : kCodes) {
            for (const QString& group : {QString("root"), QString("dom7")}) {
                const int ticks = codeTicks(code);
                if (code == "0" || code == "1" || code.startsWith("15")) {
                    m_lines[code + group] = {note(2, 0x24, ticks)};
                } else {
                    m_lines[code + group + "A"] = {note(2, 0x24, ticks)};
                    m_lines[code + group + "B"] = {note(2, 0x30, ticks)};
                }
            }
        }
        m_lines["0"] = {note(2, 0x3C, 1920)};
    }
    const engine::PatternTable& lines() const override { return m_lines; }
    const engine::PatternTable& groups() const override { return m_groups; }
    bool isTwoBarGroove() const override { return true; }

private:
    engine::PatternTable m_lines;
    engine::PatternTable m_groups;
};

class CaseStyle final : public engine::ZorviProStyle {
public:
    CaseStyle(engine::SettingsStore& store, QString pickup, int ticks152)
        : m_harmony(store, std::move(pickup), ticks152), m_bass(store), m_drums(store) {}
    engine::InstrumentHarmony* harmony() override { return &m_harmony; }
    engine::InstrumentBass* bass() override { return &m_bass; }
    engine::InstrumentDrums* drums() override { return &m_drums; }
    int defaultTempo() const override { return 120; }
    bool isSwing() const override { return false; }

private:
    PickupHarmony m_harmony;
    PairedBass m_bass;
    enginetest::TestDrums m_drums;
};

struct Generation {
    engine::MemorySettingsStore settings;
    engine::StyleRegistry registry;
    engine::MidiGenerator generator{registry, settings};
    std::optional<QByteArray> file;

    Generation(const QString& chart, const QString& pickup, int ticks152) {
        registry.add("CaseEven", [pickup, ticks152](engine::SettingsStore& s) {
            return std::make_unique<CaseStyle>(s, pickup, ticks152);
        });
        model::Song song;
        song.title = "Fallbacks";
        song.keySignature = "C";
        song.chordProgression = chart;
        generator.setSong(song);
        generator.setStyle("Case-Even");
        generator.setTempo(120);
        generator.setChoruses(1);
        generator.setRandomSeed(3);
        file = generator.generateMidiData();
    }

    // Ticks and notes of every note-on of one track.
    std::vector<std::pair<quint32, int>> onsets(size_t track) const {
        std::vector<std::pair<quint32, int>> out;
        const auto list = engine::readMidiEvents(tracksOf(*file)[track]);
        EXPECT_TRUE(list.ok());
        for (const auto& e : list->events)
            if (e.isNoteOn() && static_cast<quint8>(e.data[1]) > 2)
                out.emplace_back(e.tick, e.note());
        return out;
    }
};

constexpr auto kPlainPickup = "00 90 30 00 83 60 80 30 00";

TEST(BassFallback, TwoBarTableWithoutTheGroupPlaysTheRootLineOfItsBar) {
    // "^7" is in no group and there is no plain "4root": the bar's own letter decides.
    Generation run("[T44C^7 |C^7 |C^7 |C7 |C Z", kPlainPickup, 720);
    ASSERT_TRUE(run.file.has_value());
    std::vector<int> notes;
    for (const auto& [tick, number] : run.onsets(2))
        notes.push_back(number);
    EXPECT_EQ(notes, std::vector<int>({0x24, 0x30, 0x24, 0x30, 0x24, 0x3C}));
}

TEST(X8Pickup, OnlyAPickupThatCompletesThreeEighthsIsWrittenBeforeTheChord) {
    struct Case {
        const char* pickup;
        int pickupTicks;
        int ticks152;
    };
    const Case cases[] = {
        {"00 90 30 00 81 70 80 30 00", 240, 480},  // an eighth ahead: pickup + entry = 720
        {"00 90 30 00 83 59 80 30 00", 473, 720},  // a strum just ahead of the beat
        {"00 90 30 00 00 80 30 00", 0, 720},       // a whole beat ahead, empty pickup
        {kPlainPickup, 480, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickup);
        Generation run("[T38C |C |T58C |T78C |T44C Z", c.pickup, c.ticks152);
        ASSERT_TRUE(run.file.has_value());
        const auto harmony = run.onsets(1);
        const auto bass = run.onsets(2);
        ASSERT_FALSE(harmony.empty());
        ASSERT_FALSE(bass.empty());
        // The bass plays on the beat (480-tick pickup); the harmony leads by
        // 480 minus its pickup, and by no more after the x/8 bars.
        EXPECT_EQ(harmony.back().second, 0x50);
        EXPECT_EQ(static_cast<int>(bass.back().first) - static_cast<int>(harmony.back().first),
                  480 - c.pickupTicks);
    }
}

}  // namespace
