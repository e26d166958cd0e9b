// The whole start-up of the application: from the exec of `zorvi-pro` to the first
// frame in which the song list is drawn with rows, as its own ZORVI_EXIT_AFTER_FIRST_LIST
// hook reports it. Each start is a new process, timed from just before the spawn to the
// hook's line on the child's output (the exit and its saves are not counted). Offscreen
// and on a private X server (Xvfb), on the built-in library (a fresh home) and on a
// generated 10,000-song library. Every figure is one start; the repetitions give the
// median and the minimum.
//
//   build/default/bench/startup_bench --benchmark_repetitions=12
//       --benchmark_report_aggregates_only=true   (one line)
//
// ZORVI_BENCH_EXECUTABLE runs another build of the program on the same homes. With
// ZORVI_BENCH_BEFORE=PATH each figure is paired with the same start of that build
// ("build:1"); add --benchmark_enable_random_interleaving=true so the two builds' starts
// alternate and meet the same load.
//
// On a loaded machine the times are noise; the instructions are not. Count them for one
// start on a home holding the practice library, started once before (a first start shows
// the welcome sheet); the main thread's first part ends at the report:
//   ZORVI_EXIT_AFTER_FIRST_LIST=1 ZORVI_HOME=HOME valgrind --tool=callgrind
//       --separate-threads=yes --dump-before='*FirstListProbe::finish*' zorvi-pro
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/defaults.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "practice_library.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

enum class Build { This, Before };

std::string program(Build build) {
    if (build == Build::Before) {
        return qEnvironmentVariable("ZORVI_BENCH_BEFORE").toStdString();
    }
    return qEnvironmentVariable("ZORVI_BENCH_EXECUTABLE", QStringLiteral(ZORVI_PRO_EXECUTABLE))
        .toStdString();
}

std::vector<int64_t> builds() {
    if (qEnvironmentVariableIsEmpty("ZORVI_BENCH_BEFORE")) {
        return {int64_t(Build::This)};
    }
    return {int64_t(Build::This), int64_t(Build::Before)};
}

// What one start printed and how long it took; none when it failed or never drew.
struct Start {
    double spawnToListMs = 0;
    double reportedMs = 0;  // the program's own figure since its process started
};

std::optional<Start> startOnce(Build build, const std::vector<std::string>& environment) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> argvText{program(build)};
    std::vector<char*> argv{argvText[0].data(), nullptr};
    std::vector<std::string> envText;
    for (char** entry = environ; *entry; ++entry) {
        envText.emplace_back(*entry);
    }
    envText.insert(envText.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& entry : envText) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point began = Clock::now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    std::optional<double> drawnMs;
    const Clock::time_point deadline = began + std::chrono::seconds(30);
    while (!drawnMs && Clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, 1000) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        text.append(buffer, size_t(got));
        if (text.find('\n', text.find("first list drawn:")) != std::string::npos) {
            drawnMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        }
    }
    close(out[0]);
    if (!drawnMs) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!drawnMs || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    Start start{*drawnMs, 0};
    // "first list drawn: 241.0 ms after the process started, ..."
    const size_t at = text.find("drawn: ");
    start.reportedMs = at == std::string::npos ? 0 : std::atof(text.c_str() + at + 7);
    return start;
}

// A private X server for the whole run, on the display it picks itself.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                      "1400x900x24",   "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        char number[32] = {};
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 10000) > 0 && read(fds[0], number, sizeof number - 1) > 0) {
            m_display = std::string(":") + std::to_string(std::atoi(number));
        }
        close(fds[0]);
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

XServer& xServer() {
    static XServer server;
    return server;
}

enum class Display { Offscreen, Xvfb };
enum class Library { BuiltIn, TenThousand };

// One home per library for the whole run, started once before it is timed: the first
// start seeds the built-in library and shows the welcome screen, which later starts do
// not.
struct Home {
    QTemporaryDir dir;
    bool warmed = false;
};

Home& homeFor(Library library) {
    static Home builtIn;
    static Home tenThousand;
    static const bool written = (bench::writePracticeLibrary(tenThousand.dir.path()), true);
    (void)written;
    return library == Library::BuiltIn ? builtIn : tenThousand;
}

void BM_StartToFirstDrawnList(benchmark::State& state) {
    const auto display = Display(state.range(0));
    const auto library = Library(state.range(1));
    const auto build = Build(state.range(2));
    Home& home = homeFor(library);
    std::vector<std::string> environment{"ZORVI_EXIT_AFTER_FIRST_LIST=1",
                                         "ZORVI_HOME=" + home.dir.path().toStdString()};
    if (display == Display::Offscreen) {
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    } else {
        if (xServer().display().empty()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        environment.emplace_back("QT_QPA_PLATFORM=xcb");
        environment.emplace_back("DISPLAY=" + xServer().display());
    }
    if (!home.warmed) {
        home.warmed = startOnce(build, environment).has_value();
    }
    double reported = 0;
    for (auto _ : state) {
        const std::optional<Start> start = startOnce(build, environment);
        if (!start) {
            state.SkipWithError("the program did not draw its list");
            return;
        }
        state.SetIterationTime(start->spawnToListMs / 1e3);
        reported = start->reportedMs;
    }
    state.counters["own_ms"] = reported;
    state.SetLabel(std::string(display == Display::Offscreen ? "offscreen" : "Xvfb") + ", " +
                   (library == Library::BuiltIn ? "built-in library" : "10,000 songs") +
                   (build == Build::Before ? ", the build before" : ""));
}
BENCHMARK(BM_StartToFirstDrawnList)
    ->ArgsProduct({{int(Display::Offscreen), int(Display::Xvfb)},
                   {int(Library::BuiltIn), int(Library::TenThousand)},
                   builds()})
    ->ArgNames({"xvfb", "10k", "build"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    });

}  // namespace
