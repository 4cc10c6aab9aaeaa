#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/AudioDevice.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/StartupMarks.h"
#include "platform/World.h"
#include "platform/headless/HeadlessAudioDevice.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Renderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApi.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/WindowPresent.h"

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
// LeakSanitizer looks at the heap only at exit. Mesa's GL driver keeps a few allocations past the
// end of its context (a megabyte of rasteriser memory among them), and when SDL unloads the
// driver they are reported from an unknown module, with nothing to tell them from ours. In
// sanitizer builds the driver is kept mapped, so its frames keep their name, and its own
// allocations are set aside by name: the leak checker then watches our code, not the driver's.
void KeepGlDriverMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverMapped() {}
#endif

}  // namespace

#if defined(__SANITIZE_ADDRESS__) && defined(__linux__)
// Read by LeakSanitizer at start-up in every program that links the backend.
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }
#endif

namespace {

// Without vsync and without a target frame rate the loop still rests between frames.
constexpr int kUnpacedFrameRate = 120;
// In the background nothing moves: a few frames a second keep events read without using a core.
constexpr int kBackgroundFrameRate = 10;

struct ContextAttempt {
    GlDialect dialect;
    int samples;
    // An off-screen window is never drawn into (screenshots have a target of their own), so it
    // needs neither a depth buffer nor a second colour buffer.
    bool bare;
};

void SetContextAttributes(const ContextAttempt& attempt) {
    SDL_GL_ResetAttributes();
    if (attempt.dialect == GlDialect::Desktop330) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, attempt.bare ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attempt.bare ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples > 1 ? attempt.samples : 0);
}

}  // namespace

struct SdlBackend::Impl {
    SdlOptions options;
    std::string error;
    bool initialized = false;
    Uint32 subsystems = 0;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlDialect dialect = GlDialect::Desktop330;
    int windowSamples = 0;
    bool vsync = false;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<OffscreenTarget> target;
    WindowPresent present;
    SdlInput input;
    std::shared_ptr<SdlAudioDevice> audio;
    std::shared_ptr<HeadlessAudioDevice> silent;
    std::shared_ptr<SdlHaptics> haptics;
    std::function<void(int, int)> resizeHandler;
    bool quit = false;
    float fps = 0.f;
    int drawableW = 0;
    int drawableH = 0;
    int lastDrawCalls = 0;

    bool StartVideo();
    bool CreateWindowAndContext();
    void StartAudio();
    void StartControllers();
    void RefreshGeometry(bool notify);
    void PumpEvents();
    void EndFrameAudio();
    void DrawToWindow();
    void Close();
    // The display's refresh rate in Hz; 60 when the display does not say.
    int RefreshRate() const;
};

int SdlBackend::Impl::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (window != nullptr && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool SdlBackend::Impl::StartVideo() {
    // An earlier off-screen Init may have left its driver choice behind.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // Off screen there is nothing to show, so the offscreen driver is tried first: it needs no
    // display at all. Where it does not exist the usual driver opens a hidden window.
    if (options.offscreen && !driverChosen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            subsystems |= SDL_INIT_VIDEO;
            return true;
        }
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    const std::string advice =
        "Run with --headless to play without a window, or --screenshot FILE to render off screen "
        "(SDL_VIDEODRIVER=offscreen needs EGL and Mesa).";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display available: SDL cannot start its video (") + SDL_GetError() + "). " + advice;
        return false;
    }
    subsystems |= SDL_INIT_VIDEO;
    // SDL falls back on its invisible drivers when no display answers; a window nobody can see
    // would leave the player looking at nothing, so that counts as no display, unless asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && !driverChosen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display available: SDL found no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                "not usable). " + advice;
        return false;
    }
    return true;
}

