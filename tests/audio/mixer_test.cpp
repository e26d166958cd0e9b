/*
 * Renders short generated songs and compares the samples, mostly bit for bit, to hold the mixer to
 * its rules: timing by quantum, independence from block size, linear gains, a reverb that can
 * vanish entirely, and a pause that leaves no seam. Most tests use a manual system, which moves on
 * only as frames are pulled from it, so two systems given the same calls can be compared exactly.
 * The last tests let a system write a WAV file on its own and read it back.
 */
#include "audio/audio_system.h"
#include "audio/mix_engine.h"
#include "audio/pcm.h"
#include "audio/room_reverb.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <thread>

using namespace audio_test;
using audio::AudioSystem;

namespace {

// Piano, bass, click and drums on the four channels the generator writes.
QByteArray fourPartSong(int beats = 8) {
    std::vector<SmfBuilder::Event> piano = beatNotes(0, 64, beats, 400);
    piano.insert(piano.begin(), SmfBuilder::program(0, 0, 0));
    std::vector<SmfBuilder::Event> bass = beatNotes(1, 36, beats, 400);
    bass.insert(bass.begin(), SmfBuilder::program(0, 1, 32));
    // Music channels are numbered by MIDI channel, not by track order: channels 0, 1, 6 and 9
    // become indexes 0 to 3, so the drums are index 3 although their track comes before the
    // click's.
    return SmfBuilder()
        .tempoTrack({{0, 120.0}}, beats * 480)
        .track(piano)
        .track(bass)
        .track(beatNotes(9, 60, beats, 200))
        .track(beatNotes(6, 75, 2, 100))
        .bytes();
}

std::unique_ptr<AudioSystem> playing(const QByteArray& song, double rate = 44100) {
    auto system = manualSystem(rate);
    // A null result stands for either failure, so callers must assert on it before they render.
    if (!system || !system->loadSound(song, testBank()).ok())
        return nullptr;
    system->setPaused(false);
    return system;
}

}  // namespace

TEST(Mixer, MusicChannelsAreTheUsedMidiChannelsInOrder) {
    auto system = playing(fourPartSong());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->musicChannelCount(), 4);
    EXPECT_TRUE(system->setMusicChannelVolume(3, 0.25f).ok());
    EXPECT_FLOAT_EQ(system->musicChannelVolume(3), 0.25f);
    // With four channels, index 4 is the first one out of range.
    EXPECT_EQ(system->setMusicChannelVolume(4, 0.5f).error().key, "audio.error.invalid_parameter");
    EXPECT_FALSE(system->setMusicChannelVolume(0, 1.5f).ok());
    EXPECT_FALSE(system->setMusicChannelVolume(0, -0.1f).ok());
    // The two refused gains, 1.5 and -0.1, must leave the old value in place and not be clamped to
    // 1 or 0.
    EXPECT_FLOAT_EQ(system->musicChannelVolume(0), 1.0f);
}

TEST(Mixer, BadSongOrBankIsAnErrorAndLeavesNoSound) {
    auto system = manualSystem();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->loadSound("nonsense", testBank()).error().key, "audio.error.midi_malformed");
    EXPECT_EQ(system->loadSound(fourPartSong(), "/nonexistent/bank.sf2").error().key,
              "audio.error.bank_unreadable");
    EXPECT_FALSE(system->hasSound());
    // Rendering with nothing loaded must still fill the buffer, with zeros.
    std::vector<float> out = renderFrames(*system, 1000);
    EXPECT_EQ(rms(out), 0.0);
}

