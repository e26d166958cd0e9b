#include "audio/audio_kit.h"
#include "audio/audio_notifications.h"
#include "audio/detail/device_stream.h"
#include "audio/device_calls.h"
#include "audio/device_stream_backend.h"
#include "audio/mix_engine.h"

#include "foundation/clock.h"
#include "foundation/notification_center.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

namespace {

// A device whose streams behave as a sound server that can go away: a call may answer,
// fail, or never return (until the test lets it go at its end).
struct FakeDevice {
    enum class Answer { Works, Fails, NeverReturns };

    std::mutex mutex;
    std::condition_variable changed;
    Answer start = Answer::Works;
    Answer close = Answer::Works;
    bool opens = true;  // false: no device to open (no sound server)
    int opened = 0;
    int opensTried = 0;
    audio::detail::StreamHook hook;  // the latest stream's
    int startsBegun = 0;
    bool released = false;

    foundation::Status answer(Answer how) {
        std::unique_lock lock(mutex);
        ++startsBegun;
        changed.notify_all();
        if (how == Answer::NeverReturns)
            changed.wait(lock, [this] { return released; });
        if (how == Answer::Fails)
            return foundation::makeError("audio.error.no_output_device", "server gone");
        return {};
    }
    // Waits (on the test's thread) until `count` starts or closes have begun.
    bool begun(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return startsBegun >= count; });
    }
    // The device ends the latest stream by itself (an error, its server gone).
    void end() {
        audio::detail::StreamHook latest;
        {
            std::lock_guard guard(mutex);
            latest = hook;
        }
        latest.finished(latest.user);
    }
    // The device asks the latest stream for a block, as its audio thread does.
    void pull() {
        audio::detail::StreamHook latest;
        {
            std::lock_guard guard(mutex);
            latest = hook;
        }
        std::vector<float> block(2 * 256);
        latest.callback(nullptr, block.data(), 256, nullptr, 0, latest.user);
    }
    void releaseAll() {
        std::lock_guard guard(mutex);
        released = true;
        changed.notify_all();
    }

    struct Stream final : audio::DeviceStreamBackend {
        explicit Stream(std::shared_ptr<FakeDevice> device) : device(std::move(device)) {}
        ~Stream() override {
            Answer how;
            {
                std::lock_guard guard(device->mutex);
                how = device->close;
            }
            (void)device->answer(how);
        }
        foundation::Status start() override {
            Answer how;
            {
                std::lock_guard guard(device->mutex);
                how = device->start;
            }
            foundation::Status started = device->answer(how);
            active = started.ok();
            return started;
        }
        // As a device's stream, a stop ends it: its end is heard (on the device thread).
        void stop() override {
            active = false;
            audio::detail::StreamHook ends;
            {
                std::lock_guard guard(device->mutex);
                ends = device->hook;
            }
            ends.finished(ends.user);
        }
        bool isActive() const override { return active; }
        std::shared_ptr<FakeDevice> device;
        std::atomic<bool> active = false;
    };

    static audio::DeviceStreamOpener opener(const std::shared_ptr<FakeDevice>& device) {
        return [device](const audio::detail::StreamHook& hook)
                   -> foundation::Result<std::unique_ptr<audio::DeviceStreamBackend>> {
            std::lock_guard guard(device->mutex);
            ++device->opensTried;
            if (!device->opens)
                return foundation::makeError("audio.error.no_output_device", "no server");
            ++device->opened;
            device->hook = hook;
            return std::unique_ptr<audio::DeviceStreamBackend>(new Stream(device));
        };
    }
};

// A kit on a fake device, with what it says (kOutputDidNotStart/kOutputLost) kept in
// order as "notification: key".
struct FakeDeviceKit {
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    foundation::ManualClock clock;
    foundation::NotificationCenter center;
    QStringList said;
    std::vector<foundation::ObserverToken> observers;

