/*
 * Follows one sound from a style and mixer settings to playback or an exported file. The style
 * picks the bank, stored settings become part volumes and a reverb level, and start() either holds
 * the song paused for a device or, when given a path, begins rendering to it at once. stop() ends
 * both kinds and completes the file of an export.
 */
#include "audio/midi_sound.h"
#include "audio/mix_engine.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/no_sound_device.h"

#include <chrono>
#include <thread>

using namespace audio_test;
using audio::MidiSound;

namespace {

// Four beats of 480 ticks end at tick 1920, which is 2000 ms at the MIDI default of 120 bpm; the
// length and file size checks below rest on this.
QByteArray fourParts() {
    return SmfBuilder()
        .track(beatNotes(0, 64, 4))
        .track(beatNotes(1, 36, 4))
        .track(beatNotes(6, 75, 4))
        .track(beatNotes(9, 60, 4), 1920)
        .bytes();
}

}  // namespace

TEST(MidiSoundTest, StylesPickTheirBank) {
    struct Case {
        const char* style;
        audio::Bank bank;
    };
    for (const Case& c :
         {Case{"Pop Ballad", audio::Bank::PopPro}, Case{"Funk", audio::Bank::JazzPro},
          Case{"Pop", audio::Bank::PopPro}, Case{"Long Notes", audio::Bank::PopPro},
          Case{"Medium Swing", audio::Bank::JazzPro}, Case{"Bossa Nova", audio::Bank::JazzPro}}) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(audio::bankForStyle(c.style), c.bank);
    }
}

TEST(MidiSoundTest, FxBelowMinus2999TurnsTheReverbOff) {
    // -2999 is the lowest of these values passed through as it is; one step further down jumps to
    // -10000, fully dry.
    EXPECT_EQ(audio::roomForFx(-3000), -10000);
    EXPECT_EQ(audio::roomForFx(-2999), -2999);
    EXPECT_EQ(audio::roomForFx(0), 0);
}

TEST(MidiSoundTest, MissingMixerValuesAreTheDefaultsNotSilence) {
    const QVariantMap stored = {{"PLAYER_BASS_VOLUME", 0.25}, {"PLAYER_FX", -3000.0}};
    // For a key it lacks the map returns an invalid QVariant, which converts to 0; taken as a
    // volume, that would mute the part, so a missing value must be told apart from a stored zero.
    const auto m =
        audio::MixerSettings::fromSettings([&](const QString& key) { return stored.value(key); });
    EXPECT_EQ(m.harmony, 1.0f);
    EXPECT_EQ(m.bass, 0.25f);
    EXPECT_EQ(m.countIn, 1.0f);
    EXPECT_EQ(m.drums, 1.0f);
    EXPECT_EQ(m.fxMb, -3000.0f);
    EXPECT_EQ(audio::MixerSettings::fromSettings({}).fxMb, -2000.0f);
}

TEST(MidiSoundTest, DeviceStartIsPausedAtZeroWithThePartVolumes) {
    audio::AudioKit kit(headlessKit());
    MidiSound sound(kit);
    audio::MixerSettings mixer;
    mixer.drums = 0.5f;
    mixer.countIn = 0.0f;
    ASSERT_TRUE(sound.start(fourParts(), "Medium Swing", mixer).ok());
    audio::AudioSystem& system = *sound.system();
    EXPECT_TRUE(sound.isPaused());
    EXPECT_EQ(system.musicChannelVolume(MidiSound::kDrumsIndex), 0.5f);
    EXPECT_EQ(system.musicChannelVolume(MidiSound::kCountInIndex), 0.0f);
    EXPECT_EQ(system.musicChannelVolume(MidiSound::kHarmonyIndex), 1.0f);
    EXPECT_EQ(sound.lengthMs(), 2000u);
    EXPECT_TRUE(sound.playPause());  // it was paused: now it plays
    // The position check shows the rate in use: 24000 frames are 1000 ms, so the headless kit
    // plays at 24000 Hz, while the export below is measured at 44100.
    renderFrames(system, 24000);
    EXPECT_EQ(sound.position().ms, 1000u);
    EXPECT_FALSE(sound.playPause());

    // A second start leaves one sound and one reverb; stop ends both.
    ASSERT_TRUE(sound.start(fourParts(), "Medium Swing", mixer).ok());
    EXPECT_EQ(sound.position().ms, 0u);
    sound.stop();
    EXPECT_FALSE(sound.exists());
    // The reference was taken before the second start and is still read after stop(), so the
    // device's system has to outlive the sounds played on it.
    EXPECT_EQ(system.reverb(), nullptr);
    EXPECT_FALSE(sound.position().channelExists);
}

TEST(MidiSoundTest, ExportRendersTheFileAndStopCompletesIt) {
    audio::AudioKit kit(headlessKit());
    MidiSound sound(kit);
    QTemporaryDir dir;
    const QString path = dir.filePath("song.wav");
    ASSERT_TRUE(sound.start(fourParts(), "Pop Ballad", {}, path).ok());
    EXPECT_FALSE(sound.isPaused());
    // Rendering goes on by itself while this waits; the count only bounds the wait.
    for (int i = 0; i < 2000 && !sound.position().finished; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(sound.position().finished);
    sound.stop();
    // Two seconds, and the tail the last notes ring out in.
    EXPECT_GE(QFileInfo(path).size(), 44 + 2 * 44100 * 4);
    EXPECT_LE(QFileInfo(path).size(),
              44 + int64_t((2 + audio::MixEngine::kMaxTailSeconds) * 44100) * 4);
    EXPECT_EQ(kit.systemObject(), nullptr);
}

TEST(MidiSoundTest, WithoutASoundDeviceOnlyTheDevicePlaybackFails) {
    // Made before the kit, so that the kit finds no device whenever it looks, and kept in scope to
    // the end of the test.
    const test_support::NoSoundDevice noDevice;
    audio::AudioKitOptions options = headlessKit();
    options.useDevice = true;
    audio::AudioKit kit(options);
    ASSERT_FALSE(kit.outputStatus().ok());
    EXPECT_EQ(kit.outputStatus().error().key, "audio.error.no_output_device");
    MidiSound sound(kit);
    auto status = sound.start(fourParts(), "Medium Swing", {});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, "audio.error.no_output_device");
    QTemporaryDir dir;
    // Writing a WAV file needs no device, so the same kit can still export.
    EXPECT_TRUE(sound.start(fourParts(), "Medium Swing", {}, dir.filePath("x.wav")).ok());
}
