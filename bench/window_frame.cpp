// The frame as the player feels it: the app's real scene in a real window (run it under xvfb-run:
// an X server, Mesa llvmpipe), drawn and presented every frame by the SDL backend, against a bare
// window of the same size and the same samples per pixel that only clears and presents. Every
// frame is one World::Step of 1/60 s (input, update, draw, present), timed on the wall clock.
//
// - WindowPlay*: the level in play, a tray played whenever the game takes one (Plays::Continuous),
//   for kPlayFrames frames: the median and the 99th-percentile frame, and the heap allocations per
//   frame.
// - WindowRounds*: the same, but every level played alike (Plays::Rounds: one play after each of
//   the game's restarts, whose build and fly-in are not measured): WindowRoundsSmallest against
//   WindowRoundsLargest is what a played frame grows by with the trays.
// - WindowRestLargest*: the same level at rest, waiting for a tap: what still moves by itself (the
//   HUD's pulses, the dock's idle motion) is all a frame shows.
// - WindowBare*: the bare window's frames (clear, present), the yardstick of the ratios.
// - WindowCopy*: a bare window that copies a kept picture of its size into itself each frame
//   instead of clearing: the least a frame that shows a whole picture pays, beside the yardstick.
// - WindowFirstFrame*: the first drawn frames of the largest level, at start-up and after a win
//   of the level before it (through the end screen's button): the frame that builds it, the worst
//   frame of its fly-in, the worst frame of its opening draw (the deck's first tray flying into
//   dock 0, from the hand-over until play), how many frames of the fly-in drew the whole 3D view
//   again, the worst frames of the first two plays, and its steady frame, the median frame in
//   play as WindowPlay* plays.
// The window keeps its last picture and draws again only what changed (see
// platform/gl/FrameDamage.h); redrawn_share says how much of the 3D view a played frame drew again
// on average, whole_frames how many frames drew all of it, and quiet_median_ms what a frame that
// drew none of it again cost (the copy of the kept picture, the HUD, the present). Where the
// window's back buffer keeps its pixels (on Mesa's X11 drivers, without vsync: see
// platform/sdl/WindowPresent.h) a frame also copies, draws the HUD over and shows only the pixels
// that changed, and a frame in which nothing on screen changed shows nothing (the screen keeps the
// last frame): changed_share is the share of the window drawn again on average, unchanged_frames
// how many frames showed nothing new. Such a frame is still a whole frame of the game (input,
// update, the scene and the HUD gathered and compared), timed as any other.
// - WindowPhases/N/R: where the frame of level N in play goes (levels of growing size, for what
//   grows with the trays; R 0 played as WindowPlay*, 1 in rounds as WindowRounds*): the mean
//   frame, then, in a second session of the same plays with the renderer waiting for the GPU
//   after each part (Renderer::timePhases), the mean of each part: the game's
//   update, gathering the scene, the shadow map, the 3D pass, the edge filter, the canvases, and
//   showing the frame; cpu_ms is the processor time of all threads (the GL driver's) a frame of the
//   first session took, the work whatever the machine's load. Not one of bench.sh's figures (run it with --benchmark_filter=WindowPhases).
// Without an X display every figure is skipped with the reason.
//
// To see where the measured frames of WindowPlay*, WindowRounds* and WindowRest* go, in
// instructions (which a busy machine does not change): CAKEDOCK_BENCH_PROFILE=1 under
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no bench_window_frame --benchmark_filter=WindowRoundsLargest
// collects those frames alone (the build, the warm-up and the restarts are left out); with
// LP_NUM_THREADS=0 Mesa's llvmpipe draws on the calling thread, so the profile holds the drawing's
// every instruction too.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameManager.h"
#include "GameOverView.h"
#include "app/SceneLighting.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#include "support/AllocationCounter.h"
#include "support/Catalogue.h"
#include "support/GameSession.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define CAKEDOCK_PROFILE_ON() CALLGRIND_START_INSTRUMENTATION
#define CAKEDOCK_PROFILE_OFF() CALLGRIND_STOP_INSTRUMENTATION
#else
#define CAKEDOCK_PROFILE_ON()
#define CAKEDOCK_PROFILE_OFF()
#endif

