#pragma once

// A small style for the generator's tests: one rhythm, line and groove per key,
// each a silent filler of the key's length with one marker note, so a test can
// read back which entry was played.
#include "engine/zorvi_pro_style.h"

#include <memory>

namespace enginetest {

QString filler(int channel, int note, int ticks);

class TestHarmony final : public engine::InstrumentHarmony {
public:
    TestHarmony(engine::SettingsStore& store, bool twoBar);
    const engine::PatternTable& rhythms() const override { return m_rhythms; }
    QString pickupBeat() const override { return "00 90 3C 00 82 40 80 3C 00"; }
    bool isTwoBarGroove() const override { return m_twoBar; }
    engine::PatternTable m_rhythms;
    bool m_twoBar;
};

class TestBass final : public engine::InstrumentBass {
public:
    explicit TestBass(engine::SettingsStore& store);
    const engine::PatternTable& lines() const override { return m_lines; }
    const engine::PatternTable& groups() const override { return m_groups; }
    engine::PatternTable m_lines;
    engine::PatternTable m_groups;
};

class TestDrums final : public engine::InstrumentDrums {
public:
    explicit TestDrums(engine::SettingsStore& store);
    const engine::PatternTable& grooves() const override { return m_grooves; }
    engine::PatternTable m_grooves;
};

class TestStyle final : public engine::ZorviProStyle {
public:
    TestStyle(engine::SettingsStore& store, bool swing, bool twoBar = false);
    engine::InstrumentHarmony* harmony() override { return &m_harmony; }
    engine::InstrumentBass* bass() override { return &m_bass; }
    engine::InstrumentDrums* drums() override { return &m_drums; }
    int defaultTempo() const override { return 120; }
    bool isSwing() const override { return m_swing; }
    TestHarmony m_harmony;
    TestBass m_bass;
    TestDrums m_drums;
    bool m_swing;
};

}  // namespace enginetest
