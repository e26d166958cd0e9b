#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "audio/audio_kit.h"
#include "audio/audio_system.h"
#include "audio/midi_player.h"
#include "engine/performance.h"
#include "tray_fixture.h"
#include "ui/player/glass_slider.h"
#include "ui/player/tray_mixer_page.h"

namespace ui::player {
namespace {

using testing::TrayFixture;

// Two bars of quarter notes on MIDI channels 1 to 4, the engine's harmony, bass,
// click and drums parts (channels 0 to 3 here), 480 ticks a quarter; only the
// `sounding` parts are heard.
QByteArray fourPartFile(const QSet<int>& sounding = {0, 1, 2, 3}) {
    QByteArray events;
    const auto add = [&events](std::initializer_list<int> bytes) {
        for (int b : bytes) {
            events.append(static_cast<char>(b));
        }
    };
    for (int beat = 0; beat < 8; ++beat) {
        for (int channel = 0; channel < 4; ++channel) {
            // A silent part still uses its channel: its note has no velocity.
            add({0x00, 0x90 | channel, channel == 3 ? 42 : 60 - 12 * channel,
                 sounding.contains(channel) ? 90 : 0});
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
    Q_EMIT tray->mixerPage().mixerSlider(1)->valueChangedByUser(0.25f);
    EXPECT_FLOAT_EQ(system->musicChannelVolume(1), 0.25f);
    Q_EMIT tray->mixerPage().mixerSlider(2)->valueChangedByUser(0.5f);
    EXPECT_FLOAT_EQ(system->musicChannelVolume(3), 0.5f) << "the drums are channel 3";
    EXPECT_FLOAT_EQ(system->musicChannelVolume(0), 1.0f);
    midi->stop();
}

// The RMS level in dB of a WAV file's whole mix, as sox measures it; none when sox is
// missing or could not read the file.
std::optional<double> soxRmsDb(const QString& path) {
    QProcess sox;
    sox.start(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")});
    if (!sox.waitForFinished(60000) || sox.exitCode() != 0) {
        return std::nullopt;
    }
    static const QRegularExpression rms(QStringLiteral(R"(RMS\s+amplitude:\s+([0-9.eE+-]+))"));
    const QRegularExpressionMatch match = rms.match(QString::fromUtf8(sox.readAllStandardError()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const double amplitude = match.captured(1).toDouble();
    return amplitude > 0 ? 20 * std::log10(amplitude) : -200.0;
}

// The written mix: the bass part alone, rendered through the WAV file backend after the
// mixer's bass slider was moved and its 0.5 s save had run. Its level follows the
// slider: a half is 6 dB down, a quarter 12 dB, none is silence.
TEST_F(MixerLive, ThePartsLevelInTheWrittenMixFollowsItsSlider) {
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) {
        GTEST_SKIP() << "sox is missing";
    }
    audio::MidiPlayer exporter(audio::MidiPlayer::Environment{
        *kit, world.center, [this](const QString& key) { return world.defaults.objectForKey(key); },
        dir.path()});
    engine::Performance performance;
    performance.midi = fourPartFile({1});  // the bass sounds, the other parts are silent
    tray->setStyle(QStringLiteral("Jazz-Medium Swing"));
    open(TrayPage::Mixer);
    struct Case {
        float slider;
        double dbBelowFull;  // expected, against the slider at 1
    };
    const Case cases[] = {{1.0f, 0}, {0.5f, 6.02}, {0.25f, 12.04}, {0.0f, 200}};
    std::optional<double> full;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // As a drag on the slider does: its value, then the report.
        tray->mixerPage().mixerSlider(1)->setValue(c.slider);
        Q_EMIT tray->mixerPage().mixerSlider(1)->valueChangedByUser(c.slider);
        world.advance(600);  // the coalesced save
        ASSERT_FLOAT_EQ(static_cast<float>(world.defaults.doubleForKey("PLAYER_BASS_VOLUME")),
                        c.slider);
        const QString path = dir.filePath(QStringLiteral("bass-%1.wav").arg(c.slider));
        exporter.setExportAudioFilePath(path);
        ASSERT_TRUE(exporter.play(performance, QStringLiteral("Jazz-Medium Swing")));
        audio::AudioSystem* system = exporter.sound().system();
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->kind(), audio::OutputKind::WavFile);
        EXPECT_FLOAT_EQ(system->musicChannelVolume(1), c.slider);
        QDeadlineTimer deadline(60000);
        while (!system->isFinished() && !deadline.hasExpired()) {
            QThread::msleep(5);
        }
        ASSERT_TRUE(system->isFinished());
        exporter.stop();  // completes the file
        const std::optional<double> level = soxRmsDb(path);
        ASSERT_TRUE(level.has_value()) << path.toStdString();
        RecordProperty(QStringLiteral("bass_at_%1_db").arg(c.slider).toStdString(),
                       QString::number(*level, 'f', 2).toStdString());
        if (!full) {
            full = *level;
            EXPECT_GT(*full, -60.0) << "the bass sounds";
            continue;
        }
        if (c.slider == 0) {
            EXPECT_LT(*level, *full - 60) << "silence";
        } else {
            EXPECT_NEAR(*full - *level, c.dbBelowFull, 1.0) << *level << " dB against " << *full;
        }
    }
}

}  // namespace
}  // namespace ui::player