namespace {

constexpr int kWarmUpFrames = 90;
constexpr int kPlayFrames = 240;
constexpr int kBareFrames = 240;
// Tries at opening a window, and the wait between them.
constexpr int kOpenAttempts = 3;
constexpr Uint32 kRetryMilliseconds = 250;

// The samples per pixel the game's window got at each size, for the bare window to match.
std::map<int, int>& SamplesBySize() {
    static std::map<int, int> samples;
    return samples;
}

struct Percentiles {
    double median = 0.0;
    double p99 = 0.0;
};

Percentiles Of(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    return {at(0.5), at(0.99)};
}

template <class F>
double TimeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of every thread of the process so far (the GL driver's too).
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display (./bench.sh runs this under xvfb-run)");
        return false;
    }
    return true;
}

// The game's window as the app opens it, but not paced (no vsync) and silent.
struct GameWindow {
    SdlBackend backend;
    std::string error;
    GameWindow(int width, int height, bool smoothEdges = true) {
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        SdlOptions options;
        options.width = width;
        options.height = height;
        options.resizable = false;
        options.highDpi = false;
        options.vsync = false;
        options.noAudio = true;
        options.smoothEdges = smoothEdges;
        // A busy X server now and then refuses a connection right after the last window closed
        // ("x11 not available"): a few tries, a moment apart, before the figure is given up.
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (backend.Init(options)) {
                error.clear();
                return;
            }
            error = backend.LastError();
            SDL_Delay(kRetryMilliseconds);
        }
    }
    // Installs the backend, and keeps the game in the foreground: under an X server without a
    // window manager the input focus can leave a new window (for the root window) at any time,
    // and the game would pause itself as a window in the background does, for good.
    std::function<void()> Installer() {
        return [this] {
            backend.Reinstall();
            const std::function<void()> draw = World::DrawPhase();
            World::SetDrawPhase([draw] {
                if (draw) draw();
                Application::SetPaused(PauseReason::Background, false);
            });
        };
    }
};

void Light(GameWindow& window, GameSession& session) { UseSceneLight(window.backend, session.scene.light); }

// How a measured level is played.
// - Continuous: a tray pressed whenever the game takes one (once the last play is resolved), as a
//   player who never waits would; the level's own course, so the smallest level (the tutorial,
//   one dock, 6 trays) is stuck after a few plays until a spare tray is drawn, and its frames are
//   then mostly quiet.
// - Rounds: every level alike, whatever its size, so that what two levels' frames differ by is
//   what their trays cost: rounds of kRoundFrames frames, each begun by the game's own restart
//   (the pause panel's button; the first round by the level's build) and measured from the first
//   frame in play on, in which one tray is pressed. The build and the fly-in are not measured, on
//   any level. One play a round, since later plays differ from level to level: the tutorial
//   completes a set with its second play, whose burst the game resolves in 72 frames where a plain
//   play takes 36, and is stuck after its third; the first play of a freshly built level is a
//   plain one on every level.
enum class Plays { Continuous, Rounds };

constexpr int kRoundFrames = 40;
// Rounds played before the measured ones, so that the caches (pictures, the driver's shaders for
// each state) are filled, a restart's too.
constexpr int kWarmUpRounds = 2;

class Rhythm {
public:
    Rhythm(const GameSession& game, Plays mode) : session(game), how(mode) {}
    // Gets the level ready for the next measured frame: in rounds, restarts it when a round is
    // over. False when it never came back into play.
    bool Ready() {
        if (how == Plays::Continuous || frame < kRoundFrames) return true;
        session.Controller().LevelUpDownRestart(false, true);
        ++restarts;
        frame = 0;
        return session.RunUntilPlaying();
    }
    // One measured frame: the play when one is due, then the step.
    void Frame() {
        if (how == Plays::Continuous || frame == 0) {
            const int tray = session.Playing() ? session.PlayableTray() : -1;
            if (tray >= 0) {
                session.PressTray(tray);
                ++played;
            } else if (how == Plays::Rounds) {
                ++missedPlays;
            }
        }
        session.Step();
        ++frame;
    }
    // The frames before the measured ones, as Ready and Frame play them; false as Ready.
    bool WarmUp() {
        const int frames = how == Plays::Rounds ? kWarmUpRounds * kRoundFrames : kWarmUpFrames;
        for (int i = 0; i < frames; ++i) {
            if (!Ready()) return false;
            Frame();
        }
        return true;
    }

