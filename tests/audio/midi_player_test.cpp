/*
 * Drives the player as its caller would: play() writes the song and starts a sound, playPause()
 * toggles it, polling brings an export to its end, and posted notifications reach the live mixer.
 * Playback starts paused, while an export runs at once and reports itself neither playing nor
 * paused. The tests share a fixture with a headless kit and a temporary folder.
 */
#include "audio/midi_player.h"
#include "audio/mix_engine.h"
#include "audio/room_reverb.h"

#include "foundation/notification_center.h"

#include "audio_test_support.h"
#include "smf_builder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace audio_test;
using audio::MidiPlayer;

namespace {

engine::Performance twoBars() {
    engine::Performance performance;
    performance.midi = twoBarsFile();
    return performance;
}

// The player comes last because it is built from the members above it and its lookup reads this
// object's settings; it is also destroyed first, before anything it refers to.
struct MidiPlayerFixture : ::testing::Test {
    QTemporaryDir dir;
    audio::AudioKit kit{headlessKit()};
    foundation::NotificationCenter center;
    QVariantMap settings;
    MidiPlayer player{
        {kit, center, [this](const QString& key) { return settings.value(key); }, dir.path()}};
};

}  // namespace

TEST_F(MidiPlayerFixture, WritesTheFileAndHoldsTheSoundPausedUntilPlayPause) {
    ASSERT_TRUE(player.play(twoBars(), "Jazz-Medium Swing"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("song.mid")));
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    player.playPause();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(kit.isPlaying());
    player.playPause();
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(kit.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPaused());
    EXPECT_FALSE(player.sound().exists());
}

TEST_F(MidiPlayerFixture, ExportRendersAndEndsOnThePoll) {
    const QString path = dir.filePath("export.wav");
    player.setExportAudioFilePath(path);
    player.setLengthOfTrack(1);
    player.setPositionOfTrack(0);
    ASSERT_TRUE(player.play(twoBars(), "Jazz-Medium Swing"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.isPaused());
    // The loop stands in for the caller's timer; its count keeps a stalled render from hanging the
    // test.
    for (int i = 0; i < 3000 && player.positionOfTrack() < player.lengthOfTrack(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        player.updatePlaybackPosition();
    }
    // The six seconds and the most the sound may ring out after them.
    const int tailMs = int(audio::MixEngine::kMaxTailSeconds * 1000);
    EXPECT_EQ(player.lengthOfTrack(), 6000 + tailMs);
    EXPECT_EQ(player.positionOfTrack(), player.lengthOfTrack());
    player.stop();
    // Two 16-bit samples make 4 bytes a frame, so six seconds are 1058400 bytes after the 44-byte
    // header.
    EXPECT_GE(QFileInfo(path).size(), 44 + 6 * 44100 * 4);
    EXPECT_LE(QFileInfo(path).size(), 44 + (6 + tailMs / 1000) * 44100 * 4);
    player.updatePlaybackPosition();  // the sound is gone: still at its end
    EXPECT_EQ(player.positionOfTrack(), player.lengthOfTrack());
}

TEST_F(MidiPlayerFixture, MixerNotificationsReachTheSound) {
    ASSERT_TRUE(player.play(twoBars(), "Jazz-Medium Swing"));
    center.post("PLAYER_VOLUME_CHANGE_NOTIFICATION", nullptr,
                {{"vol", QVariantMap{{"tag", 1}, {"value", 0.3}}}});
    center.post("PLAYER_FX_CHANGE_NOTIFICATION", nullptr, {{"fx", -3000.0}});
    audio::AudioSystem& system = *player.sound().system();
    EXPECT_FLOAT_EQ(system.musicChannelVolume(1), 0.3f);
    // An fx of -3000 lies under the -2999 limit, so the room is switched off instead of set to
    // -3000.
    EXPECT_EQ(system.reverb()->room(), -10000.0f);
}