TEST(Mixer, OnsetsLandOnTheQuantumWhereverTheEventFallsInIt) {
    // At 120 bpm and 24000 Hz a tick is 25 frames: ticks 12 and 23 (frames 300 and
    // 575) share the quantum that starts at 300; tick 24 (frame 600) is the next one.
    auto render = [](int64_t tick) {
        auto system = playing(SmfBuilder()
                                  .tempoTrack({{0, 120.0}})
                                  .track({SmfBuilder::noteOn(tick, 9, 38, 120),
                                          SmfBuilder::noteOff(tick + 200, 9, 38)})
                                  .bytes(),
                              24000);
        // Blocks of 441 frames do not line up with the 300-frame quantum, so an onset tied to the
        // caller's blocks would show. A failed load gives an empty vector, which the check on
        // early catches.
        return system ? renderFrames(*system, 4000, 441) : std::vector<float>{};
    };
    const std::vector<float> early = render(12);
    const std::vector<float> late = render(23);
    const std::vector<float> next = render(24);
    ASSERT_FALSE(early.empty());
    // The note-offs, at frames 5300 and 5575, fall into different quanta, so the two renders can
    // be expected to match only because they end at frame 4000, before either release.
    EXPECT_EQ(early, late);
    const long onset = firstSoundingFrame(early);
    // The synth starts voices on its own 64-frame blocks, so within one block of 300.
    EXPECT_GE(onset, 300);
    EXPECT_LT(onset, 300 + 64);
    EXPECT_GE(firstSoundingFrame(next), 600);
    EXPECT_LT(firstSoundingFrame(next), 600 + 64);
}

TEST(Mixer, RenderDoesNotDependOnTheBlockSize) {
    auto a = playing(fourPartSong(4));
    auto b = playing(fourPartSong(4));
    ASSERT_TRUE(a && b);
    // 997 is no multiple of the quantum, so calls end in the middle of one; what is left of it has
    // to be kept for the next call, or samples would be lost or repeated.
    EXPECT_EQ(renderFrames(*a, 60000, 300), renderFrames(*b, 60000, 997));
}

TEST(Mixer, HalfGainIsMinusSixDecibels) {
    auto full = playing(fourPartSong(4));
    auto half = playing(fourPartSong(4));
    ASSERT_TRUE(full && half);
    for (int i : {0, 1, 2, 3})
        ASSERT_TRUE(half->setMusicChannelVolume(i, 0.5f).ok());
    const std::vector<float> loud = renderFrames(*full, 44100);
    const std::vector<float> soft = renderFrames(*half, 44100);
    // Guards the division below: silence in both renders would make the ratio meaningless.
    ASSERT_GT(rms(loud), 0.001);
    EXPECT_NEAR(20 * std::log10(rms(soft) / rms(loud)), -6.0206, 1e-4);
    // Halving a float changes only its exponent, so scaling each part before the sum gives exactly
    // half the sum, and no tolerance is needed. The odd step of 97 lands on left and right samples
    // in turn.
    for (size_t i = 0; i < loud.size(); i += 97)
        ASSERT_EQ(soft[i], 0.5f * loud[i]);
}

TEST(Mixer, OneSilencedPartLeavesTheOthers) {
    auto all = playing(fourPartSong(4));
    auto noDrums = playing(fourPartSong(4));
    ASSERT_TRUE(all && noDrums);
    ASSERT_TRUE(noDrums->setMusicChannelVolume(3, 0.0f).ok());
    const double withDrums = rms(renderFrames(*all, 44100));
    const double without = rms(renderFrames(*noDrums, 44100));
    // Without this check a mute that silenced the whole mix would pass too.
    EXPECT_GT(without, 0.0);
    EXPECT_LT(without, withDrums);
}

TEST(Mixer, RoomAtMinus10000IsBitExactDryAndAboveItAddsARoom) {
    auto dry = playing(fourPartSong(4));
    auto off = playing(fourPartSong(4));
    auto wet = playing(fourPartSong(4));
    ASSERT_TRUE(dry && off && wet);
    off->addReverb(audio::RoomReverb::kDryRoomMb, -1000, 2.0f);
    wet->addReverb(-1000, -1000, 2.0f);
    const std::vector<float> d = renderFrames(*dry, 30000);
    // A reverb that is present but at the dry level must not touch the samples at all, not even by
    // rounding.
    EXPECT_EQ(renderFrames(*off, 30000), d);
    EXPECT_NE(renderFrames(*wet, 30000), d);

    // Room changes live: taking it down to -10000 makes the rest dry again.
    wet->reverb()->setRoom(-10000);
    // Both systems stand at frame 30000 here, so the next 4000 frames cover the same music. They
    // match only if the room's stored tail is dropped at once and does not fade out into the mix.
    const std::vector<float> after = renderFrames(*wet, 4000);
    const std::vector<float> dryAfter = renderFrames(*dry, 4000);
    EXPECT_EQ(after, dryAfter);
}