    int played = 0;
    int restarts = 0;
    // Rounds whose level had no tray a dock takes (none should).
    int missedPlays = 0;

private:
    const GameSession& session;
    Plays how;
    // Frames of the round so far.
    int frame = 0;
};

// Lights the scene, brings the level into play and plays the warm-up (the opening's last moves,
// and a few plays, so the caches are filled); false, the bench skipped with the reason, when the
// level never comes into play.
bool IntoPlay(benchmark::State& state, GameWindow& window, GameSession& session, Rhythm& rhythm) {
    Light(window, session);
    if (!session.Ok() || !session.RunUntilPlaying()) {
        state.SkipWithError("the level never came into play");
        return false;
    }
    if (!rhythm.WarmUp()) {
        state.SkipWithError("the level never came back into play after a restart");
        return false;
    }
    return true;
}

// A key of SamplesBySize: the size and the way edges are smoothed.
int SizeKey(int width, bool smoothEdges) { return width * 2 + (smoothEdges ? 1 : 0); }

// `rest`: after the warm-up, the level is left waiting for a tap.
void PlayLevel(benchmark::State& state, int level, int width, int height, bool smoothEdges, Plays how, bool rest = false) {
    if (!HaveDisplay(state)) return;
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    std::vector<double> frames;
    std::uint64_t allocations = 0;
    std::uint64_t drawAllocations = 0;
    int plays = 0;
    int restarts = 0;
    int missedPlays = 0;
    int samples = 0;
    double redrawn = 0.0;
    double changed = 0.0;
    int wholeFrames = 0;
    int unchangedFrames = 0;
    // The frames that drew no pixel of the 3D view again: what copying the kept picture, the HUD
    // and presenting cost.
    std::vector<double> quiet;
    for (auto _ : state) {
        GameWindow window(width, height, smoothEdges);
        if (!window.error.empty()) {
            state.SkipWithError(window.error.c_str());
            return;
        }
        samples = window.backend.WindowSamples();
        SamplesBySize()[SizeKey(width, smoothEdges)] = samples;
        GameSession session(level, window.Installer());
        Rhythm rhythm(session, how);
        if (!IntoPlay(state, window, session, rhythm)) return;
        const int warmUpPlays = rhythm.played;
        const int warmUpRestarts = rhythm.restarts;
        const int warmUpMissed = rhythm.missedPlays;
        // At rest: the level waits for a tap, and what still moves on its own (the HUD's pulses,
        // the dock's idle motion) is all there is to draw.
        if (rest)
            for (int i = 0; i < kWarmUpFrames; ++i) session.Step();
        frames.clear();
        // The drawing's own allocations: counted inside the draw phase (the render, the present).
        // CAKEDOCK_BENCH_TRACE_ALLOCATIONS=N prints the call stacks of the first N of them.
        const std::function<void()> draw = World::DrawPhase();
        const char* trace = std::getenv("CAKEDOCK_BENCH_TRACE_ALLOCATIONS");
        int traceLeft = trace != nullptr ? std::atoi(trace) : 0;
        bool measuring = false;
        World::SetDrawPhase([&] {
            if (!measuring) {
                draw();
                return;
            }
            AllocationCounter::TraceNext(traceLeft);
            const AllocationScope inDraw;
            draw();
            const auto n = static_cast<int>(inDraw.Count());
            drawAllocations += static_cast<std::uint64_t>(n);
            traceLeft = std::max(0, traceLeft - n);
            AllocationCounter::TraceNext(0);
        });
        // Only the measured frames count: a restart's build and fly-in are left out.
        allocations = 0;
        const bool profile = std::getenv("CAKEDOCK_BENCH_PROFILE") != nullptr;
        for (int i = 0; i < kPlayFrames; ++i) {
            if (!rest && !rhythm.Ready()) {
                state.SkipWithError("the level never came back into play after a restart");
                World::SetDrawPhase(draw);
                return;
            }
            measuring = true;
            const AllocationScope counted;
            if (profile) CAKEDOCK_PROFILE_ON();
            frames.push_back(TimeMs([&] {
                if (rest)
                    session.Step();
                else
                    rhythm.Frame();
            }));
            if (profile) CAKEDOCK_PROFILE_OFF();
            allocations += counted.Count();
            measuring = false;
            const RenderStats& stats = window.backend.renderer()->LastStats();
            redrawn += static_cast<double>(stats.redrawnPixels) / (static_cast<double>(width) * height);
            changed += static_cast<double>(stats.changedPixels) / (static_cast<double>(width) * height);
            unchangedFrames += stats.changedPixels == 0 ? 1 : 0;
            wholeFrames += stats.wholeFrame ? 1 : 0;
            if (stats.redrawnPixels == 0) quiet.push_back(frames.back());
        }
        World::SetDrawPhase(draw);
        plays = rhythm.played - warmUpPlays;
        restarts = rhythm.restarts - warmUpRestarts;
        missedPlays = rhythm.missedPlays - warmUpMissed;
    }
    const Percentiles p = Of(frames);
    state.counters["median_ms"] = p.median;
    state.counters["p99_ms"] = p.p99;
    state.counters["plays"] = plays;
    state.counters["restarts"] = restarts;
    state.counters["missed_plays"] = missedPlays;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kPlayFrames;
    state.counters["draw_allocations_per_frame"] = static_cast<double>(drawAllocations) / kPlayFrames;
    state.counters["samples"] = samples;
    state.counters["trays"] = Catalogue::TableTrays(level);
    state.counters["redrawn_share"] = redrawn / kPlayFrames;
    state.counters["whole_frames"] = wholeFrames;
    state.counters["changed_share"] = changed / kPlayFrames;
    state.counters["unchanged_frames"] = unchangedFrames;
    state.counters["quiet_frames"] = static_cast<double>(quiet.size());
    state.counters["quiet_median_ms"] = Of(quiet).median;
}

