/*
 * Checks the per-style loudness trims from two sides. The first test plays the same two-part song
 * on two audio systems, trims one of them and compares the rendered levels, then reads the channel
 * gains back directly. The second needs no playback: it looks trims up by bank path and style
 * name, and expects zeros where either is unknown.
 */
#include "audio/style_mix.h"
#include "audio/audio_system.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace audio_test;

namespace {

constexpr const char* kGmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// A piano on MIDI channel 1 and a kit on channel 10.
QByteArray pianoAndDrums() {
    std::vector<SmfBuilder::Event> piano = beatNotes(0, 64, 4, 400);
    piano.insert(piano.begin(), SmfBuilder::program(0, 0, 0));
    return SmfBuilder()
        .tempoTrack({{0, 120.0}}, 4 * 480)
        .track(piano)
        .track(beatNotes(9, 38, 4, 200))
        .bytes();
}

// Returns null when the system or the sound cannot be set up, so callers assert on the pointer
// before using it.
std::unique_ptr<audio::AudioSystem> playing() {
    auto system = manualSystem();
    if (!system || !system->loadSound(pianoAndDrums(), testBank()).ok())
        return nullptr;
    system->setPaused(false);
    return system;
}

double dbRatio(const std::vector<float>& a, const std::vector<float>& b) {
    return 20.0 * std::log10(rms(a) / rms(b));
}

}  // namespace

TEST(StyleMix, TrimsLowerTheirChannelUnderTheVolumeAndANewSoundClearsThem) {
    auto plain = playing();
    auto trimmed = playing();
    ASSERT_TRUE(plain && trimmed);
    for (auto* system : {plain.get(), trimmed.get()})
        ASSERT_TRUE(system->setMusicChannelVolume(1, 0.0f).ok());  // the piano alone
    ASSERT_TRUE(trimmed->setMusicChannelVolume(0, 0.5f).ok());
    audio::applyStyleMix(*trimmed, {-6.0f, 0.0f, -20.0f});
    // Half volume is 20*log10(0.5) = -6.0206 dB and the trim adds -6 dB, so the two multiply
    // rather than replace each other. Both systems render the same frames from the start, which
    // leaves gain as the only difference.
    EXPECT_NEAR(dbRatio(renderFrames(*trimmed, 22050), renderFrames(*plain, 22050)), -6.0206 - 6.0,
                0.01);
    EXPECT_FLOAT_EQ(trimmed->musicChannelVolume(0), 0.5f);  // the volume the user set
    // The third trim goes to the drum channel: 10^(-20/20) = 0.1.
    EXPECT_NEAR(trimmed->channelTrim(9), 0.1f, 1e-6);

    // A quiet style is raised, at most by 18 dB.
    audio::applyStyleMix(*trimmed, {6.0f, 30.0f, 0.0f});
    EXPECT_NEAR(trimmed->channelTrim(0), 1.9953f, 1e-3);
    // 30 dB is held to 18: 10^(18/20) = 7.9433, where 30 would give about 31.6.
    EXPECT_NEAR(trimmed->channelTrim(1), 7.9433f, 1e-3);
    // Moves all three parts off unity, so the reload has something to clear.
    audio::applyStyleMix(*trimmed, {-6.0f, -6.0f, -6.0f});
    ASSERT_TRUE(trimmed->loadSound(pianoAndDrums(), testBank()).ok());
    for (int channel : {0, 1, 7, 9})
        EXPECT_FLOAT_EQ(trimmed->channelTrim(channel), 1.0f) << channel;
}

TEST(StyleMix, TableIsFoundByClassOrDisplayNameAndOnlyForItsBank) {
    const QString bank = QString::fromLatin1(kGmBank);
    const audio::PartTrims byClass = audio::styleMixTrims(bank, QStringLiteral("JazzBalladSwing"));
    const audio::PartTrims byName = audio::styleMixTrims(bank, QStringLiteral("Jazz-Ballad Swing"));
    // Without a non-zero trim here, two failed lookups would compare equal below.
    EXPECT_NE(byClass.harmonyDb, 0.0f);
    EXPECT_FLOAT_EQ(byName.harmonyDb, byClass.harmonyDb);
    EXPECT_FLOAT_EQ(byName.bassDb, byClass.bassDb);
    EXPECT_FLOAT_EQ(byName.drumsDb, byClass.drumsDb);

    struct Case {
        const char* name;
        QString bank;
        QString style;
    };
    const Case unknown[] = {
        {"another bank", testBank(), QStringLiteral("JazzBalladSwing")},
        {"no such file", QStringLiteral("/nonexistent/bank.sf2"),
         QStringLiteral("JazzBalladSwing")},
        {"no such style", bank, QStringLiteral("JazzNoSuchStyle")},
    };
    for (const Case& c : unknown) {
        SCOPED_TRACE(c.name);
        const audio::PartTrims trims = audio::styleMixTrims(c.bank, c.style);
        EXPECT_EQ(trims.harmonyDb, 0.0f);
        EXPECT_EQ(trims.bassDb, 0.0f);
        EXPECT_EQ(trims.drumsDb, 0.0f);
    }
}