TEST(Mixer, ReverbTailOutlastsTheDrySignal) {
    // One short hit, then silence: the room keeps ringing after the dry sound died.
    const QByteArray hit =
        SmfBuilder()
            .track({SmfBuilder::noteOn(0, 9, 38, 127), SmfBuilder::noteOff(10, 9, 38)}, 1920)
            .bytes();
    auto dry = playing(hit);
    auto wet = playing(hit);
    ASSERT_TRUE(dry && wet);
    wet->addReverb(0, 0, 2.0f);
    const std::vector<float> d = renderFrames(*dry, 88200);
    const std::vector<float> w = renderFrames(*wet, 88200);
    // Samples are interleaved, so a frame number is doubled to get an index: 1.5 s is frame 66150,
    // index 132300.
    const size_t lateFrom = 2 * 66150;  // 1.5 s
    // The small constant keeps the check meaningful when the dry signal has died to exactly zero:
    // the wet one must then still be above it.
    EXPECT_GT(rms(w, lateFrom), 10 * rms(d, lateFrom) + 1e-6);
}

TEST(Mixer, PauseIsSilentAndResumeContinuesWithoutASeam) {
    auto straight = playing(fourPartSong(4));
    auto paused = playing(fourPartSong(4));
    ASSERT_TRUE(straight && paused);
    straight->addReverb(-2000, -1000, 2.0f);
    paused->addReverb(-2000, -1000, 2.0f);
    const std::vector<float> reference = renderFrames(*straight, 40000);

    // 17000 is 200 frames into a quantum (56 * 300 = 16800), so the pause has to keep a partly
    // used quantum as well as the synth and reverb state.
    std::vector<float> first = renderFrames(*paused, 17000);
    paused->setPaused(true);
    const uint32_t positionAtPause = paused->positionMs();
    // These 9000 frames must not use up any of the song or of the reverb's tail; 17000 + 23000
    // then make up the 40000 frames of the reference.
    const std::vector<float> gap = renderFrames(*paused, 9000);
    EXPECT_EQ(rms(gap), 0.0);
    EXPECT_EQ(paused->positionMs(), positionAtPause);
    paused->setPaused(false);
    const std::vector<float> rest = renderFrames(*paused, 23000);
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, reference);
}

TEST(Mixer, PositionRunsToTheLengthAndTheSoundFinishes) {
    auto system = playing(fourPartSong(4));  // 4 beats at 120 bpm: 2000 ms
    ASSERT_TRUE(system);
    EXPECT_EQ(system->lengthMs(), 2000u);
    renderFrames(*system, 22050);
    EXPECT_EQ(system->positionMs(), 500u);
    EXPECT_FALSE(system->isFinished());
    renderFrames(*system, 80000);
    EXPECT_TRUE(system->isFinished());
    // 102050 frames have been pulled, about 2314 ms, yet the position stops at the song's length.
    EXPECT_EQ(system->positionMs(), 2000u);
    system->rewind();
    EXPECT_EQ(system->positionMs(), 0u);
    EXPECT_FALSE(system->isFinished());
}