void WindowPhases(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const int level = static_cast<int>(state.range(0));
    const Plays how = state.range(1) != 0 ? Plays::Rounds : Plays::Continuous;
    if (level < 0 || level >= static_cast<int>(Catalogue::Files().size())) {
        state.SkipWithError("no such level");
        return;
    }
    constexpr int kPhases = RenderStats::kPhases;
    double frameMs = 0.0;
    double cpuMs = 0.0;
    double timedMs = 0.0;
    double updateMs = 0.0;
    double presentMs = 0.0;
    double phases[kPhases] = {};
    double phaseCpu[kPhases] = {};
    double redrawn = 0.0;
    double changed = 0.0;
    long triangles = 0;
    long shadowTriangles = 0;
    double shadowTexels = 0.0;
    for (auto _ : state) {
        for (const bool timed : {false, true}) {
            GameWindow window(540, 960);
            if (!window.error.empty()) {
                state.SkipWithError(window.error.c_str());
                return;
            }
            GameSession session(level, window.Installer());
            Rhythm rhythm(session, how);
            if (!IntoPlay(state, window, session, rhythm)) return;
            Renderer& renderer = *window.backend.renderer();
            renderer.timePhases = timed;
            const std::function<void()> draw = World::DrawPhase();
            double drawMs = 0.0;
            World::SetDrawPhase([&] { drawMs = TimeMs(draw); });
            for (int i = 0; i < kPlayFrames; ++i) {
                if (!rhythm.Ready()) {
                    state.SkipWithError("the level never came back into play after a restart");
                    World::SetDrawPhase(draw);
                    return;
                }
                const double cpuBefore = ProcessCpuMs();
                const double ms = TimeMs([&] { rhythm.Frame(); });
                if (!timed) {
                    frameMs += ms;
                    cpuMs += ProcessCpuMs() - cpuBefore;
                    continue;
                }
                const RenderStats& stats = renderer.LastStats();
                double rendered = 0.0;
                for (int k = 0; k < kPhases; ++k) {
                    phases[k] += stats.phaseMs[k];
                    phaseCpu[k] += stats.phaseCpuMs[k];
                    rendered += stats.phaseMs[k];
                }
                timedMs += ms;
                updateMs += ms - drawMs;
                presentMs += drawMs - rendered;
                redrawn += static_cast<double>(stats.redrawnPixels) / (540.0 * 960.0);
                changed += static_cast<double>(stats.changedPixels) / (540.0 * 960.0);
                triangles += stats.triangles;
                shadowTexels += static_cast<double>(stats.shadowTexels);
                shadowTriangles += stats.shadowTriangles;
            }
            World::SetDrawPhase(draw);
            renderer.timePhases = false;
        }
    }
    const double n = kPlayFrames;
    state.counters["trays"] = Catalogue::TableTrays(level);
    state.counters["frame_ms"] = frameMs / n;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["timed_frame_ms"] = timedMs / n;
    state.counters["update_ms"] = updateMs / n;
    const char* const names[kPhases] = {"gather_ms", "shadow_ms", "world_ms", "smooth_ms", "canvas_ms"};
    const char* const cpuNames[kPhases] = {"gather_cpu_ms", "shadow_cpu_ms", "world_cpu_ms", "smooth_cpu_ms", "canvas_cpu_ms"};
    for (int k = 0; k < kPhases; ++k) {
        state.counters[names[k]] = phases[k] / n;
        state.counters[cpuNames[k]] = phaseCpu[k] / n;
    }
    state.counters["present_ms"] = presentMs / n;
    state.counters["redrawn_share"] = redrawn / n;
    state.counters["changed_share"] = changed / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["shadow_triangles"] = static_cast<double>(shadowTriangles) / n;
    // The shadow map's texels drawn again a frame, in millions.
    state.counters["shadow_mtexels"] = shadowTexels / n * 1e-6;
}

