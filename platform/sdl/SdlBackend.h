#pragma once
// SdlBackend: the game's window, GL context, sound device and game controller on SDL2. It owns all
// of them (through a private implementation, so no SDL or GL header leaks to its callers) and
// hooks itself into the World: the input phase pumps SDL's events into Input and then runs
// Platform::BeginFrame; the draw phase renders the scene and the canvases and presents the frame.
// The app owns the one SdlBackend; the World and the scene stay the app's.
//
// Typical use:
//   SdlBackend backend;
//   if (!backend.Init(options)) { print backend.LastError(); suggest --headless / --screenshot }
//   backend.SetResizeHandler([&](int w, int h) { controller.Refit(w, h); });
//   backend.Run([&] { return !done; });        // or, for a screenshot:
//   ... World::Step(...) as often as wanted ...; backend.RenderScreenshot("shot.png");
//   backend.Shutdown();                         // also done by the destructor
//
// After World::Reset or Platform::ResetServices call Reinstall().
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/Pixels.h"

struct SdlOptions {
    // Window size in screen coordinates; with highDpi the drawable may have more pixels, and the
    // Screen is always given the drawable's size.
    int width = 540;
    int height = 960;
    bool resizable = true;
    // The least size a player may make the window (0: no bound).
    int minWidth = 0;
    int minHeight = 0;
    // Pixels per point the game is told (Screen::PixelRatio); 0: what the window measures, its
    // drawable's pixels per window point.
    float pixelRatio = 0.f;
    bool highDpi = true;
    bool vsync = true;
    // Multisampling of the window's frame buffer; 0 turns it off. Asked for, and dropped when
    // the driver refuses it. Used only without smoothEdges.
    int msaaSamples = 4;
    // The window's 3D view is smoothed by the edge filter (see EdgeSmoother.h) rather than by
    // multisampling: on a GPU that pays for every sample, as a software GL does (and a phone's
    // fill rate), the filter costs a fraction of four samples. Without it (or where the filter
    // cannot be made) the window takes msaaSamples.
    bool smoothEdges = true;
    // No visible window (and no game controllers or their rumble): for screenshots on the
    // offscreen video driver or under a display that should not see a window. The draw phase then
    // draws nothing; RenderScreenshot draws on demand.
    bool offscreen = false;
    // No sound device is opened at all (the game is silent without a warning).
    bool noAudio = false;
    // Ask for OpenGL ES 3.0 before desktop GL 3.3 (as on phones); desktop GL is the default,
    // with GLES only as the fallback.
    bool preferGles = false;
    // Show the measured frame rate in the window title.
    bool showFps = false;
    std::string title = "cakedock";
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Where the renderer keeps its linked shader programs as the GL driver's binaries, to load
    // them next time instead of compiling them (see GlProgram.h); empty: compiled every time.
    std::string programCacheDir;
};

class Renderer;

class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and GL context, the sound device (or runs silent with one warning) and any
    // game controller; sets Screen's size and makes itself the platform's backend (Reinstall).
    // False with LastError() set when there is no display or no usable GL; nothing is left open
    // then. A second Init shuts the first down.
    bool Init(const SdlOptions& options);
    const std::string& LastError() const;
    bool Initialized() const;

    // Makes this backend the platform's again: the World's input and draw phases, and its sound
    // and haptics devices. Init does it once; call it again after World::Reset (which drops the
    // phases) or Platform::ResetServices (which drops the devices).
    void Reinstall();

    // A slow frame is stepped in full, so that a machine drawing only a few frames a second
    // still plays every animation at its own speed; a frame longer than this is a stall (a
    // dragged window, a debugger, a suspended laptop), stepped by this much only, so the game does
    // not jump ahead.
    static constexpr float kMaxGameStep = 0.5f;
    // The game time a frame of `realSeconds` is stepped by.
    static float GameStep(float realSeconds);

    // The real-time main loop: each frame steps the World by the real frame time (GameStep: at
    // most kMaxGameStep of game time per frame), paces itself to
    // Application's target frame rate (vsync where the display has it), and then asks
    // keepRunning (may be empty). It returns when keepRunning says false, the window closes,
    // Escape is released or Application::Quit() was called.
    void Run(std::function<bool()> keepRunning = {});

    // Draws one frame of the current scene off screen and writes it as a PNG; false with
    // LastError() set when it cannot render or write.
    bool RenderScreenshot(const std::string& path);
    // Draws one frame of the current scene off screen and returns its pixels (empty on failure).
    SdlPixels RenderToPixels();

    // Called after Screen::SetSize when the drawable changes size, with the new size in pixels.
    void SetResizeHandler(std::function<void(int width, int height)> handler);

    // The window was closed or Escape released (also true after Application::Quit()).
    bool QuitRequested() const;
    // Forgets the window's quit request, for a game that asks before it quits (Application's
    // own request is Application's to reset).
    void ClearQuitRequest();

    // Draw calls issued by the last drawn frame.
    int LastDrawCalls() const;
    // Frames per second measured over the last second of Run.
    float FramesPerSecond() const;
    // Whether a sound device is open (false when silent).
    bool AudioAvailable() const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    // Samples per pixel of the window's frame buffer (0: not multisampled).
    int WindowSamples() const;

    // Null before Init.
    Renderer* renderer();

    // Closes everything and takes the backend's devices out of the platform; the World keeps
    // Platform::BeginFrame as its input phase and draws nothing. Safe to call twice.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