bool SdlBackend::Impl::CreateWindowAndContext() {
    const int samples = options.smoothEdges ? 0 : std::max(options.msaaSamples, 0);
    std::vector<ContextAttempt> attempts;
    const GlDialect first = options.preferGles ? GlDialect::Es300 : GlDialect::Desktop330;
    const GlDialect second = options.preferGles ? GlDialect::Desktop330 : GlDialect::Es300;
    for (GlDialect d : {first, second}) {
        if (samples > 1) attempts.push_back({d, samples, options.offscreen});
        attempts.push_back({d, 0, options.offscreen});
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const int w = std::max(options.width, 1);
    const int h = std::max(options.height, 1);

    std::string lastError = "no attempt was made";
    for (const ContextAttempt& attempt : attempts) {
        SetContextAttributes(attempt);
        // Multisampling is part of the window's pixel format, so each attempt needs its own window.
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (window == nullptr) {
            lastError = SDL_GetError();
            continue;
        }
        if (options.minWidth > 0 || options.minHeight > 0)
            SDL_SetWindowMinimumSize(window, std::max(options.minWidth, 1), std::max(options.minHeight, 1));
        context = SDL_GL_CreateContext(window);
        if (context != nullptr && SDL_GL_MakeCurrent(window, context) == 0) {
            const bool enough = attempt.dialect == GlDialect::Desktop330 ? epoxy_is_desktop_gl() && epoxy_gl_version() >= 33
                                                                         : epoxy_gl_version() >= 30;
            if (enough) {
                KeepGlDriverMapped();
                dialect = attempt.dialect;
                windowSamples = attempt.samples;
                return true;
            }
            lastError = "the driver gave an older GL (" + std::to_string(epoxy_gl_version()) + ")";
        } else {
            lastError = SDL_GetError();
        }
        if (context != nullptr) SDL_GL_DeleteContext(context);
        context = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    error = "cannot create an OpenGL 3.3 core or OpenGL ES 3.0 context: " + lastError +
            ". Run with --headless to play without drawing.";
    return false;
}

void SdlBackend::Impl::StartAudio() {
    if (options.noAudio) {
        silent = std::make_shared<HeadlessAudioDevice>();
        return;
    }
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        subsystems |= SDL_INIT_AUDIO;
        audio = std::make_shared<SdlAudioDevice>();
        if (audio->Open(why)) return;
        audio.reset();
    } else {
        why = SDL_GetError();
    }
    // Silent, but sounds still take their time, so the game paces itself as it would with sound.
    Log::Warning("no sound device (" + why + "): the game runs silent");
    silent = std::make_shared<HeadlessAudioDevice>();
}

void SdlBackend::Impl::StartControllers() {
    haptics = std::make_shared<SdlHaptics>();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        subsystems |= SDL_INIT_GAMECONTROLLER;
        haptics->Rescan();
    } else {
        Log::Debug(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
    }
}

void SdlBackend::Impl::RefreshGeometry(bool notify) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    input.SetGeometry(ww, wh, dw, dh);
    const bool changed = dw != drawableW || dh != drawableH;
    drawableW = std::max(dw, 1);
    drawableH = std::max(dh, 1);
    // A high-density window draws more pixels than its points: what a finger or the mouse presses
    // is sized in points.
    if (options.pixelRatio > 0.f)
        Screen::SetPixelRatio(options.pixelRatio);
    else if (ww > 0)
        Screen::SetPixelRatio(static_cast<float>(drawableW) / static_cast<float>(ww));
    Screen::SetSize(drawableW, drawableH);
    if (notify && changed && resizeHandler) resizeHandler(drawableW, drawableH);
}

void SdlBackend::Impl::PumpEvents() {
    SDL_Event event;
    bool resized = false;
    while (SDL_PollEvent(&event) != 0) {
        const SdlInput::Outcome outcome = input.Handle(event);
        if (outcome.quit) quit = true;
        if (outcome.resized) resized = true;
        if (outcome.exposed) present.ScreenLost();
        if (outcome.controllerAdded && haptics) haptics->Rescan();
        if (outcome.controllerRemoved && haptics) {
            haptics->DropDetached();
            haptics->Rescan();
        }
    }
    if (resized) RefreshGeometry(true);
    if (audio) audio->Update();
}

void SdlBackend::Impl::EndFrameAudio() {
    if (audio) audio->Flush();
    if (silent) {
        silent->EndFrame();
        // Nobody reads the silent device's records in the app; keep them from piling up.
        silent->ClearPlayed();
    }
}

void SdlBackend::Impl::DrawToWindow() {
    if (window == nullptr || !renderer) return;
    SDL_GL_MakeCurrent(window, context);
    renderer->smoothEdges = options.smoothEdges && renderer->PrepareEdgeSmoothing(drawableW, drawableH);
    renderer->targetKeepsPicture = present.KeepsPicture();
    renderer->Render(0, drawableW, drawableH);
    renderer->targetKeepsPicture = false;
    renderer->smoothEdges = false;
    lastDrawCalls = renderer->LastDrawCalls();
    present.Show(renderer->ScreenChanges(), drawableW, drawableH);
}