void WindowPlayLargest(benchmark::State& state, int width, int height, bool smoothEdges) {
    PlayLevel(state, Catalogue::LargestLevel(), width, height, smoothEdges, Plays::Continuous);
}
void WindowRestLargest(benchmark::State& state, int width, int height, bool smoothEdges) {
    PlayLevel(state, Catalogue::LargestLevel(), width, height, smoothEdges, Plays::Continuous, true);
}
void WindowPlaySmallest(benchmark::State& state, int width, int height, bool smoothEdges) {
    PlayLevel(state, Catalogue::SmallestLevel(), width, height, smoothEdges, Plays::Continuous);
}
void WindowRoundsLargest(benchmark::State& state, int width, int height, bool smoothEdges) {
    PlayLevel(state, Catalogue::LargestLevel(), width, height, smoothEdges, Plays::Rounds);
}
void WindowRoundsSmallest(benchmark::State& state, int width, int height, bool smoothEdges) {
    PlayLevel(state, Catalogue::SmallestLevel(), width, height, smoothEdges, Plays::Rounds);
}

// A window with nothing in it but the clear colour, as large and as many samples per pixel as the
// game's. With `copyPicture`, each frame instead copies a kept picture of the window's size into it
// (one blit, as the game copies its kept 3D picture) before presenting: the least a frame that
// shows a whole picture pays.
void WindowBareOrCopy(benchmark::State& state, int width, int height, bool smoothEdges, bool copyPicture) {
    if (!HaveDisplay(state)) return;
    const auto found = SamplesBySize().find(SizeKey(width, smoothEdges));
    const int samples = found != SamplesBySize().end() ? found->second : 0;
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    bool started = false;
    for (int attempt = 0; attempt < kOpenAttempts && !started; ++attempt) {
        started = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!started) SDL_Delay(kRetryMilliseconds);
    }
    if (!started) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (bool gles : {false, true}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window == nullptr) continue;
        context = SDL_GL_CreateContext(window);
        if (context != nullptr) break;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (context == nullptr) {
        state.SkipWithError("no GL context in the window");
        SDL_Quit();
        return;
    }
    SDL_GL_SetSwapInterval(0);
    // The kept picture: a pattern, so that no copy can be skipped as a plain colour.
    GLuint picture = 0;
    GLuint pictureFramebuffer = 0;
    if (copyPicture) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8);
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &pictureFramebuffer);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < kBareFrames; ++i) {
            frames.push_back(TimeMs([&] {
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0) {
                }
                glViewport(0, 0, width, height);
                if (copyPicture) {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                    glBindFramebuffer(GL_FRAMEBUFFER, 0);
                } else {
                    glClearColor(0.93f, 0.87f, 0.78f, 1.f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                }
                SDL_GL_SwapWindow(window);
            }));
        }
    }
    if (copyPicture) {
        glDeleteFramebuffers(1, &pictureFramebuffer);
        glDeleteTextures(1, &picture);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    const Percentiles p = Of(frames);
    state.counters["median_ms"] = p.median;
    state.counters["p99_ms"] = p.p99;
    state.counters["samples"] = samples;
}
void WindowBare(benchmark::State& state, int width, int height, bool smoothEdges) {
    WindowBareOrCopy(state, width, height, smoothEdges, false);
}
void WindowCopy(benchmark::State& state, int width, int height, bool smoothEdges) {
    WindowBareOrCopy(state, width, height, smoothEdges, true);
}

