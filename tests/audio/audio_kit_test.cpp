#include "audio/audio_kit.h"
#include "audio/mix_engine.h"

#include "foundation/clock.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace audio_test;
using audio::AudioKit;

namespace {

audio::AudioKitOptions headless() {
    audio::AudioKitOptions options;
    options.useDevice = false;
    return options;
}

void renderToEnd(audio::AudioSystem& system) {
    system.setPaused(false);
    for (int i = 0; i < 2000 && !system.isFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

TEST(AudioKitTest, ExportsInARowEachCompleteTheirFile) {
    AudioKit kit(headless());
    QTemporaryDir dir;
    const QByteArray song = SmfBuilder().track(beatNotes(0, 60, 2), 960).bytes();
    audio::AudioSystem* device = kit.systemObject();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(kit.outputSystemObject(), device);

    for (const char* name : {"one.wav", "two.wav"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(kit.switchOutput(dir.filePath(name)).ok());
        audio::AudioSystem* writer = kit.systemObject();
        ASSERT_NE(writer, device);
        EXPECT_EQ(writer->sampleRate(), 44100);
        ASSERT_TRUE(writer->loadSound(song, testBank()).ok());
        renderToEnd(*writer);
        kit.finalizeWavWriter();
        EXPECT_EQ(kit.systemObject(), nullptr);  // until the next switch
        EXPECT_TRUE(kit.isWavWriter());
        // 1 s of 16-bit stereo at 44100 Hz after the 44-byte header, and the tail the
        // notes ring out in.
        EXPECT_GE(QFileInfo(dir.filePath(name)).size(), 44 + 44100 * 4);
        EXPECT_LE(QFileInfo(dir.filePath(name)).size(),
                  44 + int64_t((1 + audio::MixEngine::kMaxTailSeconds) * 44100) * 4);
    }
    ASSERT_TRUE(kit.switchOutput({}).ok());
    EXPECT_EQ(kit.systemObject(), device);
    EXPECT_FALSE(kit.isWavWriter());
}

TEST(AudioKitTest, FailedExportFileIsReported) {
    AudioKit kit(headless());
    auto status = kit.switchOutput("/nonexistent/folder/x.wav");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, "audio.error.file_unwritable");
    EXPECT_EQ(kit.systemObject(), nullptr);
    ASSERT_TRUE(kit.switchOutput({}).ok());
    EXPECT_NE(kit.systemObject(), nullptr);
}

TEST(AudioKitTest, BanksComeFromTheirSettingsOrTheDefault) {
    audio::AudioKitOptions options = headless();
    options.setting = [](const QString& key) {
        return key == "poppro" ? QStringLiteral("/banks/pop.sf2") : QString();
    };
    AudioKit kit(options);
    EXPECT_EQ(kit.bankPath(audio::Bank::PopPro), "/banks/pop.sf2");
    EXPECT_EQ(kit.bankPath(audio::Bank::JazzPro), "/usr/share/sounds/sf2/FluidR3_GM.sf2");
}

TEST(AudioKitTest, HeadlessKitMixesAtTheDeviceRateAndNeverConnects) {
    AudioKit kit(headless());
    EXPECT_EQ(kit.outputSystemObject()->sampleRate(), 24000);
    EXPECT_TRUE(kit.outputStatus().ok());
    EXPECT_TRUE(kit.running());
    kit.stopAU();
    EXPECT_FALSE(kit.running());
    EXPECT_FALSE(kit.interAppConnected());
}

// What sounds through the output (here a click preview's note) holds off its rest;
// the rest comes once it is over.
TEST(AudioKitTest, TheOutputRestsOnlyOnceNothingSoundsThroughIt) {
    foundation::ManualClock clock;
    audio::AudioKitOptions options = headless();
    options.clock = &clock;
    AudioKit kit(options);
    audio::AudioSystem* output = kit.outputSystemObject();
    ASSERT_TRUE(kit.running());
    ASSERT_TRUE(
        output->loadSound(SmfBuilder().track(beatNotes(0, 60, 2), 960).bytes(), testBank()).ok());
    output->setPaused(false);
    kit.restWhenIdle();
    clock.advance(AudioKit::kRestAfterMs);
    EXPECT_TRUE(kit.running()) << "the note still sounds";

    std::vector<float> block(2 * 480);
    for (int i = 0; i < 2000 && !output->isFinished(); ++i)
        output->render(block.data(), 480);
    ASSERT_TRUE(output->isFinished());
    clock.advance(AudioKit::kRestAfterMs);
    EXPECT_FALSE(kit.running()) << "asked again once the note was over";

    kit.startAU();
    kit.restWhenIdle();
    kit.startAU();  // sounds again before the rest: called off
    clock.advance(2 * AudioKit::kRestAfterMs);
    EXPECT_TRUE(kit.running());
}
