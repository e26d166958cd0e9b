#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "audio/audio_kit.h"
#include "audio/audio_system.h"
#include "audio/midi_player.h"
#include "engine/performance.h"
#include "tray_fixture.h"
#include "ui/player/glass_slider.h"

namespace ui::player {
namespace {

using testing::TrayFixture;

// Two bars of quarter notes on MIDI channels 1 to 4, the engine's harmony, bass,
// click and drums parts (channels 0 to 3 here), 480 ticks a quarter.
QByteArray fourPartFile() {
    QByteArray events;
    const auto add = [&events](std::initializer_list<int> bytes) {
        for (int b : bytes) {
            events.append(static_cast<char>(b));
        }
    };
    for (int beat = 0; beat < 8; ++beat) {
        for (int channel = 0; channel < 4; ++channel) {
            add({0x00, 0x90 | channel, channel == 3 ? 42 : 60 - 12 * channel, 90});
        }
        add({0x83, 0x60, 0x80, 60, 0});  // a quarter later the first note ends
        for (int channel = 1; channel < 4; ++channel) {
            add({0x00, 0x80 | channel, channel == 3 ? 42 : 60 - 12 * channel, 0});
        }
    }
    add({0x00, 0xFF, 0x2F, 0x00});
    QByteArray file("MThd");
    file.append(QByteArray::fromHex("000000060000000101e0"));  // format 0, one track, 480
    file.append("MTrk");
    const auto size = static_cast<quint32>(events.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        file.append(static_cast<char>((size >> shift) & 0xFF));
    }
    file.append(events);
    return file;
}

struct MixerLive : TrayFixture {
    QTemporaryDir dir;
    std::unique_ptr<audio::AudioKit> kit;
    std::unique_ptr<audio::MidiPlayer> midi;

    MixerLive() {
        audio::AudioKitOptions options;
        options.useDevice = false;
        options.setting = [](const QString&) {
            return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        };
        kit = std::make_unique<audio::AudioKit>(options);
        midi = std::make_unique<audio::MidiPlayer>(audio::MidiPlayer::Environment{
            *kit, world.center, [](const QString&) { return QVariant(); }, dir.path()});
    }
};

TEST_F(MixerLive, TheMixersSlidersReachTheChannelGainsOfAPlayingSong) {
    engine::Performance performance;
    performance.midi = fourPartFile();
    ASSERT_TRUE(midi->play(performance, QStringLiteral("Jazz-Medium Swing")));
    audio::AudioSystem* system = midi->sound().system();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->musicChannelCount(), 4);
    midi->playPause();
    ASSERT_TRUE(midi->isPlaying());
    tray->setStyle(QStringLiteral("Jazz-Medium Swing"));
    open(TrayPage::Mixer);
    Q_EMIT tray->mixerSlider(1)->valueChangedByUser(0.25f);
    EXPECT_FLOAT_EQ(system->musicChannelVolume(1), 0.25f);
    Q_EMIT tray->mixerSlider(2)->valueChangedByUser(0.5f);
    EXPECT_FLOAT_EQ(system->musicChannelVolume(3), 0.5f) << "the drums are channel 3";
    EXPECT_FLOAT_EQ(system->musicChannelVolume(0), 1.0f);
    midi->stop();
}

}  // namespace
}  // namespace ui::player