// The frames of one build of the level: the one that builds it, then the fly-in until play.
struct BuildFrames {
    double first = 0.0;
    double worstFlyIn = 0.0;
    // From the hand-over until play: the opening draw, the deck's first tray flying into dock 0.
    double worstOpeningDraw = 0.0;
    // Frames of the fly-in that drew the whole 3D view again (a refitted light among them).
    int wholeFrames = 0;
};

// `start`, when given, starts the build (a click) and is timed with the frame after it, as a click
// that a frame's input phase takes is drawn in that frame.
bool TimeBuild(const GameSession& session, const Renderer& renderer, int buildsBefore, BuildFrames& out,
               const std::function<void()>& start = {}) {
    if (start) out.first = TimeMs([&] {
        start();
        session.Step();
    });
    for (int i = 0; i < 600 && session.Controller().BuildCount() == buildsBefore; ++i) {
        const double ms = TimeMs([&] { session.Step(); });
        if (session.Controller().BuildCount() != buildsBefore) out.first = ms;
    }
    if (session.Controller().BuildCount() == buildsBefore) return false;
    for (int i = 0; i < 3600 && !session.Playing(); ++i) {
        const double ms = TimeMs([&] { session.Step(); });
        const bool drawing = session.Controller().currentState() != GameState::Building;
        out.worstFlyIn = std::max(out.worstFlyIn, ms);
        if (drawing) out.worstOpeningDraw = std::max(out.worstOpeningDraw, ms);
        out.wholeFrames += renderer.LastStats().wholeFrame ? 1 : 0;
    }
    return session.Playing();
}

// One play from the press until its tray has landed and the table is at rest: its worst frame.
// The session's first play is the first time a table tray flies into a dock, and the first time
// the window draws what that flight draws.
double WorstPlayFrame(const GameSession& session) {
    const int tray = session.PlayableTray();
    if (tray < 0) return 0.0;
    session.PressTray(tray);
    double worst = TimeMs([&] { session.Step(); });
    for (int i = 0; i < 600 && (!session.Playing() || World::HasPendingWork()); ++i)
        worst = std::max(worst, TimeMs([&] { session.Step(); }));
    return worst;
}