    FakeDeviceKit() {
        for (const QString& name :
             {audio::kOutputDidNotStartNotification, audio::kOutputLostNotification})
            observers.push_back(
                center.addObserver(name, [this, name](const foundation::Notification& n) {
                    said << name + ": " + n.userInfo.value(audio::kOutputErrorKey).toString();
                }));
    }
    ~FakeDeviceKit() {
        device->releaseAll();
        EXPECT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(10)));
        for (auto& observer : observers)
            observer.remove();
    }
    audio::AudioKitOptions options() {
        audio::AudioKitOptions options = headless();
        options.useDevice = true;
        options.microphones = [](int) { return nullptr; };
        options.deviceStreams = FakeDevice::opener(device);
        options.clock = &clock;
        options.center = &center;
        return options;
    }
    // The device thread has done what it was asked, and the kit has looked at it.
    void answered() {
        ASSERT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(10)));
        clock.advance(AudioKit::kStartPollMs);
    }
    // `ms` of the kit's clock, the device pulling a block every 20 ms.
    void pullFor(qint64 ms) {
        for (qint64 done = 0; done < ms; done += 20) {
            device->pull();
            clock.advance(20);
        }
    }
    int opened() {
        std::lock_guard guard(device->mutex);
        return device->opened;
    }
};

}  // namespace

// The output starts on the device thread: a start that fails, or that never returns
// (a sound server that went away while the output rested), or one held behind a close
// that never returns, leaves the main thread free; once the kit knows, the output is
// not running, the failure is posted, and the next start plays through a fresh stream.
TEST(AudioKitTest, AnOutputThatDoesNotStartIsSaidAndTheNextStartTriesAFreshStream) {
    using Answer = FakeDevice::Answer;
    const struct Case {
        const char* name;
        Answer start, close;
        qint64 knownAfterMs;  // on the kit's clock
    } cases[] = {
        {"the start fails", Answer::Fails, Answer::Works, AudioKit::kStartPollMs},
        {"the start never returns", Answer::NeverReturns, Answer::Works, AudioKit::kStartBoundMs},
        {"the rest's close never returns", Answer::Works, Answer::NeverReturns,
         AudioKit::kStartBoundMs},
    };
    const QString notStarted =
        audio::kOutputDidNotStartNotification + ": audio.error.output_not_started";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceKit fake;
        const std::shared_ptr<FakeDevice>& device = fake.device;
        foundation::ManualClock& clock = fake.clock;
        const QStringList& said = fake.said;
        AudioKit kit(fake.options());
        ASSERT_TRUE(kit.outputStatus().ok());
        ASSERT_TRUE(device->begun(1));  // the first start, as the output settled
        fake.answered();
        ASSERT_TRUE(said.isEmpty());

        // The output rests; the sound server goes away (before the stop, or after).
        {
            std::lock_guard guard(device->mutex);
            device->close = c.close;
        }
        kit.restWhenIdle();
        fake.pullFor(AudioKit::kRestAfterMs);
        ASSERT_FALSE(kit.running());
        ASSERT_TRUE(device->begun(2));
        {
            std::lock_guard guard(device->mutex);
            device->start = c.start;
        }
        kit.startAU();
        EXPECT_TRUE(kit.running()) << "the start is not waited for";
        ASSERT_TRUE(device->begun(c.close == Answer::NeverReturns ? 2 : 3));
        if (c.start == Answer::Fails) {
            ASSERT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(10)));
        }
        clock.advance(c.knownAfterMs - AudioKit::kStartPollMs);
        EXPECT_TRUE(said.isEmpty()) << "told before the device answered";
        clock.advance(AudioKit::kStartPollMs);
        EXPECT_EQ(said, QStringList{notStarted});
        EXPECT_FALSE(kit.running());

        // A sound server is back: the next start opens a fresh stream and plays.
        {
            std::lock_guard guard(device->mutex);
            device->start = Answer::Works;
            device->close = Answer::Works;
        }
        const int opensBefore = fake.opened();
        kit.startAU();
        ASSERT_TRUE(device->begun(c.close == Answer::NeverReturns ? 3 : 4));
        ASSERT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(10)));
        fake.pullFor(AudioKit::kStartBoundMs);  // the fresh stream plays
        EXPECT_EQ(said.size(), 1) << "the fresh start failed too";
        EXPECT_TRUE(kit.running());
        EXPECT_EQ(fake.opened(), opensBefore + 1);
    }
}

