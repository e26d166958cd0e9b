// WAV export of a 3-chorus, 32-bar song (swing at 160 bpm: piano, bass, drums and a
// one-bar count-in on the generator's channels) through the FluidR3 bank, against
// FluidSynth's own command-line renderer on the same file and bank. Whole process
// each: loading the bank, rendering, writing the file.
#include "audio/audio_system.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The same bank goes to both renderers, so loading it costs each side the same file.
constexpr const char* kBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
// At 160 bpm a bar of four beats lasts 1.5 s, so the 97 bars come to 145.5 s. Bar 0 holds only the
// count-in and the band plays bars 1 to 96.
constexpr int kBars = 1 + 3 * 32;  // count-in and three choruses

// The tick counts from the start of the song, and the bytes are one whole message with its status
// byte. trackChunk turns the ticks into the distances a MIDI file stores.
struct Event {
    int tick;
    std::vector<uint8_t> bytes;
};

QByteArray trackChunk(std::vector<Event> events) {
    // note() adds a release right after its attack, so the list is out of time order, and an
    // unsorted list would give negative distances below. The stable sort keeps events of the same
    // tick in the order they were added.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    QByteArray body;
    int last = 0;
    // Splits a number into groups of seven bits, lowest first, and writes them highest first with
    // the top bit set on all but the last byte. 480 gives 0x60 and 0x03, written as 83 60. The
    // four bytes hold up to 28 bits, and zero still writes one byte.
    auto varLength = [&](uint32_t v) {
        uint8_t b[4];
        int n = 0;
        do {
            b[n++] = v & 0x7F;
            v >>= 7;
        } while (v);
        while (n--)
            body.append(char(b[n] | (n ? 0x80 : 0)));
    };
    for (const Event& e : events) {
        varLength(uint32_t(e.tick - last));
        last = e.tick;
        for (uint8_t b : e.bytes)
            body.append(char(b));
    }
    // The end-of-track event at distance zero. The length is given because the text begins with a
    // zero byte.
    body.append("\x00\xFF\x2F\x00", 4);
    QByteArray chunk("MTrk");
    // The chunk's length, highest byte first, counts the body without these eight bytes of header.
    for (int i = 3; i >= 0; --i)
        chunk.append(char((body.size() >> (8 * i)) & 0xFF));
    return chunk + body;
}

void note(std::vector<Event>& e, int channel, int tick, int length, int key, int velocity) {
    e.push_back({tick, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)}});
    e.push_back({tick + length, {uint8_t(0x80 | channel), uint8_t(key), 0}});
}

QByteArray benchSong() {
    const int bar = 1920;
    // The three data bytes are microseconds per quarter note: 0x05B8D8 is 375000, or 60000000 /
    // 160.
    std::vector<Event> conductor = {{0, {0xFF, 0x51, 0x03, 0x05, 0xB8, 0xD8}}};  // 160 bpm
    std::vector<Event> piano = {{0, {0xC0, 0}}}, bass = {{0, {0xC1, 32}}}, drums, click;
    const int roots[4] = {50, 55, 48, 45};  // ii V I vi
    for (int b = 1; b < kBars; ++b) {
        const int t = b * bar, root = roots[b % 4];
        // Swung off-beats fall two thirds into a beat: 800 is 480 + 320, and 1280 is 960 + 320.
        for (int hit : {0, 800, 1280})
            for (int k : {root + 12, root + 15, root + 19, root + 22})
                note(piano, 0, t + hit, 300, k, 70);
        for (int beat = 0; beat < 4; ++beat) {
            // The steps over the low root are 0, 7, 2 and 9 semitones, so a root of 55 gives keys
            // 43, 50, 45 and 52.
            note(bass, 1, t + beat * 480, 440, root - 12 + (beat * 7) % 12, 100);
            note(drums, 9, t + beat * 480, 300, 60, 75);  // the ride figure
            if (beat % 2)
                note(drums, 9, t + beat * 480, 200, 44, 60);
            note(drums, 9, t + beat * 480, 200, 35, 30);
        }
        note(drums, 9, t + 800, 160, 60, 45);
        note(drums, 9, t + 1760, 160, 60, 45);
    }
    for (int beat = 0; beat < 4; ++beat)
        note(click, 6, beat * 480, 200, beat ? 37 : 56, 127);
    // Format 1, five tracks, 0x01E0 = 480 ticks to the quarter. The track count must match the
    // list in the loop below.
    QByteArray file("MThd\x00\x00\x00\x06\x00\x01\x00\x05\x01\xE0", 14);
    for (auto* t : {&conductor, &piano, &bass, &drums, &click})
        file += trackChunk(*t);
    return file;
}

void BM_ZorviWavExport(benchmark::State& state) {
    const QByteArray song = benchSong();
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new system for each run, so that loading the bank is timed every time, as it is for
        // the other renderer's process.
        auto system = audio::AudioSystem::create(
            {audio::OutputKind::WavFile, 44100, dir.filePath("zorvi.wav")});
        if (!system || !(*system)->loadSound(song, kBank).ok()) {
            state.SkipWithError("could not set up the export");
            return;
        }
        (*system)->addReverb(-1000, -1000, 2.0f);
        (*system)->setPaused(false);
        while (!(*system)->isFinished())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.counters["song_s"] = double((*system)->lengthMs()) / 1000.0;
    }
}

void BM_FluidSynthCli(benchmark::State& state) {
    QTemporaryDir dir;
    QFile mid(dir.filePath("song.mid"));
    if (!mid.open(QIODevice::WriteOnly) || mid.write(benchSong()) < 0)
        return;
    // Closing flushes the song to disk before another process reads it.
    mid.close();
    for (auto _ : state) {
        QProcess fluidsynth;
        fluidsynth.start("fluidsynth", {"-ni", "-q", "-r", "44100", "-F", dir.filePath("fs.wav"),
                                        kBank, mid.fileName()});
        if (!fluidsynth.waitForFinished(600000) || fluidsynth.exitCode() != 0) {
            state.SkipWithError("fluidsynth did not run");
            return;
        }
    }
}

}  // namespace

// Real time, since the CPU time of the benchmark's own thread would miss work done elsewhere.
BENCHMARK(BM_ZorviWavExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FluidSynthCli)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
