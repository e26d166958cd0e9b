// A style's export plays every part on a synthesizer instance of its own, rendered
// ahead of the mixer on worker threads. The file holds exactly what the mixer gives
// when it renders the parts itself, one after the other, whether one worker or
// several render them; and it stays within a small bound of one instance playing
// every channel, as the mixer did before: FluidSynth reuses a finished voice's slot
// for a new note, and the first block of that note depends on which note had the
// slot, so a part's onsets now depend on its own notes only.
#include "audio/audio_system.h"
#include "audio/drum_kits.h"
#include "audio/gm_map.h"
#include "audio/midi_file.h"
#include "audio/midi_sequence.h"
#include "audio/midi_sound.h"
#include "audio/pcm.h"
#include "audio/room_reverb.h"
#include "audio/sequencer.h"
#include "audio/synth.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "model/song.h"
#include "styles/style_catalog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sched.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 44100;  // the export's
constexpr const char* kBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kStyles[] = {"Jazz-Medium Up Swing", "Jazz-Bossa Nova", "Jazz-Gypsy Jazz",
                                   "Jazz-Ballad Swing", "Pop-Funk"};
// Measured on exports of a 32-bar song in six styles: the difference lies 58 to
// 74 dB under the mix.
constexpr double kMostDifferenceDb = -50.0;

const styles::StyleRecord* recordNamed(const QString& name) {
    for (const styles::StyleRecord& record : styles::styleRecords())
        if (!record.layerOnly && record.displayName() == name)
            return &record;
    return nullptr;
}

// Two choruses of a turnaround chart in the style, with its drum kit, as an export
// plays it.
QByteArray styleSong(const QString& style) {
    const styles::StyleRecord* record = recordNamed(style);
    if (!record)
        return {};
    engine::MemorySettingsStore settings;
    engine::MidiGenerator generator(styles::builtinStyles(), settings);
    model::Song song;
    song.title = QStringLiteral("Parts");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = QStringLiteral("[T44C^7 A-7 |D-7 G7 |E-7 A7 |D-7 G7 |C6 Z");
    generator.setSong(song);
    generator.setStyle(record->displayName());
    generator.setTempo(record->defaultTempo);
    generator.setChoruses(2);
    generator.setRandomSeed(7);
    const std::optional<QByteArray> file = generator.generateMidiData();
    return file ? audio::withDrumKit(*file, audio::drumKitFor(style)) : QByteArray();
}

void addExportRoom(audio::AudioSystem& system) {
    system.addReverb(audio::MixerSettings::kDefaultFxMb, audio::MidiSound::kRoomLfMb,
                     audio::MidiSound::kDecaySeconds);
}

std::vector<float> renderInTurn(const QByteArray& song) {
    auto created = audio::AudioSystem::create({audio::OutputKind::Manual, kRate, {}});
    if (!created.ok() || !(*created)->loadSound(song, QString::fromLatin1(kBank)).ok())
        return {};
    audio::AudioSystem& system = **created;
    addExportRoom(system);
    system.setPaused(false);
    std::vector<float> out(size_t(system.lengthFrames()) * 2);
    for (size_t done = 0; done < out.size() / 2;) {
        const int n = int(std::min<size_t>(512, out.size() / 2 - done));
        system.render(out.data() + 2 * done, n);
        done += size_t(n);
    }
    return out;
}

// Both cases of a style compare with this render; run in one process (as ctest runs
// them) they share it.
const std::vector<float>& renderedInTurn(const QByteArray& song) {
    static std::map<QByteArray, std::vector<float>> renders;
    auto found = renders.find(song);
    if (found == renders.end())
        found = renders.emplace(song, renderInTurn(song)).first;
    return found->second;
}

