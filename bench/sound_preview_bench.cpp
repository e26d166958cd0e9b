// The chart keyboard's click and the song search's preview, run by hand:
//   build/default/bench/sound_preview_bench
// A key press only counts a trigger; the audio thread's block and the decode of a
// preview are what the figures are about.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <thread>
#include <vector>

#include "audio/recording_decoder.h"
#include "audio/sample_output.h"
#include "audio/sample_player.h"

namespace {

// What a key press costs the GUI thread.
void BM_KeyClickTrigger(benchmark::State& state) {
    audio::SamplePlayer player(audio::renderKeyClick(48000), 48000);
    std::vector<float> block(2 * 256);
    int n = 0;
    for (auto _ : state) {
        player.trigger();
        if (++n % 64 == 0) {
            state.PauseTiming();
            player.render(block.data(), 256);  // the audio thread takes them now and then
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_KeyClickTrigger);

// One device block of 256 frames with every voice sounding.
void BM_KeyClickRenderBlock(benchmark::State& state) {
    audio::SamplePlayer player(audio::renderKeyClick(48000), 48000);
    std::vector<float> block(2 * 256);
    for (auto _ : state) {
        for (int i = 0; i < audio::SamplePlayer::kVoices; ++i) {
            player.trigger();
        }
        player.render(block.data(), 256);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_KeyClickRenderBlock);

// Opening and starting the click's own stream on the sound device (once per editor, on
// the device thread); where there is no device this measures finding that out.
void BM_KeyClickDeviceOpen(benchmark::State& state) {
    audio::SamplePlayer player(audio::renderKeyClick(48000), 48000);
    for (auto _ : state) {
        audio::DeviceSampleOutput output(player);
        std::optional<foundation::Status> started;
        while (!(started = output.started()))
            std::this_thread::yield();
        state.SetLabel(started->ok() ? "device" : "no device");
    }
}
BENCHMARK(BM_KeyClickDeviceOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Decoding a preview: `seconds` of AAC in .m4a (made once by the ffmpeg program).
void BM_PreviewDecodeM4a(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("take.m4a");
    QProcess::execute(
        "ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("sine=frequency=440:duration=%1").arg(state.range(0)), "-ac", "2",
                   "-c:a", "aac", path});
    if (!QFile::exists(path)) {
        state.SkipWithError("no ffmpeg program");
        return;
    }
    for (auto _ : state) {
        auto decoded = audio::decodeRecording(path, 90);
        benchmark::DoNotOptimize(decoded.ok());
    }
}
BENCHMARK(BM_PreviewDecodeM4a)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
