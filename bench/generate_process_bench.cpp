// Whole process against whole process: `zorvi generate` writing a 32-bar AABA
// chart with three choruses in Medium Swing, against Debian's `mma` writing the
// same changes three times over with its Swing groove. Start-up, reading the
// style tables and writing the file all count. Real time per run, and the
// children's CPU time as a counter (steadier on a loaded machine).
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// The eight-bar A and B sections, one chord per bar.
constexpr const char* kA[] = {"C^7", "A-7", "D-7", "G7", "C^7", "A-7", "D-7", "G7"};
constexpr const char* kB[] = {"F^7", "F-7", "E-7", "A7", "D-7", "G7", "C^7", "G7"};
// These two tables spell the same changes as kA and kB, bar for bar, in the other program's chord
// names. A change to one pair must be made in the other, or the two programs no longer do the same
// work.
constexpr const char* kMmaA[] = {"CM7", "Am7", "Dm7", "G7", "CM7", "Am7", "Dm7", "G7"};
constexpr const char* kMmaB[] = {"FM7", "Fm7", "Em7", "A7", "Dm7", "G7", "CM7", "G7"};
constexpr int kTempo = 160;

// The first section's mark is in the opening text, and each later one closes the section before
// it, as in "]*B[". The eighth bar gets no bar line, since the bracket or the final Z closes it.
QString zorviChart() {
    QString chart = QStringLiteral("{*AT44");
    const char* const* sections[] = {kA, kA, kB, kA};
    const char marks[] = {'A', 'A', 'B', 'A'};
    for (int s = 0; s < 4; ++s) {
        if (s > 0)
            chart += QStringLiteral("]*%1[").arg(QLatin1Char(marks[s]));
        for (int bar = 0; bar < 8; ++bar)
            chart += QLatin1String(sections[s][bar]) + (bar < 7 ? QStringLiteral(" |") : QString());
    }
    return chart + QStringLiteral(" Z");
}

// Bars are numbered 1 to 32 across the four sections, and the repeat plays them three times, to
// match the three choruses asked of the other program.
QString mmaSong() {
    QString song;
    QTextStream out(&song);
    out << "Tempo " << kTempo << "\nGroove Swing\nRepeat\n";
    const char* const* sections[] = {kMmaA, kMmaA, kMmaB, kMmaA};
    int number = 1;
    for (const char* const* section : sections) {
        for (int bar = 0; bar < 8; ++bar)
            out << number++ << ' ' << section[bar] << '\n';
    }
    out << "RepeatEnd 3\n";
    return song;
}

// The system counts a child here only once it has ended and been waited for, so a reading belongs
// after waitForFinished.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                const QString& folder) {
    // The children's total grows over the life of this process, earlier benchmarks included, so
    // only the difference counts.
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        QProcess process;
        process.setWorkingDirectory(folder);
        // Errors still reach the terminal, while ordinary output is dropped and never piped
        // through this process.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        // Also covers a program that could not be started, as the wait then returns false.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the process failed");
            return;
        }
    }
    // Seconds to milliseconds per run: 2.4 s over 20 runs gives 120.
    state.counters["child_cpu_ms"] =
        benchmark::Counter((childCpuSeconds() - cpuBefore) * 1e3 / double(state.iterations()));
}

void BM_ZorviGenerateProcess(benchmark::State& state) {
    QTemporaryDir folder;
    // The child inherits this variable, so it works in the temporary folder and not in the user's
    // own data.
    qputenv("ZORVI_HOME", folder.path().toLocal8Bit());
    runProcess(state, QStringLiteral(ZORVI_EXECUTABLE),
               {QStringLiteral("generate"), QStringLiteral("--chart"), zorviChart(),
                QStringLiteral("--style"), QStringLiteral("Jazz-Medium Swing"),
                QStringLiteral("--tempo"), QString::number(kTempo), QStringLiteral("--choruses"),
                QStringLiteral("3"), QStringLiteral("-o"), folder.filePath("song.mid")},
               folder.path());
}

void BM_MmaProcess(benchmark::State& state) {
    const QString mma = QStandardPaths::findExecutable(QStringLiteral("mma"));
    if (mma.isEmpty()) {
        state.SkipWithError("mma is not installed (apt-get install mma)");
        return;
    }
    QTemporaryDir folder;
    QFile file(folder.filePath("song.mma"));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("could not write the song");
        return;
    }
    file.write(mmaSong().toUtf8());
    file.close();
    // The bare file name resolves because the process starts in the folder, which lives until this
    // function returns.
    runProcess(state, mma, {QStringLiteral("song.mma")}, folder.path());
}

}  // namespace

// The work is in a child process, so real time is what counts. Times are per run, so 20 runs and 5
// compare directly.
BENCHMARK(BM_ZorviGenerateProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MmaProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
