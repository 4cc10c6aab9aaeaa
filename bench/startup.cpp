// Start-up: how long the whole game process takes to show its first level, and how much memory it
// needs at its peak, against the least an SDL2 + OpenGL program pays to show one frame
// (bare_window.cpp). The game runs as `cakedock --screenshot FILE --at 0 --level 0`: it opens its
// window off screen, reads and checks the catalogue, builds the scene and level 0, draws that
// first frame and writes it as a PNG. Both run as child processes on SDL's offscreen video driver
// (EGL + Mesa, no display needed); time is the wall clock from fork to exit, memory the child's
// peak resident set (getrusage of the child).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LimitLevel.h"

namespace fs = std::filesystem;

namespace {

struct ChildRun {
    bool ok = false;
    double seconds = 0.0;
    long peakKiB = 0;
    std::string error;
};

// Runs `argv` with SDL's offscreen driver (or, with `window`, on the X display) and its stderr in
// a file, and waits for it.
ChildRun Run(const std::vector<std::string>& argv, bool window = false) {
    ChildRun run;
    const fs::path errFile = fs::temp_directory_path() / ("cakedock-bench-stderr-" + std::to_string(::getpid()));
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.error = "fork failed";
        return run;
    }
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", window ? "x11" : "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        std::fprintf(stderr, "cannot run %s\n", args[0]);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) {
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        std::string message = text.str();
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
        const std::size_t lastLine = message.rfind('\n');
        run.error = fs::path(argv[0]).filename().string() + " failed: " +
                    (message.empty() ? "exit status " + std::to_string(WEXITSTATUS(status))
                                     : message.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
    }
    std::error_code ec;
    fs::remove(errFile, ec);
    return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv, bool window = false) {
    if (window && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display (./bench.sh runs this under xvfb-run)");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const ChildRun run = Run(argv, window);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak += static_cast<double>(run.peakKiB);
    }
    state.counters["peak_rss_kib"] = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
}

void StartupGameScreenshot(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("cakedock-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Measure(state, {CAKEDOCK_BINARY, "--screenshot", (dir / "first.png").string(), "--at", "0", "--level", "0",
                    "--levels", CAKEDOCK_LEVELS_DIR, "--data-dir", (dir / "data").string()});
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(StartupGameScreenshot)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void StartupBareWindow(benchmark::State& state) {
#ifdef BARE_WINDOW_BINARY
    Measure(state, {BARE_WINDOW_BINARY});
#else
    state.SkipWithError("bare_window was not built (SDL2 or libepoxy missing)");
#endif
}
BENCHMARK(StartupBareWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// In a real window, with sound (SDL's dummy device): from the start until the first frame that
// shows the level (`--until-shown` quits once the frame that builds it is presented), for the
// first level and the largest one, against the bare window on the same display.
void StartupWindowShown(benchmark::State& state, const char* level) {
    const fs::path dir = fs::temp_directory_path() / ("cakedock-bench-shown-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Measure(state, {CAKEDOCK_BINARY, "--until-shown", "--level", level, "--levels", CAKEDOCK_LEVELS_DIR, "--data-dir",
                    (dir / "data").string()},
            true);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(StartupWindowShown, first_level, "0")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// Level 44 is the largest shipped level (43 table trays).
BENCHMARK_CAPTURE(StartupWindowShown, largest_level, "44")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The largest level the game accepts (support/LimitLevel.h), second in a catalogue of two.
void StartupLimitLevelShown(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("cakedock-bench-limit-shown-" + std::to_string(::getpid()));
    std::string error;
    if (!LimitLevel::WriteFolder(dir / "levels", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Measure(state, {CAKEDOCK_BINARY, "--until-shown", "--level", std::to_string(LimitLevel::kIndex), "--levels",
                    (dir / "levels").string(), "--data-dir",
                    (dir / "data").string()},
            true);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(StartupLimitLevelShown)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void StartupBareWindowShown(benchmark::State& state) {
#ifdef BARE_WINDOW_BINARY
    Measure(state, {BARE_WINDOW_BINARY, "--shown"}, true);
#else
    state.SkipWithError("bare_window was not built (SDL2 or libepoxy missing)");
#endif
}
BENCHMARK(StartupBareWindowShown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
