// Drawing: one frame of the app's real scene drawn by the SDL renderer on the offscreen driver
// (EGL + Mesa llvmpipe, so the time is the CPU's and says little of a phone's GPU), for the
// largest and the smallest shipped level once each is in play and at rest. The figure that
// matters is the draw-call count: the renderer merges geometry so that it depends on how many
// different pictures are shown, not on how many trays and cakes there are, and a level with six
// times the trays must not cost more calls. Every frame here is drawn whole (the renderer is told
// to forget the picture it keeps). The frame time is the whole RenderToPixels: the draw,
// and reading the pixels back, which waits for the frame to be finished.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include <cstdlib>
#include <string>

#include "support/Catalogue.h"
#include "support/GameSession.h"

#ifdef CAKEDOCK_HAVE_SDL
#include "platform/gl/Renderer.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace {

#ifdef CAKEDOCK_HAVE_SDL
// One backend for the program: opening a GL context is slow, and SDL and GL live to the end.
struct Window {
    SdlBackend backend;
    std::string error;
    static Window& Get() {
        static Window* window = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            auto* w = new Window;
            SdlOptions options;
            options.width = 540;
            options.height = 960;
            options.offscreen = true;
            options.vsync = false;
            options.noAudio = true;
            if (!w->backend.Init(options)) w->error = "no GL context off screen: " + w->backend.LastError();
            return w;
        }();
        return *window;
    }
};

void DrawLevel(benchmark::State& state, int level) {
    if (level < 0) {
        state.SkipWithError("the shipped levels cannot be read");
        return;
    }
    Window& window = Window::Get();
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    GameSession session(level);
    if (!session.Ok() || !session.RunUntilPlaying() || !session.Settle()) {
        state.SkipWithError("the level never came to rest in play");
        return;
    }
    // The scene's own light, as the window backend sets it.
    Lighting& l = window.backend.renderer()->lighting;
    l.toLight = session.scene.light.toLight;
    l.lightColor = session.scene.light.color;
    l.skyDirection = session.scene.light.skyDirection;
    l.skyColor = session.scene.light.skyColor;
    l.groundColor = session.scene.light.groundColor;
    l.shadowStrength = session.scene.light.shadowStrength;
    // The first frame fills caches (label textures, buffers); the frames after it are the steady ones.
    SdlPixels first = window.backend.RenderToPixels();
    if (first.width == 0) {
        state.SkipWithError(("the frame cannot be drawn: " + window.backend.LastError()).c_str());
        return;
    }
    // The CPU time of every thread (the driver's rasteriser threads too) per frame: steadier than
    // the wall clock on a shared machine.
    const auto processCpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    const double cpuStart = processCpu();
    for (auto _ : state) {
        // Each frame is drawn whole: the window keeps its last picture and draws again only what
        // changed, which at rest is nothing (bench_window_frame times that).
        window.backend.renderer()->ForgetFrame();
        SdlPixels pixels = window.backend.RenderToPixels();
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["cpu_ms_all_threads"] = (processCpu() - cpuStart) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const RenderStats stats = window.backend.renderer()->LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    // The calls of the 3D pass (shadows, opaque, blended, sprites, particles); the rest draw the HUD.
    state.counters["draw_calls_3d"] = stats.drawCalls - stats.canvasRanges;
    state.counters["canvas_ranges"] = stats.canvasRanges;
    state.counters["opaque_renderers"] = stats.opaqueRenderers;
    state.counters["blended_renderers"] = stats.blendedRenderers;
    state.counters["trays"] = Catalogue::TableTrays(level);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
}
#else
void DrawLevel(benchmark::State& state, int) {
    state.SkipWithError("this build has no SDL backend (SDL2, SDL2_mixer, SDL2_ttf or libepoxy missing)");
}
#endif

void DrawLargestLevel(benchmark::State& state) {
    DrawLevel(state, Catalogue::LargestLevel());
}
BENCHMARK(DrawLargestLevel)->Unit(benchmark::kMillisecond);

void DrawSmallestLevel(benchmark::State& state) {
    DrawLevel(state, Catalogue::SmallestLevel());
}
BENCHMARK(DrawSmallestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