void SdlBackend::Impl::Close() {
    if (window != nullptr && context != nullptr) SDL_GL_MakeCurrent(window, context);
    target.reset();
    renderer.reset();
    present.Forget();
    if (audio && AudioDevice::Current() == audio.get()) AudioDevice::Install(nullptr);
    if (silent && AudioDevice::Current() == silent.get()) AudioDevice::Install(nullptr);
    if (audio) audio->Close();
    audio.reset();
    silent.reset();
    if (haptics && Haptics::Current() == haptics.get()) Haptics::Install(nullptr);
    if (haptics) haptics->Close();
    haptics.reset();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    if (subsystems != 0) SDL_QuitSubSystem(subsystems);
    subsystems = 0;
    SDL_Quit();
    initialized = false;
}

SdlBackend::SdlBackend() : impl(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() { Shutdown(); }

const std::string& SdlBackend::LastError() const { return impl->error; }
bool SdlBackend::Initialized() const { return impl->initialized; }
void SdlBackend::SetResizeHandler(std::function<void(int, int)> handler) { impl->resizeHandler = std::move(handler); }
bool SdlBackend::QuitRequested() const { return impl->quit || Application::QuitRequested(); }
void SdlBackend::ClearQuitRequest() { impl->quit = false; }
int SdlBackend::LastDrawCalls() const { return impl->lastDrawCalls; }
float SdlBackend::FramesPerSecond() const { return impl->fps; }
bool SdlBackend::AudioAvailable() const { return impl->audio != nullptr; }
int SdlBackend::DrawableWidth() const { return impl->drawableW; }
int SdlBackend::DrawableHeight() const { return impl->drawableH; }
int SdlBackend::WindowSamples() const { return impl->windowSamples; }

float SdlBackend::GameStep(float realSeconds) { return std::clamp(realSeconds, 0.f, kMaxGameStep); }
Renderer* SdlBackend::renderer() { return impl->renderer.get(); }

bool SdlBackend::Init(const SdlOptions& options) {
    Shutdown();
    Impl& b = *impl;
    b.options = options;
    b.error.clear();
    b.quit = false;
    b.drawableW = b.drawableH = 0;

    if (!b.StartVideo()) {
        b.Close();
        return false;
    }
    MarkStartup("cakedock:video-started");
    if (!b.CreateWindowAndContext()) {
        b.Close();
        return false;
    }
    MarkStartup("cakedock:context-made");
    if (options.vsync) {
        // Adaptive vsync first: a late frame is shown at once instead of waiting a whole refresh.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    b.vsync = !options.offscreen && SDL_GL_GetSwapInterval() != 0;
    if (!options.offscreen) b.present.Choose(b.window, b.vsync);

    GlProgram::UseBinaryCache(options.programCacheDir);
    b.renderer = std::make_unique<Renderer>();
    std::string why;
    if (!b.renderer->Init(b.dialect, options.fontPath, why)) {
        b.error = "the renderer cannot start: " + why;
        b.Close();
        return false;
    }
    MarkStartup("cakedock:renderer-ready");
    // Desktop GL can switch multisampling off (GLES cannot, and has no such switch).
    if (b.windowSamples > 1 && b.dialect == GlDialect::Desktop330) glEnable(GL_MULTISAMPLE);
    Log::Debug(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", " +
               reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    b.RefreshGeometry(false);
    b.StartAudio();
    MarkStartup("cakedock:sound-opened");
    // Nobody holds a game controller to a window nobody sees.
    if (!options.offscreen) b.StartControllers();
    b.initialized = true;
    Reinstall();
    return true;
}

void SdlBackend::Reinstall() {
    Impl* b = impl.get();
    if (b->audio) AudioDevice::Install(b->audio);
    if (b->silent) AudioDevice::Install(b->silent);
    if (b->haptics) Haptics::Install(b->haptics);
    World::SetInputPhase([b] {
        if (b->initialized) b->PumpEvents();
        Platform::BeginFrame();
    });
    World::SetDrawPhase([b] {
        if (!b->initialized) return;
        b->EndFrameAudio();
        if (!b->options.offscreen) b->DrawToWindow();
    });
}

void SdlBackend::Run(std::function<bool()> keepRunning) {
    Impl& b = *impl;
    if (!b.initialized) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 fpsStart = last;
    int fpsFrames = 0;
    float dt = 1.f / 60.f;
    int framesRun = 0;
    while (!QuitRequested()) {
        World::Step(SdlBackend::GameStep(dt), dt);
        // The first frames' ends, with the start-up's other marks.
        static constexpr const char* kFirstFrames[] = {"cakedock:frame-1", "cakedock:frame-2", "cakedock:frame-3"};
        if (framesRun < 3) MarkStartup(kFirstFrames[framesRun++]);
        if (keepRunning && !keepRunning()) break;
        if (QuitRequested()) break;

        // Pacing: the display's refresh does it when vsync is on and no slower rate is asked for;
        // sleeping on top of vsync would only make frames miss their refresh.
        const int target = Application::TargetFrameRate();
        int pace = target > 0 ? target : (b.vsync ? 0 : kUnpacedFrameRate);
        if (b.vsync && pace > 0 && pace >= b.RefreshRate() - 1) pace = 0;
        if (Application::IsPausedBy(PauseReason::Background)) pace = kBackgroundFrameRate;
        if (pace > 0) {
            const double frameSeconds = 1.0 / pace;
            for (;;) {
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
                if (spent >= frameSeconds) break;
                const double left = frameSeconds - spent;
                // Sleep most of the wait; the last millisecond is spun, as sleeps overshoot.
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;

        ++fpsFrames;
        const double window = static_cast<double>(now - fpsStart) / frequency;
        if (window >= 1.0) {
            b.fps = static_cast<float>(fpsFrames / window);
            fpsFrames = 0;
            fpsStart = now;
            if (b.options.showFps && b.window != nullptr) {
                const std::string title = b.options.title + "  " + std::to_string(static_cast<int>(b.fps + 0.5f)) +
                                          " fps, " + std::to_string(b.lastDrawCalls) + " draw calls";
                SDL_SetWindowTitle(b.window, title.c_str());
            }
        }
    }
}

SdlPixels SdlBackend::RenderToPixels() {
    Impl& b = *impl;
    if (!b.initialized || !b.renderer) {
        b.error = "the SDL backend is not running (Init it first)";
        return {};
    }
    SDL_GL_MakeCurrent(b.window, b.context);
    const int w = Screen::Width();
    const int h = Screen::Height();
    // Edges are smoothed by a filter over the 3D pass where the driver has what it takes: a
    // software GL pays for every sample of a multisampled target (four times the memory and most of
    // a screenshot's time), the filter about a tenth of that. Else four samples as before.
    b.renderer->smoothEdges = b.renderer->PrepareEdgeSmoothing(w, h);
    const int samples = b.renderer->smoothEdges ? 0 : std::max(b.options.msaaSamples, 4);
    if (!b.target || b.target->Width() != w || b.target->Height() != h || b.target->HasDepth() == b.renderer->smoothEdges) {
        b.target = std::make_unique<OffscreenTarget>();
        std::string why;
        if (!b.target->Create(w, h, samples, why, /*withDepth=*/!b.renderer->smoothEdges)) {
            b.error = "cannot render a screenshot: " + why;
            b.target.reset();
            return {};
        }
    }
    b.renderer->Render(b.target->Framebuffer(), w, h);
    b.renderer->smoothEdges = false;
    b.lastDrawCalls = b.renderer->LastDrawCalls();
    return b.target->Read();
}

bool SdlBackend::RenderScreenshot(const std::string& path) {
    const SdlPixels pixels = RenderToPixels();
    if (pixels.Empty()) return false;
    // The frame is read; its targets go before the file is encoded, so the two never take memory
    // at the same time.
    impl->target.reset();
    if (impl->renderer) impl->renderer->ReleaseEdgeSmoothing();
    return WritePng(path, pixels, impl->error);
}

void SdlBackend::Shutdown() {
    Impl& b = *impl;
    if (b.window == nullptr && b.subsystems == 0 && !b.initialized) return;
    // The World keeps running without us (the headless phases are the app's to install).
    World::SetInputPhase(&Platform::BeginFrame);
    World::SetDrawPhase({});
    b.Close();
}
