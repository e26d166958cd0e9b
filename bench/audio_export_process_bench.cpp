// Whole process against whole process, paired and interleaved: `zorvi export` of a
// library song as WAV and as AAC, against FluidSynth's own file renderer on the same
// MIDI file and bank (`fluidsynth -ni -F OUT.wav -r 44100 BANK SONG.mid`), followed
// by ffmpeg for AAC at the export's bit rate. Each iteration runs both, in turns of
// order, so a change in the machine's load falls on both; the counters are medians
// of the runs (milliseconds) and of the pairs' ratios, with the children's CPU time
// and the load average at the start. Run by hand; `taskset -c 0,1` gives a
// two-processor machine (the children inherit it).
//
// The AAC pair runs twice: the song in its own style, and in a style whose side-sticks
// the coder once turned into bursts, so that its file was encoded again lower (the
// converter's check costs then a second encoding and decoding).
//
// With ZORVI_BEFORE set to another build's `zorvi`, BM_WavExportAgainstBuild and
// BM_AacExportAgainstBuild pair the two builds' exports of the same seeded song.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr const char* kSong = "Rhythm Changes in Bb";  // a built-in song: 32 bars, swing
constexpr const char* kChoruses = "3";
constexpr const char* kSeed = "7";
constexpr const char* kAacBitRate = "192k";  // the export's own

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// One side of a pair: its commands run in turn, timed together.
struct Side {
    const char* name;
    std::function<bool()> commands;
    std::vector<double> ms, cpuMs;

    bool measure() {
        const double cpu = childCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!commands())
            return false;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpuMs.push_back((childCpuSeconds() - cpu) * 1e3);
        return true;
    }
};

void runPairs(benchmark::State& state, Side& ours, Side& peer) {
    const double load = loadAverage();
    std::vector<double> ratios;
    bool oursFirst = true;
    for (auto _ : state) {
        Side& first = oursFirst ? ours : peer;
        Side& second = oursFirst ? peer : ours;
        if (!first.measure() || !second.measure()) {
            state.SkipWithError("a command failed");
            return;
        }
        ratios.push_back(peer.ms.back() / ours.ms.back());
        oursFirst = !oursFirst;
    }
    for (const Side* side : {&ours, &peer}) {
        state.counters[std::string(side->name) + "_ms"] = median(side->ms);
        state.counters[std::string(side->name) + "_cpu_ms"] = median(side->cpuMs);
    }
    state.counters["peer_over_ours"] = median(ratios);
    state.counters["load_at_start"] = load;
}

struct Fixture {
    QTemporaryDir home;
    QString zorvi = QStringLiteral(ZORVI_EXECUTABLE);
    QString midi = home.filePath(QStringLiteral("song.mid"));
    QString style;  // empty: the song's own
    QString seed = QString::fromLatin1(kSeed);

    QStringList exportArguments(const char* format, const QString& output) const {
        QStringList arguments{QStringLiteral("--home"),     home.path(),
                              QStringLiteral("export"),     QStringLiteral("--format"),
                              QString::fromLatin1(format),  QString::fromLatin1(kSong),
                              QStringLiteral("--choruses"), QString::fromLatin1(kChoruses),
                              QStringLiteral("--seed"),     seed,
                              QStringLiteral("-o"),         output};
        if (!style.isEmpty())
            arguments << QStringLiteral("--style") << style;
        return arguments;
    }
    // The MIDI file the seeded exports play, for the peer.
    bool ready() const { return run(zorvi, exportArguments("midi", midi)); }
    bool fluidsynth(const QString& wav) const {
        return run(
            QStringLiteral("fluidsynth"),
            {QStringLiteral("-ni"), QStringLiteral("-q"), QStringLiteral("-r"),
             QStringLiteral("44100"), QStringLiteral("-F"), wav, QString::fromLatin1(kBank), midi});
    }
};

