// The AAC export's true peak over every style: `zorvi export --format m4a` of three
// built-in songs in each of the 47 styles with seeds 1 to 5 (705 exports), each file
// measured as decoded by ffmpeg's loudness meter (`ebur128=peak=true`). The counters are
// the worst peak (dBTP), the exports over -1 dBTP and over 0 dBTP; the table (style,
// song, seed, peak, one a line, tab-separated) goes to ZORVI_SWEEP_TABLE when set, and
// each style's worst to the standard error. Run by hand; it takes a while.
//
// ZORVI_BEFORE: another build's `zorvi` to sweep in place of this one's.
// ZORVI_SWEEP_JOBS: exports side by side (default: half the processors).
// ZORVI_SWEEP_STYLE: only the styles whose name holds this text.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QStringList kSongs{"Sign and Coda", "Rhythm Changes in Bb", "Jazz Blues in F"};
constexpr int kSeeds = 5;
constexpr double kCeiling = -1.0;
constexpr double kUnmeasured = 99;

QString zorvi() {
    const QByteArray before = qgetenv("ZORVI_BEFORE");
    return before.isEmpty() ? QStringLiteral(ZORVI_EXECUTABLE) : QString::fromLocal8Bit(before);
}

// The output of a run that succeeded (its error stream when `errors`), none otherwise.
std::optional<QString> run(const QString& program, const QStringList& arguments,
                           const QString& home, bool errors = false) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZORVI_HOME", home);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(errors ? process.readAllStandardError()
                                    : process.readAllStandardOutput());
}

// The summary's true peak of ffmpeg's loudness meter, in dBTP.
double truePeak(const QString& path, const QString& home) {
    const QString log =
        run("ffmpeg", {"-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"}, home,
            true)
            .value_or(QString());
    const qsizetype summary = log.lastIndexOf("True peak:");
    const qsizetype peak = log.indexOf("Peak:", summary);
    if (summary < 0 || peak < 0)
        return kUnmeasured;
    return log.mid(peak + 5).trimmed().section(' ', 0, 0).toDouble();
}

struct Export {
    QString style;
    QString song;
    int seed = 0;
    double peak = kUnmeasured;
};

void BM_AacTruePeakOverEveryStyle(benchmark::State& state) {
    QTemporaryDir home;
    const QString program = zorvi();
    const QString only = QString::fromLocal8Bit(qgetenv("ZORVI_SWEEP_STYLE"));
    std::vector<Export> exports;
    for (const QString& line :
         run(program, {"styles"}, home.path()).value_or(QString()).split('\n')) {
        const QString style = line.section('\t', 0, 0);
        if (style.isEmpty() || !style.contains(only))
            continue;
        for (const QString& song : kSongs)
            for (int seed = 1; seed <= kSeeds; ++seed)
                exports.push_back({style, song, seed});
    }
    if (exports.empty()) {
        state.SkipWithError("no style to export");
        return;
    }
    const int jobs = qEnvironmentVariableIsSet("ZORVI_SWEEP_JOBS")
                         ? std::max(1, qEnvironmentVariableIntValue("ZORVI_SWEEP_JOBS"))
                         : std::max(1, int(std::thread::hardware_concurrency()) / 2);
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        std::vector<std::jthread> workers;
        for (int j = 0; j < jobs; ++j)
            workers.emplace_back([&, j] {
                for (size_t i = next++; i < exports.size(); i = next++) {
                    Export& e = exports[i];
                    const QString file = home.filePath(QStringLiteral("export-%1.m4a").arg(j));
                    QFile::remove(file);
                    const QStringList arguments{
                        "export",  "--format", "m4a",    e.song,
                        "--style", e.style,    "--seed", QString::number(e.seed),
                        "-o",      file};
                    // Each job its own library, so no two exports share a lock.
                    const QString library = home.filePath(QStringLiteral("home-%1").arg(j));
                    QDir().mkpath(library);
                    e.peak =
                        run(program, arguments, library) ? truePeak(file, library) : kUnmeasured;
                }
            });
    }
    double worst = -1000;
    int over = 0, clipped = 0, failed = 0;
    std::map<QString, double> worstOfStyle;
    for (const Export& e : exports) {
        if (e.peak == kUnmeasured) {
            ++failed;
            continue;
        }
        worst = std::max(worst, e.peak);
        over += e.peak > kCeiling ? 1 : 0;
        clipped += e.peak > 0 ? 1 : 0;
        auto [at, added] = worstOfStyle.try_emplace(e.style, e.peak);
        if (!added)
            at->second = std::max(at->second, e.peak);
    }
    if (const QByteArray path = qgetenv("ZORVI_SWEEP_TABLE"); !path.isEmpty()) {
        QFile file(QString::fromLocal8Bit(path));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&file);
            for (const Export& e : exports)
                out << e.style << '\t' << e.song << '\t' << e.seed << '\t' << e.peak << '\n';
        }
    }
    for (const auto& [style, peak] : worstOfStyle)
        std::fprintf(stderr, "%-45s %6.1f dBTP\n", qPrintable(style), peak);
    state.counters["exports"] = double(exports.size());
    state.counters["worst_dBTP"] = worst;
    state.counters["over_minus1"] = over;
    state.counters["over_0"] = clipped;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_AacTruePeakOverEveryStyle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
