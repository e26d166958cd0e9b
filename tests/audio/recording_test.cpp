/*
 * Exercises recording without sound hardware: a fake microphone hands 16-bit blocks to the
 * recorder, the test pulls the output by calling render itself, and the finished WAV file is read
 * back and compared with what was rendered. The fixture makes a new kit at 24000 Hz before a test
 * body runs. Microphone samples have to be pushed before the block they belong to is rendered,
 * because a block without them is written as silence.
 */
#include "audio/audio_kit.h"
#include "audio/audio_system.h"
#include "audio/recording_mix.h"
#include "audio/ring_buffer.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace audio_test;
using audio::AudioKit;
using audio::AudioRecorder;
using audio::RecordingMix;

namespace {

// A microphone the test speaks into: push() delivers a block as the input thread would.
struct FakeMicrophones {
    // Set by Input::start and cleared by Input::stop; while it is null, push() drops its samples.
    AudioRecorder* recorder = nullptr;
    int created = 0;

    audio::MicrophoneFactory factory() {
        // The lambda and the inputs it makes refer back to this object, so it must stay in place
        // and outlive the kit that holds them.
        return [this](int) -> std::unique_ptr<audio::MicrophoneInput> {
            ++created;
            return std::make_unique<Input>(*this);
        };
    }
    void push(const std::vector<int16_t>& samples) {
        if (recorder)
            recorder->deliverInput(samples.data(), samples.size());
    }

    struct Input : audio::MicrophoneInput {
        explicit Input(FakeMicrophones& owner) : owner(owner) {}
        foundation::Status start(AudioRecorder& r) override {
            owner.recorder = &r;
            return {};
        }
        void stop() override { owner.recorder = nullptr; }
        FakeMicrophones& owner;
    };
};

struct Recording : ::testing::Test {
    // Declared before the kit, so it is destroyed after it.
    FakeMicrophones mics;
    QTemporaryDir dir;
    std::unique_ptr<AudioKit> kit;

    // A second call replaces the kit that SetUp made, which is how a test gets another sample
    // rate.
    void makeKit(double rate = 24000) {
        audio::AudioKitOptions options;
        options.useDevice = false;
        options.deviceSampleRate = rate;
        options.microphones = mics.factory();
        kit = std::make_unique<AudioKit>(options);
    }
    void SetUp() override { makeKit(); }
    RecordingMix& rec() { return kit->recording(); }
    audio::AudioSystem& system() { return *kit->outputSystemObject(); }
    QString path() const { return dir.filePath("take.wav"); }