bool peersInstalled(benchmark::State& state, bool aac) {
    for (const char* tool : {"fluidsynth", "ffmpeg"}) {
        if ((aac || QLatin1String(tool) == QLatin1String("fluidsynth")) &&
            QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            state.SkipWithError((std::string(tool) + " is not installed").c_str());
            return false;
        }
    }
    return true;
}

void BM_WavExportAgainstFluidSynth(benchmark::State& state) {
    Fixture f;
    if (!peersInstalled(state, false) || !f.ready()) {
        state.SkipWithError("could not set up");
        return;
    }
    const QString ours = f.home.filePath(QStringLiteral("zorvi.wav"));
    const QString theirs = f.home.filePath(QStringLiteral("fluidsynth.wav"));
    Side zorvi{"zorvi", [&] { return run(f.zorvi, f.exportArguments("wav", ours)); }, {}, {}};
    Side peer{"fluidsynth", [&] { return f.fluidsynth(theirs); }, {}, {}};
    runPairs(state, zorvi, peer);
}

void BM_AacExportAgainstFluidSynthAndFfmpeg(benchmark::State& state, const char* style,
                                            const char* seed) {
    Fixture f;
    f.style = QString::fromUtf8(style);
    f.seed = QString::fromLatin1(seed);
    if (!peersInstalled(state, true) || !f.ready()) {
        state.SkipWithError("could not set up");
        return;
    }
    const QString ours = f.home.filePath(QStringLiteral("zorvi.m4a"));
    const QString wav = f.home.filePath(QStringLiteral("fluidsynth.wav"));
    const QString theirs = f.home.filePath(QStringLiteral("fluidsynth.m4a"));
    Side zorvi{"zorvi", [&] { return run(f.zorvi, f.exportArguments("m4a", ours)); }, {}, {}};
    Side peer{
        "fluidsynth_ffmpeg",
        [&] {
            return f.fluidsynth(wav) &&
                   run(QStringLiteral("ffmpeg"),
                       {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                        QStringLiteral("-i"), wav, QStringLiteral("-c:a"), QStringLiteral("aac"),
                        QStringLiteral("-b:a"), QString::fromLatin1(kAacBitRate), theirs});
        },
        {},
        {}};
    runPairs(state, zorvi, peer);
}

// The two builds' exports of the same seeded song, WAV or AAC (the format's extension
// as the argument's text).
void exportAgainstBuild(benchmark::State& state, const char* format) {
    const QString before = qEnvironmentVariable("ZORVI_BEFORE");
    if (before.isEmpty()) {
        state.SkipWithError("ZORVI_BEFORE names no other build's zorvi");
        return;
    }
    Fixture f;
    const QString extension = QString::fromLatin1(format);
    const QString ours = f.home.filePath(QStringLiteral("after.") + extension);
    const QString theirs = f.home.filePath(QStringLiteral("before.") + extension);
    Side after{"after", [&] { return run(f.zorvi, f.exportArguments(format, ours)); }, {}, {}};
    Side earlier{"before", [&] { return run(before, f.exportArguments(format, theirs)); }, {}, {}};
    runPairs(state, after, earlier);
}

void BM_WavExportAgainstBuild(benchmark::State& state) {
    exportAgainstBuild(state, "wav");
}

void BM_AacExportAgainstBuild(benchmark::State& state) {
    exportAgainstBuild(state, "m4a");
}

}  // namespace

BENCHMARK(BM_WavExportAgainstFluidSynth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_AacExportAgainstFluidSynthAndFfmpeg, own_style, "", kSeed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);
// With the coder's low-rate tools on, this file was encoded again and came out 3 LU
// under its WAV.
BENCHMARK_CAPTURE(BM_AacExportAgainstFluidSynthAndFfmpeg, side_sticks,
                  "Latin-Brazil: Bossa Acoustic", "4")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);
BENCHMARK(BM_WavExportAgainstBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AacExportAgainstBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