// The level's steady frame: the median frame in play, played as WindowPlayLargest plays.
double SteadyMedian(const GameSession& session) {
    std::vector<double> frames;
    Rhythm rhythm(session, Plays::Continuous);
    if (!rhythm.WarmUp()) return 0.0;
    for (int i = 0; i < kPlayFrames; ++i) {
        if (!rhythm.Ready()) return 0.0;
        frames.push_back(TimeMs([&] { rhythm.Frame(); }));
    }
    return Of(frames).median;
}

void WindowFirstFrame(benchmark::State& state, bool afterWin) {
    if (!HaveDisplay(state)) return;
    const int level = Catalogue::LargestLevel();
    if (level < 0 || (afterWin && level == 0)) {
        state.SkipWithError("no level to win before the largest one");
        return;
    }
    BuildFrames build;
    double steady = 0.0;
    double firstPlay = 0.0, secondPlay = 0.0;
    for (auto _ : state) {
        GameWindow window(540, 960);
        if (!window.error.empty()) {
            state.SkipWithError(window.error.c_str());
            return;
        }
        GameSession session(afterWin ? level - 1 : level, window.Installer());
        Light(window, session);
        if (!session.Ok()) {
            state.SkipWithError(session.Error().c_str());
            return;
        }
        if (afterWin) {
            if (!session.RunUntilPlaying()) {
                state.SkipWithError("the level before the largest never came into play");
                return;
            }
            // A forced win, then the end screen's own button (continue), once its opening fade lets it.
            Input::InjectKeyUp(Key::G);
            GameOverView* endScreen = session.scene.hud.gameOver.Get();
            Button* next = endScreen != nullptr ? endScreen->endGameButton.Get() : nullptr;
            const auto alive = [&] {
                return next != nullptr && next->gameObject().activeInHierarchy() && next->IsInteractable() &&
                       session.Controller().currentState() == GameState::GameOver;
            };
            for (int i = 0; i < 1200 && !alive(); ++i) session.Step();
            if (!alive()) {
                state.SkipWithError("the end screen's button never came alive");
                return;
            }
            const int builds = session.Controller().BuildCount();
            if (!TimeBuild(session, *window.backend.renderer(), builds, build, [&] { next->Click(); }) ||
                session.Controller().levelIndex != level) {
                state.SkipWithError("the next level was not the largest one");
                return;
            }
        } else if (!TimeBuild(session, *window.backend.renderer(), 0, build)) {
            state.SkipWithError("the largest level never came into play");
            return;
        }
        firstPlay = WorstPlayFrame(session);
        secondPlay = WorstPlayFrame(session);
        steady = SteadyMedian(session);
    }
    state.counters["first_ms"] = build.first;
    state.counters["worst_fly_in_ms"] = build.worstFlyIn;
    state.counters["worst_opening_draw_ms"] = build.worstOpeningDraw;
    state.counters["fly_in_whole_frames"] = build.wholeFrames;
    state.counters["first_play_worst_ms"] = firstPlay;
    state.counters["second_play_worst_ms"] = secondPlay;
    state.counters["steady_ms"] = steady;
}

// The game's windows smooth edges with the filter; the same with four samples per pixel beside it.
BENCHMARK_CAPTURE(WindowPlayLargest, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowBare, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowCopy, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRestLargest, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPlaySmallest, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRoundsSmallest, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowRoundsLargest, 540x960, 540, 960, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPlayLargest, 1080x1920, 1080, 1920, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowBare, 1080x1920, 1080, 1920, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowCopy, 1080x1920, 1080, 1920, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowPlayLargest, 540x960_msaa4, 540, 960, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowBare, 540x960_msaa4, 540, 960, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFirstFrame, startup, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowFirstFrame, after_win, true)->Iterations(1)->Unit(benchmark::kMillisecond);
// WindowPhases/LEVEL/ROUNDS: ROUNDS 0 plays continuously (as WindowPlayLargest), 1 in rounds (as
// WindowRounds*).
BENCHMARK(WindowPhases)
    ->Args({1, 0})->Args({10, 0})->Args({22, 0})->Args({34, 0})->Args({44, 0})->Args({0, 1})->Args({44, 1})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