TEST(AudioKitTest, ARunningStreamTheDeviceEndsOrNoLongerPullsIsLostAndTheNextStartOpensAFreshOne) {
    const QString lost = audio::kOutputLostNotification + ": audio.error.output_lost";
    const struct Case {
        const char* name;
        bool ends;  // else it stands still
        qint64 notBeforeMs, byMs;
    } cases[] = {
        {"the device ends the stream", true, 0, AudioKit::kPullWatchMs},
        {"the device stops pulling", false, AudioKit::kLostAfterMs - AudioKit::kPullWatchMs,
         AudioKit::kLostAfterMs + AudioKit::kPullWatchMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceKit fake;
        AudioKit kit(fake.options());
        ASSERT_TRUE(kit.outputStatus().ok());
        fake.answered();
        ASSERT_TRUE(kit.running());
        // A device slower than the watch, but pulling: never lost.
        for (int i = 0; i < 5; ++i) {
            fake.device->pull();
            fake.clock.advance(AudioKit::kLostAfterMs - 10);
        }
        EXPECT_TRUE(fake.said.isEmpty());

        for (int round = 1; round <= 2; ++round) {  // the second on a fresh stream
            SCOPED_TRACE(round);
            fake.pullFor(500);
            if (c.ends)
                fake.device->end();
            qint64 after = 0;
            for (; after < 5000 && fake.said.isEmpty(); after += 10)
                fake.clock.advance(10);
            EXPECT_EQ(fake.said, QStringList{lost});
            EXPECT_GE(after, c.notBeforeMs);
            EXPECT_LE(after, c.byMs);
            EXPECT_FALSE(kit.running());
            EXPECT_EQ(fake.clock.pendingCount(), 0) << "a watch runs on with no stream";
            fake.clock.advance(5000);
            EXPECT_EQ(fake.said.size(), 1);

            const int opensBefore = fake.opened();
            fake.said.clear();
            kit.startAU();
            fake.answered();
            EXPECT_EQ(fake.opened(), opensBefore + 1) << "no fresh stream";
            EXPECT_TRUE(kit.running());
            fake.pullFor(3000);
            EXPECT_TRUE(fake.said.isEmpty());
        }

        // A stop of ours ends the stream too: no loss, and nothing is watched.
        kit.stopAU();
        ASSERT_TRUE(audio::DeviceCalls::shared().drain(std::chrono::seconds(10)));
        fake.clock.advance(5000);
        EXPECT_TRUE(fake.said.isEmpty());
        EXPECT_EQ(fake.clock.pendingCount(), 0);
        kit.startAU();
        fake.answered();
        fake.pullFor(3000);
        EXPECT_TRUE(fake.said.isEmpty()) << "a stream restarted after our stop is lost";

        // At rest nothing is watched.
        kit.restWhenIdle();
        fake.pullFor(AudioKit::kRestAfterMs);
        EXPECT_FALSE(kit.running());
        EXPECT_EQ(fake.clock.pendingCount(), 0);
        fake.clock.advance(5000);
        EXPECT_TRUE(fake.said.isEmpty());
    }
}

// A window started with no sound server: no device. A start looks for one again on the
// device thread, each time until one is found (never a read of the status alone), and
// then the output is that device's.
TEST(AudioKitTest, AStartThatFindsNoDeviceLooksForOneAgain) {
    FakeDeviceKit fake;
    {
        std::lock_guard guard(fake.device->mutex);
        fake.device->opens = false;
    }
    AudioKit kit(fake.options());
    ASSERT_EQ(kit.outputStatus().error().key, "audio.error.no_output_device");
    ASSERT_EQ(kit.outputSystemObject()->kind(), audio::OutputKind::Manual);
    const auto tried = [&] {
        std::lock_guard guard(fake.device->mutex);
        return fake.device->opensTried;
    };
    ASSERT_EQ(tried(), 1);
    EXPECT_FALSE(kit.outputStatus().ok());
    EXPECT_EQ(tried(), 1) << "a look at the status opened the device";

    kit.startAU();  // still no server
    EXPECT_EQ(kit.outputStatus().error().key, "audio.error.no_output_device");
    EXPECT_EQ(tried(), 2);
    EXPECT_EQ(kit.outputSystemObject()->kind(), audio::OutputKind::Manual);

    {
        std::lock_guard guard(fake.device->mutex);
        fake.device->opens = true;  // a server came
    }
    kit.startAU();
    EXPECT_TRUE(kit.outputStatus().ok());
    EXPECT_EQ(tried(), 3);
    audio::AudioSystem* output = kit.outputSystemObject();
    EXPECT_EQ(output->kind(), audio::OutputKind::Device);
    EXPECT_EQ(kit.systemObject(), output);
    ASSERT_TRUE(fake.device->begun(1)) << "the found device's output did not start";
    fake.answered();
    EXPECT_TRUE(kit.running());
    EXPECT_TRUE(fake.said.isEmpty());
}
