/*
 * Opens the recording dialog on a real audio kit whose microphone is a fake, and follows the
 * microphone, the stored volume and the closed signal through each way of leaving. The fake notes
 * the recorder it was started with, so a test can feed samples in as if they were heard. The level
 * meter runs on the world's scheduler and changes when the clock is advanced. The calibration wait
 * is replaced by an empty function, so Start returns at once.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "audio/audio_kit.h"
#include "audio/audio_recorder.h"
#include "audio/recording_mix.h"
#include "foundation/settings_keys.h"
#include "player_world.h"
#include "ui/player/recording_dialog.h"

namespace ui::player {
namespace {

namespace settings = foundation::settings;

// A microphone that counts its starts and stops and speaks when told to.
struct FakeMicrophones {
    // Points to the running recorder between start() and stop() and is null otherwise. It is not
    // owned, so a test should check it before delivering samples.
    audio::AudioRecorder* recorder = nullptr;
    int started = 0;
    int stopped = 0;

    // The returned function keeps a pointer to this object and ignores its integer argument.
    // Inputs made by it share these counters, so this object must outlive the kit that holds the
    // function.
    audio::MicrophoneFactory factory() {
        return [this](int) -> std::unique_ptr<audio::MicrophoneInput> {
            return std::make_unique<Input>(*this);
        };
    }
    struct Input : audio::MicrophoneInput {
        explicit Input(FakeMicrophones& owner) : owner(owner) {}
        foundation::Status start(audio::AudioRecorder& r) override {
            owner.recorder = &r;
            ++owner.started;
            return {};
        }
        void stop() override {
            owner.recorder = nullptr;
            ++owner.stopped;
        }
        FakeMicrophones& owner;
    };
};

// Teardown runs from the last member to the first: the dialog goes before the kit whose recording
// mix it uses, and the kit before the microphones that its inputs refer to.
struct Recording : ::testing::Test {
    testing::PlayerWorld world;
    FakeMicrophones mics;
    std::unique_ptr<audio::AudioKit> kit;
    std::unique_ptr<RecordingDialog> dialog;

    Recording() {
        audio::AudioKitOptions options;
        options.useDevice = false;
        options.microphones = mics.factory();
        kit = std::make_unique<audio::AudioKit>(options);
        dialog = std::make_unique<RecordingDialog>(kit->recording(), world.defaults,
                                                   world.scheduler, world.home.path());
        dialog->setCalibrationWait([] {});
    }
    audio::RecordingMix& mix() { return kit->recording(); }
};

// The dialog says what it is and what its controls are, in words (a screen reader reads
// the names; a desktop without window titles shows the title inside).
TEST_F(Recording, TitleAndControlsAreNamedInWords) {
    EXPECT_EQ(dialog->windowTitle(), "Record");
    QStringList labels;
    // Label texts are searched as well as the window title, because the word has to be visible
    // even where no title bar is drawn.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        labels.append(label->text());
    }
    EXPECT_TRUE(labels.contains("Record")) << labels.join(" | ").toStdString();
    EXPECT_EQ(dialog->volumeSlider()->accessibleName(), "Recording volume");
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->accessibleName(), "Microphone level");
}

TEST_F(Recording, FirstUseStoresFullVolumeAndShowingTurnsTheMicrophoneOn) {
    // The fixture's settings file starts out empty, so this 1.0 was stored by building the dialog,
    // before it was ever shown.
    EXPECT_DOUBLE_EQ(world.defaults.doubleForKey(settings::kRecordingVolume.name()), 1.0);
    EXPECT_EQ(dialog->volumeSlider()->value(), dialog->volumeSlider()->maximum());
    EXPECT_FALSE(mix().isMicrophoneOn());
    dialog->show();
    EXPECT_TRUE(mix().isMicrophoneOn());
    EXPECT_FLOAT_EQ(mix().recordingVolume(), 1.0f);
    // The slider counts in thousandths, so 250 is a volume of 0.25. The mix follows at once, while
    // the stored value stays at 1.0 until closing.
    dialog->volumeSlider()->setValue(250);
    EXPECT_FLOAT_EQ(mix().recordingVolume(), 0.25f) << "the volume applies at once";
    EXPECT_DOUBLE_EQ(world.defaults.doubleForKey(settings::kRecordingVolume.name()), 1.0)
        << "and is stored only when the dialog closes";
}

TEST_F(Recording, EveryWayButStartReleasesTheMicrophoneAndReportsNo) {
    enum class Way { Cancel, Escape, Close };
    for (const Way way : {Way::Cancel, Way::Escape, Way::Close}) {
        SCOPED_TRACE(static_cast<int>(way));
        // Each pass needs a new dialog, as the last one is already closed. It has no replaced
        // calibration wait, which does not matter because Start is not pressed here.
        dialog = std::make_unique<RecordingDialog>(kit->recording(), world.defaults,
                                                   world.scheduler, world.home.path());
        QSignalSpy closed(dialog.get(), &RecordingDialog::closed);
        dialog->show();
        ASSERT_TRUE(mix().isMicrophoneOn());
        dialog->volumeSlider()->setValue(600);
        switch (way) {
            case Way::Cancel:
                QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                break;
            case Way::Escape:
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
                break;
            case Way::Close:
                dialog->close();
                break;
        }
        EXPECT_FALSE(mix().isMicrophoneOn());
        // Exactly one signal is expected, even where closing passes through more than one handler;
        // a second one would report the same answer twice.
        ASSERT_EQ(closed.count(), 1);
        EXPECT_FALSE(closed.at(0).at(0).toBool());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_NEAR(world.defaults.doubleForKey(settings::kRecordingVolume.name()), 0.6, 1e-6);
    }
    // Compares the totals over the three passes, so a microphone left running by one way of
    // leaving shows up here.
    EXPECT_EQ(mics.started, mics.stopped);
}

TEST_F(Recording, StartCalibratesAndKeepsTheMicrophoneForTheTake) {
    QSignalSpy closed(dialog.get(), &RecordingDialog::closed);
    bool calibrated = false;
    // Replaces the fixture's empty wait with one that leaves a trace, proving that Start runs it
    // before the dialog reports yes.
    dialog->setCalibrationWait([&] { calibrated = true; });
    dialog->show();
    QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
    EXPECT_TRUE(calibrated);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    EXPECT_TRUE(mix().isMicrophoneOn());
    // Start leaves the microphone on, so the test switches it off itself before the fixture is
    // torn down.
    mix().deInitAudioRecorder();
}

TEST_F(Recording, TheMeterReadsTheMicrophoneEveryTenthOfASecond) {
    dialog->show();
    // A constant 20000 is about 61 percent of the 16-bit peak of 32767, loud enough to move the
    // meter clearly off zero.
    std::vector<int16_t> loud(2048, 20000);
    ASSERT_NE(mics.recorder, nullptr);
    mics.recorder->deliverInput(loud.data(), loud.size());
    // Delivered samples do not move the meter by themselves; it reads them at its next tick, 100
    // ms on.
    EXPECT_EQ(dialog->levelMeter()->value(), 0);
    world.advance(100);
    EXPECT_GT(dialog->levelMeter()->value(), 0);
    dialog->cancelAction();
    const int after = dialog->levelMeter()->value();
    // This covers five tick lengths, so a meter still running after the cancel would have had time
    // to change.
    world.advance(500);
    EXPECT_EQ(dialog->levelMeter()->value(), after) << "the meter stops with the dialog";
}

}  // namespace
}  // namespace ui::player
