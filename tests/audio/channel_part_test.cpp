#include "audio/channel_part.h"
#include "audio/synth.h"

#include "audio_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using audio::ChannelPart;
using audio::MidiSequence;
using audio::PartKeys;
using audio::Synth;
using audio::TimedEvent;

namespace {

constexpr double kRate = 44100;
constexpr int kQuantum = audio::Sequencer::kQuantumFrames;

struct BusyPart {
    const char* name;
    int channel;
    int firstKey;
    int keys;      // notes cycle through this many keys from firstKey
    double every;  // seconds between strikes
    double held;   // seconds each note is held (longer than `every`: they overlap)
    int notes;
};

// One busy channel, its state set before the first note (volume, pan, bend): a
// piece after a cut that missed it would play louder, centred, unbent.
MidiSequence busySound(const BusyPart& p) {
    MidiSequence sound;
    sound.sampleRate = kRate;
    sound.usedChannels = {p.channel};
    const auto status = [&](int kind) { return uint8_t(kind | p.channel); };
    std::vector<TimedEvent> events = {
        {0, status(0xB0), 7, 60}, {0, status(0xB0), 10, 20}, {0, status(0xE0), 0, 80}};
    for (int i = 0; i < p.notes; ++i) {
        const auto on = int64_t(std::lround(i * p.every * kRate));
        const auto off = on + int64_t(std::lround(p.held * kRate));
        const auto key = uint8_t(p.firstKey + i % p.keys);
        events.push_back({on, status(0x90), key, uint8_t(70 + i % 40)});
        events.push_back({off, status(0x80), key, 0});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });
    sound.lengthFrames = events.back().frame + int64_t(3 * kRate);
    sound.lengthFrames -= sound.lengthFrames % kQuantum;
    sound.events = std::move(events);
    return sound;
}

// The parts' sum, left and right interleaved, each on an instance of its own.
std::vector<float> renderParts(const MidiSequence& sound, const std::vector<PartKeys>& layout) {
    std::vector<float> out(size_t(sound.lengthFrames) * 2, 0.0f);
    std::vector<float> left(kQuantum), right(kQuantum);
    for (const PartKeys& keys : layout) {
        auto synth = Synth::create(audio_test::testBank(), kRate);
        if (!synth)
            return {};
        ChannelPart part(keys, sound, **synth);
        for (int64_t at = 0; at < sound.lengthFrames; at += kQuantum) {
            part.render(at, kQuantum, left.data(), right.data());
            for (int f = 0; f < kQuantum; ++f) {
                out[size_t(2 * (at + f))] += left[size_t(f)];
                out[size_t(2 * (at + f) + 1)] += right[size_t(f)];
            }
        }
    }
    return out;
}

}  // namespace

// A busy part cut in pieces of its timeline plays the notes the whole part plays:
// every 0.1 s block holds the same energy within 1 dB, and the samples differ only
// by the tails older than the lead-in (this bank's ride rings for seconds).
TEST(ChannelPart, PartCutInTimeRendersTheSameNotes) {
    const BusyPart cases[] = {
        {"ride", 9, 51, 1, 0.2, 0.05, 300},
        {"held piano chords", 0, 60, 4, 0.2, 0.7, 300},
    };
    for (const BusyPart& c : cases) {
        SCOPED_TRACE(c.name);
        const MidiSequence sound = busySound(c);
        const std::vector<PartKeys> whole = ChannelPart::layout(sound);
        const std::vector<PartKeys> cut = ChannelPart::layout(sound, 4);
        ASSERT_GT(cut.size(), whole.size());
        for (const PartKeys& keys : cut)
            EXPECT_EQ(keys.fromFrame % 64, 0);

        const std::vector<float> expected = renderParts(sound, whole);
        const std::vector<float> actual = renderParts(sound, cut);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(actual.size(), expected.size());
        const size_t block = size_t(kRate / 10) * 2;
        int sounding = 0;
        double signalSum = 0, errorSum = 0;
        for (size_t from = 0; from + block <= expected.size(); from += block) {
            double signal = 0, error = 0;
            for (size_t i = from; i < from + block; ++i) {
                signal += double(expected[i]) * expected[i];
                const double d = double(actual[i]) - expected[i];
                error += d * d;
            }
            if (signal < 1e-6)
                continue;
            ++sounding;
            double got = 0;
            for (size_t i = from; i < from + block; ++i)
                got += double(actual[i]) * actual[i];
            EXPECT_NEAR(10 * std::log10(got / signal), 0.0, 1.0)
                << "block at " << double(from / 2) / kRate << " s";
            signalSum += signal;
            errorSum += error;
        }
        EXPECT_GT(sounding, 100);
        // Samples, not only energy: a note started a few frames off would pass the
        // blocks but not this.
        EXPECT_LT(errorSum, signalSum * 0.01);
    }
}

TEST(ChannelPart, OnlyBusyPartsOfARenderWithWorkersAreCut) {
    const MidiSequence sparse = busySound({"sparse", 0, 60, 2, 0.5, 0.1, 100});
    EXPECT_EQ(ChannelPart::layout(sparse, 4), ChannelPart::layout(sparse));
    const MidiSequence busy = busySound({"busy", 9, 51, 1, 0.2, 0.05, 300});
    EXPECT_EQ(ChannelPart::layout(busy, 0), ChannelPart::layout(busy));
    EXPECT_EQ(ChannelPart::layout(busy, 1), ChannelPart::layout(busy));
    EXPECT_GT(ChannelPart::layout(busy, 4).size(), ChannelPart::layout(busy).size());
}
