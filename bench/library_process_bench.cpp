// Whole processes on a 10,000-song library (a 4.5 MB library file, 0.75 MB settings):
// `zorvi list`, `zorvi show` of one song, and Python's standard library parsing the
// same two files, paired in one run. Real time per run; the child's peak resident
// memory as a counter, beside that of the bare program (`zorvi version`).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/defaults.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "practice_library.h"

extern char** environ;

namespace {

// The library's home: a temporary folder, or ZORVI_BENCH_HOME (kept, to profile the
// processes by hand; made once).
struct Home {
    Home() {
        root = qEnvironmentVariable("ZORVI_BENCH_HOME", dir.path());
        const foundation::Paths paths = foundation::Paths::underRoot(root);
        libraryFile = QDir(paths.documents()).filePath("UserSongs.plist");
        settingsFile = paths.settings() + QStringLiteral("/defaults.plist");
        if (QFileInfo::exists(libraryFile)) {
            return;
        }
        bench::writePracticeLibrary(root);
    }
    QTemporaryDir dir;
    QString root;
    QString libraryFile;
    QString settingsFile;
};

Home& home() {
    static Home instance;
    return instance;
}

// Runs a program to its end with its output thrown away; its peak resident memory in
// kilobytes, or -1 when it failed. GNU time starts it and reads its peak: a child
// spawned from this process would count this process's own memory, which it shares
// until it runs the program.
long runOnce(const std::vector<std::string>& program) {
    static const std::string peakFile = QDir::temp().filePath("zorvi-bench-peak").toStdString();
    std::vector<std::string> command{"/usr/bin/time", "-f", "%M", "-o", peakFile};
    command.insert(command.end(), program.begin(), program.end());
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    QFile peak(QString::fromStdString(peakFile));
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toLong() : -1;
}

void runProcess(benchmark::State& state, const std::vector<std::string>& command) {
    long peak = 0;
    for (auto _ : state) {
        const long rss = runOnce(command);
        if (rss < 0) {
            state.SkipWithError("the process failed");
            return;
        }
        peak = std::max(peak, rss);
    }
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

// The program built with this benchmark, or ZORVI_BENCH_EXECUTABLE (an older build, for
// figures before and after on the same files).
std::string zorviProgram() {
    return qEnvironmentVariable("ZORVI_BENCH_EXECUTABLE", QStringLiteral(ZORVI_EXECUTABLE))
        .toStdString();
}

std::vector<std::string> zorvi(std::initializer_list<const char*> args) {
    std::vector<std::string> command{zorviProgram(), "--home", home().root.toStdString()};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

void BM_ZorviListProcess(benchmark::State& state) {
    runProcess(state, zorvi({"list"}));
    state.counters["files_MB"] =
        double(QFileInfo(home().libraryFile).size() + QFileInfo(home().settingsFile).size()) /
        (1024.0 * 1024.0);
}
BENCHMARK(BM_ZorviListProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ZorviShowProcess(benchmark::State& state) {
    runProcess(state, zorvi({"show", "Practice Tune 5000"}));
}
BENCHMARK(BM_ZorviShowProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_PythonParsesTheTwoFiles(benchmark::State& state) {
    runProcess(state, {"/usr/bin/python3", "-c",
                       "import plistlib, sys\n"
                       "for p in sys.argv[1:]:\n"
                       "    plistlib.load(open(p, 'rb'))\n",
                       home().libraryFile.toStdString(), home().settingsFile.toStdString()});
}
BENCHMARK(BM_PythonParsesTheTwoFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_ZorviBareProcess(benchmark::State& state) {
    QTemporaryDir empty;
    runProcess(state, {zorviProgram(), "--home", empty.path().toStdString(), "version"});
}
BENCHMARK(BM_ZorviBareProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