    // Renders `frames` of the output in device-sized blocks, feeding the microphone
    // one block of `micValue` per block first when asked.
    std::vector<float> run(int frames, int16_t micValue = 0, bool feed = false) {
        std::vector<float> out;
        // Whole blocks only: 1000 frames would render 1024. The tests ask for multiples of 512 so
        // that the file sizes they compute come out exact.
        for (int done = 0; done < frames; done += 512) {
            if (feed)
                mics.push(std::vector<int16_t>(512, micValue));
            std::vector<float> block(1024);
            system().render(block.data(), 512);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }

    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Copying the bytes allows any offset, aligned or not; the caller makes sure that four bytes
// follow `at`.
uint32_t le32(const QByteArray& b, int at) {
    uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

float floatAt(const QByteArray& b, qsizetype at) {
    float v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

}  // namespace

TEST(RingBufferTest, BlocksGoInAndOutWholeAcrossTheEnd) {
    audio::RingBuffer ring(8);
    const float a[6] = {1, 2, 3, 4, 5, 6};
    float out[6] = {};
    ASSERT_TRUE(ring.write(a, 6));
    EXPECT_FALSE(ring.write(a, 3));  // does not fit whole: nothing written
    EXPECT_EQ(ring.available(), 6u);
    // Leaves one sample, the 6. Six more make seven of the eight places and run over the end of
    // the storage.
    ASSERT_TRUE(ring.read(out, 5));
    ASSERT_TRUE(ring.write(a, 6));  // wraps
    // Only seven are held, so nothing is taken, and the next read still starts with the old 6,
    // followed by 1 to 5.
    EXPECT_FALSE(ring.read(out, 8));
    ASSERT_TRUE(ring.read(out, 6));
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[5], 5);
}

TEST_F(Recording, LevelIsClampedAndAFullScaleBlockMetersAbout2Point8) {
    rec().initAudioRecorder();
    rec().setRecordingVolume(1.5f);
    EXPECT_FLOAT_EQ(rec().recordingVolume(), 1.0f);
    rec().setRecordingVolume(-0.2f);
    EXPECT_FLOAT_EQ(rec().recordingVolume(), 0.0f);
    rec().setRecordingVolume(1.0f);
    // Every sample is at -32768, full scale, so the RMS before the meter's own scaling is 1 and
    // the meter shows 2.8.
    mics.push(std::vector<int16_t>(480, -32768));
    EXPECT_NEAR(rec().recordRms(), 2.8, 1e-6);
    // Nothing has been rendered yet, so all 480 samples still wait in the recorder.
    EXPECT_EQ(rec().recorder()->availableSamples(), 480u);
}

TEST_F(Recording, SecondInitChangesNothing) {
    rec().initAudioRecorder();
    rec().setRecordingVolume(0.5f);
    rec().initAudioRecorder(3);
    EXPECT_EQ(mics.created, 1);
    EXPECT_FLOAT_EQ(rec().recordingVolume(), 0.5f);
    // The first call, made without an argument, left -1; a 3 here would mean that the second call
    // had taken effect.
    EXPECT_EQ(rec().recorder()->deviceId(), -1);
    rec().deInitAudioRecorder();
    EXPECT_FALSE(rec().isMicrophoneOn());
    EXPECT_EQ(rec().recordRms(), 0.0f);
}

TEST_F(Recording, StoppedWithoutTrimKeepsThe44ByteHeader) {
    ASSERT_TRUE(rec().startRecording(path()).ok());
    run(2048);
    rec().stopRecording();
    const QByteArray b = fileBytes();
    // A frame is two 32-bit floats, 8 bytes, so 2048 frames take 16384 bytes after the header.
    ASSERT_EQ(b.size(), 44 + 2048 * 8);
    EXPECT_EQ(b.left(4), "RIFF");
    EXPECT_EQ(le32(b, 4), uint32_t(b.size() - 8));
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    // Two 16-bit fields read as one number: the format in the low half, the channel count in the
    // high half.
    EXPECT_EQ(le32(b, 20), 3u | (2u << 16));  // IEEE float, 2 channels
    EXPECT_EQ(le32(b, 24), 24000u);
    // Bytes per second: 24000 frames of 8 bytes.
    EXPECT_EQ(le32(b, 28), 192000u);
    // 8 bytes per frame in the low half, 32 bits per sample in the high half.
    EXPECT_EQ(le32(b, 32), 8u | (32u << 16));
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(le32(b, 40), uint32_t(b.size() - 44));
    EXPECT_FALSE(rec().isRecording());
}

// Trimming moves no sound. The data chunk is renamed "skip", a chunk type that readers pass over,
// and shortened to 1000 ms * 24 frames * 8 bytes = 192000 bytes. A new 8-byte "data" header
// follows it, written over recorded sound, so of 385024 bytes 193016 remain.
TEST_F(Recording, TrimSkipsTheCountIn) {
    ASSERT_TRUE(rec().startRecording(path()).ok());
    run(48128);  // a little over two seconds at 24000 Hz
    rec().stopRecording(1000);
    const QByteArray b = fileBytes();
    const uint32_t data = uint32_t(b.size() - 44);
    EXPECT_EQ(b.mid(36, 4), "skip");
    EXPECT_EQ(le32(b, 40), 192000u);
    EXPECT_EQ(b.mid(44 + 192000, 4), "data");
    EXPECT_EQ(le32(b, 44 + 192000 + 4), data - 192000 - 8);
}

// 44.1 frames per millisecond are cut to 44 before multiplying, so 10 ms skip 440 frames (3520
// bytes), not 441.
TEST_F(Recording, TrimCountsWholeFramesPerMillisecondAt44100) {
    makeKit(44100);
    ASSERT_TRUE(rec().startRecording(path()).ok());
    run(8192);
    rec().stopRecording(10);
    EXPECT_EQ(le32(fileBytes(), 40), 10u * 44 * 8);
}

// 5000 ms would be 960000 bytes, but only 8192 were recorded. The skip must shrink to whole frames
// and still leave room for the new data header.
TEST_F(Recording, TrimLongerThanTheRecordingStillGivesAReadableFile) {
    ASSERT_TRUE(rec().startRecording(path()).ok());
    run(1024);
    rec().stopRecording(5000);
    const QByteArray b = fileBytes();
    ASSERT_EQ(b.size(), 44 + 1024 * 8);
    const uint32_t skip = le32(b, 40);
    EXPECT_EQ(skip % 8, 0u);
    // Asserted first, because the reads below would otherwise go past the end of the bytes.
    ASSERT_LE(44 + skip + 8, uint32_t(b.size()));
    EXPECT_EQ(b.mid(44 + int(skip), 4), "data");
    EXPECT_EQ(le32(b, 44 + int(skip) + 4), uint32_t(b.size()) - 44 - skip - 8);
}

TEST_F(Recording, UnwritableFileIsReportedAndRecordsNothing) {
    auto status = rec().startRecording("/nonexistent/folder/take.wav");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, "audio.error.recording_unwritable");
    EXPECT_FALSE(rec().isRecording());
    // Rendering and stopping after the failed start must do no harm.
    run(1024);
    rec().stopRecording();
}

TEST_F(Recording, FileHoldsTheMixPlusTheMicrophone) {
    ASSERT_TRUE(
        system().loadSound(SmfBuilder().track(beatNotes(0, 60, 2), 960).bytes(), testBank()).ok());
    system().setPaused(false);
    ASSERT_TRUE(rec().startRecording(path()).ok());
    // 8192 / 32768 = 0.25. Monitoring is off, so the rendered output lacks the microphone and the
    // file should be exactly 0.25 above it.
    const std::vector<float> out = run(8192, 8192, true);  // mic at 0.25
    rec().stopRecording();
    const QByteArray b = fileBytes();
    ASSERT_EQ(b.size(), qsizetype(44 + out.size() * 4));
    // The odd step lands on left and right samples in turn.
    for (size_t i = 0; i < out.size(); i += 37)
        ASSERT_FLOAT_EQ(floatAt(b, 44 + qsizetype(i) * 4), out[i] + 0.25f) << i;
}

TEST_F(Recording, BlockWithoutMicrophoneSamplesIsSilentInTheFile) {
    ASSERT_TRUE(
        system().loadSound(SmfBuilder().track(beatNotes(0, 60, 2), 960).bytes(), testBank()).ok());
    system().setPaused(false);
    ASSERT_TRUE(rec().startRecording(path()).ok());
    const std::vector<float> out = run(2048);
    rec().stopRecording();
    const QByteArray b = fileBytes();
    // Shows that the mix did sound, so the zeros in the file come from the missing microphone
    // samples and not from a silent song.
    ASSERT_GT(rms(out), 0.0);
    for (qsizetype at = 44; at < b.size(); at += 4)
        ASSERT_EQ(floatAt(b, at), 0.0f);
}

TEST_F(Recording, DelayedMixPutsAClickAtFramePlusDelay) {
    // A silent mic keeps the microphone term 0; the mix carries a drum hit.
    ASSERT_TRUE(
        system()
            .loadSound(
                SmfBuilder()
                    .track({SmfBuilder::noteOn(0, 9, 38, 127), SmfBuilder::noteOff(40, 9, 38)}, 960)
                    .bytes(),
                testBank())
            .ok());
    system().setPaused(false);
    rec().initAudioRecorder();  // a new recorder starts at delay 0
    // Has to follow the init, which would otherwise bring a recorder with the delay back at 0.
    rec().setRecordMixDelay(700);
    ASSERT_TRUE(rec().startRecording(path()).ok());
    const std::vector<float> out = run(8192, 0, true);
    rec().stopRecording();
    const QByteArray b = fileBytes();
    const long x = firstSoundingFrame(out);
    // Without a sounding frame in the output there would be nothing to compare the file with.
    ASSERT_GE(x, 0);
    long inFile = -1;
    for (qsizetype at = 44; at < b.size(); at += 4)
        if (floatAt(b, at) != 0.0f) {
            // Eight bytes per frame turn the byte offset into a frame number; a hit heard at frame
            // 100 would be found at 800.
            inFile = long((at - 44) / 8);
            break;
        }
    EXPECT_EQ(inFile, x + 700);
}

TEST_F(Recording, MonitoringAddsTheMicrophoneToTheOutput) {
    rec().initAudioRecorder();
    ASSERT_TRUE(rec().startRecording(path()).ok());
    rec().monitorRecording(true);
    const std::vector<float> heard = run(1024, 16384, true);
    rec().monitorRecording(false);
    const std::vector<float> quiet = run(1024, 16384, true);
    rec().stopRecording();
    // No song is loaded, so the output is the microphone alone: 16384 / 32768 = 0.5.
    EXPECT_FLOAT_EQ(heard[10], 0.5f);
    EXPECT_EQ(quiet[10], 0.0f);
}

TEST_F(Recording, CalibrationSetsTheDelayFromTheFirstMicrophoneSample) {
    // The microphone stays silent for 4801 samples' worth (2400 frames and a half),
    // then speaks: the first positive sample is sample 4801 of the file.
    rec().initAudioRecorder();
    // The callback stands in for the time in which the calibration records, and pushes and renders
    // the blocks itself.
    rec().startLatencyCalibration(dir.path(), [&] {
        std::vector<float> block(2 * 2400);
        mics.push(std::vector<int16_t>(2400, 0));
        system().render(block.data(), 2400);
        mics.push(std::vector<int16_t>(512, 1000));
        system().render(block.data(), 512);
    });
    // The 2400 silent frames fill 4800 interleaved samples, so the first positive one lies in
    // frame 2400. The frames of all the output buffers are added to that.
    EXPECT_EQ(rec().recordMixDelaySamples(),
              audio::AudioSystem::kDspBufferFrames * audio::AudioSystem::kDspBufferCount + 2400);
}