// The export's file, its writer started on `processors` processors (0: all), which
// sets how many workers render the parts.
std::vector<int16_t> exported(const QByteArray& song, int processors) {
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    if (processors > 0) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        sched_setaffinity(0, sizeof few, &few);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.wav"));
    {
        auto created = audio::AudioSystem::create({audio::OutputKind::WavFile, kRate, path});
        sched_setaffinity(0, sizeof all, &all);
        if (!created.ok() || !(*created)->loadSound(song, QString::fromLatin1(kBank)).ok())
            return {};
        addExportRoom(**created);
        (*created)->setPaused(false);
        for (int i = 0; i < 12000 && !(*created)->isFinished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SF_INFO info{};
    SNDFILE* in = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!in)
        return {};
    std::vector<int16_t> samples(size_t(info.frames) * 2);
    sf_readf_short(in, samples.data(), info.frames);
    sf_close(in);
    return samples;
}

// The mixer as it was: one instance, every channel in a stereo group of its own,
// summed in channel order, then the room.
std::vector<float> oneInstance(const QByteArray& song) {
    auto file = audio::MidiFile::parse(song);
    auto synth = audio::Synth::create(QString::fromLatin1(kBank), kRate, audio::Synth::kChannels);
    if (!file || !synth)
        return {};
    audio::Sequencer sequencer(audio::MidiSequence::fromFile(*file, kRate));
    audio::RoomReverb room(kRate);
    room.setRoom(audio::MixerSettings::kDefaultFxMb);
    room.setRoomLf(audio::MidiSound::kRoomLfMb);
    room.setDecayTime(audio::MidiSound::kDecaySeconds);
    const auto& used = sequencer.sequence().usedChannels;
    const int64_t length = sequencer.sequence().lengthFrames;
    constexpr int kQuantum = audio::Sequencer::kQuantumFrames;
    std::vector<float> groups(size_t(2 * audio::Synth::kChannels * kQuantum));
    std::vector<float*> buffers;
    for (int i = 0; i < 2 * audio::Synth::kChannels; ++i)
        buffers.push_back(groups.data() + i * kQuantum);
    std::vector<float> out(size_t(length) * 2, 0.0f);
    for (int64_t at = 0; at < length; at += kQuantum) {
        const int n = int(std::min<int64_t>(kQuantum, length - at));
        sequencer.dispatchUntil(at + kQuantum, **synth);
        (*synth)->render(n, buffers.data());
        float* frames = out.data() + 2 * at;
        for (int channel : used)
            for (int f = 0; f < n; ++f) {
                frames[2 * f] += buffers[size_t(2 * channel)][size_t(f)];
                frames[2 * f + 1] += buffers[size_t(2 * channel + 1)][size_t(f)];
            }
        room.process(frames, n);
    }
    return out;
}

class ExportRender : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QString::fromLatin1(kBank)))
            GTEST_SKIP() << "no GM bank at " << kBank;
        song = styleSong(QString::fromLatin1(GetParam()));
        ASSERT_FALSE(song.isEmpty());
    }
    QByteArray song;
};

TEST_P(ExportRender, FileHoldsThePartsAsTheMixerRendersThemInTurn) {
    const std::vector<float>& inTurn = renderedInTurn(song);
    ASSERT_FALSE(inTurn.empty());
    std::vector<int16_t> expected(inTurn.size());
    audio::toPcm16(inTurn.data(), expected.data(), long(inTurn.size()));
    for (int processors : {0, 2}) {
        SCOPED_TRACE(processors ? "two processors: one worker" : "every processor");
        const std::vector<int16_t> file = exported(song, processors);
        // Up to the last event; the file then lets the sound ring out.
        ASSERT_GE(file.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin()));
    }
}

TEST_P(ExportRender, StaysWithinABoundOfOneInstancePlayingEveryChannel) {
    const std::vector<float>& parts = renderedInTurn(song);
    const std::vector<float> one = oneInstance(song);
    ASSERT_EQ(parts.size(), one.size());
    double signal = 0, level = 0, difference = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        signal += double(one[i]) * one[i];
        level += double(parts[i]) * parts[i];
        const double d = double(parts[i]) - one[i];
        difference += d * d;
    }
    ASSERT_GT(signal, 0);
    const double db = difference > 0 ? 10 * std::log10(difference / signal) : -300;
    EXPECT_LT(db, kMostDifferenceDb);
    EXPECT_NEAR(10 * std::log10(level / signal), 0.0, 0.05);  // the loudness stays
}

// The file does not stop at the last note-off, which cut the last chord off mid-sound
// (16 of 47 styles ended above -60 dB): it renders on until the mix has died away, its
// last 50 ms under -60 dBFS, and no more than four seconds past the last event.
TEST_P(ExportRender, LetsTheLastChordRingOut) {
    const size_t musicEnd = renderedInTurn(song).size();
    ASSERT_GT(musicEnd, 0u);
    const std::vector<int16_t> file = exported(song, 0);
    ASSERT_GT(file.size(), musicEnd) << "the file ends at the last event";
    EXPECT_LE(file.size(), musicEnd + size_t(2 * 4 * kRate)) << "the tail is bounded";
    const size_t last50ms = size_t(2 * 0.05 * kRate);
    int peak = 0;
    for (size_t i = file.size() - last50ms; i < file.size(); ++i)
        peak = std::max(peak, std::abs(int(file[i])));
    EXPECT_LT(20 * std::log10(std::max(peak, 1) / 32768.0), -60.0) << "peak " << peak;
}

INSTANTIATE_TEST_SUITE_P(Styles, ExportRender, testing::ValuesIn(kStyles),
                         [](const testing::TestParamInfo<const char*>& info) {
                             QString name = QString::fromLatin1(info.param);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                             return name.toStdString();
                         });

}  // namespace