TEST(Mixer, NoteStruckAgainWhereItIsReleasedKeepsSounding) {
    // The second strike's note-on comes before the first one's note-off at tick 480.
    auto twice = [](bool overlap) {
        // A sound that does not decay is needed here: with a piano, a falling level could mean
        // either decay or a wrong release.
        std::vector<SmfBuilder::Event> e = {SmfBuilder::program(0, 0, 19)};  // organ: no decay
        e.push_back(SmfBuilder::noteOn(0, 0, 60, 100));
        if (overlap) {
            // Both events share tick 480 and the order in the file decides: the note-off belongs
            // to the first strike and must not release the second, which lasts until tick 960.
            e.push_back(SmfBuilder::noteOn(480, 0, 60, 100));
            e.push_back(SmfBuilder::noteOff(480, 0, 60));
        }
        e.push_back(SmfBuilder::noteOff(960, 0, 60));
        return playing(SmfBuilder().track(e, 1920).bytes());
    };
    auto struck = twice(true);
    auto held = twice(false);
    ASSERT_TRUE(struck && held);
    const std::vector<float> s = renderFrames(*struck, 44100);
    const std::vector<float> h = renderFrames(*held, 44100);
    // 0.6 s .. 0.9 s: the held note's level, not a release tail.
    const size_t from = 2 * 26460, to = 2 * 39690;
    // Half the held level leaves room for the two strikes to differ in phase, while a note already
    // released at 0.5 s should fall below it.
    EXPECT_GT(rms(s, from, to), 0.5 * rms(h, from, to));
    // And the final note-off still ends it.
    EXPECT_LT(rms(s, 2 * 66150), 0.05 * rms(h, from, to));
}

TEST(Mixer, ClickChannelPlaysTheDrumKit) {
    auto on = [](int channel) {
        return playing(SmfBuilder()
                           .track({SmfBuilder::noteOn(0, channel, 75, 127),
                                   SmfBuilder::noteOff(100, channel, 75)},
                                  960)
                           .bytes());
    };
    auto click = on(6);
    auto drums = on(9);
    auto piano = on(0);
    ASSERT_TRUE(click && drums && piano);
    const std::vector<float> c = renderFrames(*click, 20000);
    // Each song uses a single channel, so any difference between 6 and 9 would have to come from
    // how the channel's instrument is chosen.
    EXPECT_EQ(c, renderFrames(*drums, 20000));
    EXPECT_NE(c, renderFrames(*piano, 20000));
}

TEST(WavWriter, FileHoldsTheSamplesTheDeviceWouldGet) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.wav");
    const QByteArray song = fourPartSong(4);
    auto manual = playing(song);
    ASSERT_TRUE(manual);
    manual->addReverb(-1500, -1000, 2.0f);
    // The reference stops at the song's length, 88200 frames for four beats, so it holds no tail.
    const std::vector<float> expected = renderFrames(*manual, int(manual->lengthFrames()));

    {
        auto file = AudioSystem::create({audio::OutputKind::WavFile, 44100, path});
        ASSERT_TRUE(file.ok()) << file.error().detail.toStdString();
        AudioSystem& system = **file;
        ASSERT_TRUE(system.loadSound(song, testBank()).ok());
        // The reverb must be in place before the pause is lifted, because from then on the system
        // renders without being asked and the first frames could go out dry.
        system.addReverb(-1500, -1000, 2.0f);
        system.setPaused(false);
        for (int i = 0; i < 2000 && !system.isFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(system.isFinished());
    }

    // The block above has ended, destroying the system and so completing the file before it is
    // opened here.
    SF_INFO info{};
    SNDFILE* in = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // What the device gets up to the last event, then the tail the notes ring out in.
    ASSERT_GE(info.frames, int64_t(expected.size() / 2));
    ASSERT_LE(info.frames,
              int64_t(expected.size() / 2) + int64_t(audio::MixEngine::kMaxTailSeconds * 44100));
    std::vector<int16_t> written(size_t(info.frames) * 2);
    sf_readf_short(in, written.data(), info.frames);
    sf_close(in);
    std::vector<int16_t> quantized(expected.size());
    // The expected floats go through the mixer's own conversion, so both sides round alike and can
    // be compared exactly.
    audio::toPcm16(expected.data(), quantized.data(), long(expected.size()));
    // Cuts off the tail, which the reference lacks.
    written.resize(quantized.size());
    EXPECT_EQ(written, quantized);
}

TEST(WavWriter, UnwritablePathIsAnError) {
    // The error has to come from create(), before any song is loaded, so that a caller learns of a
    // bad path without rendering.
    auto file = AudioSystem::create({audio::OutputKind::WavFile, 44100, "/nonexistent/x.wav"});
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().key, "audio.error.file_unwritable");
}
