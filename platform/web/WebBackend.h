#pragma once
// WebBackend: the game in a web page, on emscripten's html5 API: a canvas with a WebGL2 (OpenGL ES
// 3.0) context drawn by the same Renderer as the window, frames on the browser's animation frames,
// touch and mouse from the page's events, sound through OpenAL (Web Audio), taps through the page's
// vibration call, and the settings file mirrored into the browser's storage (WebStorage.h).
//
// The canvas follows its CSS size: it is drawn at CSS pixels x the device pixel ratio, the ratio
// capped at 2 (phones have 3x screens; the 2.25 times the pixels of 2x cost a phone's GPU and
// battery more than they show). Every frame checks the size, so a resize or a turn of the phone
// sets the Screen (and through it the camera and the canvas) as a window's resize does.
//
// While the page is hidden the World is not stepped at all (no game time passes, so routines, tweens
// and timers wait) and the sound is paused; the first frame after it comes back counts as a normal
// one. The app owns the one WebBackend; the World and the scene stay the app's.
//
// A browser may take the WebGL context away (short of memory, or the page long in the background):
// the page then draws nothing and the game goes on; when the context comes back, the renderer makes
// all its GL objects again and the next frame shows the game where it is.
#include <functional>
#include <memory>
#include <string>

class Renderer;

struct WebOptions {
    // The canvas's CSS selector.
    std::string canvas = "#canvas";
    // The cap on drawable pixels per CSS pixel; the page's address may ask for another with
    // ?ratio=N (0.5 to 3), for a phone too slow for 2x or one worth 3x.
    float maxPixelRatio = 2.f;
    bool noAudio = false;
    // Shipped with the page (the build packs it at this path).
    std::string fontPath = "/fonts/DejaVuSans-Bold.ttf";
};

class WebBackend {
public:
    WebBackend();
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Makes the WebGL2 context and the renderer, sets the Screen, opens the sound (or runs silent
    // with one warning) and hooks up the page's events; false with LastError() when the browser has
    // no WebGL2.
    bool Init(const WebOptions& options);
    const std::string& LastError() const;

    // The World's input and draw phases and the sound and haptics devices, again (see SdlBackend).
    void Reinstall();

    // Starts the animation-frame loop; `eachFrame` runs after every step (may be empty). This never
    // returns to its caller: the page runs the frames from here on, so whatever the loop needs must
    // outlive the caller's stack (emscripten's main-loop rule).
    [[noreturn]] void Run(std::function<void()> eachFrame);

    bool Hidden() const;
    // Whether the WebGL context is lost now (nothing is drawn; the game goes on), and how many lost
    // contexts came back and were filled again (Renderer::RecreateGpuResources).
    bool ContextLost() const;
    int ContextRestores() const;
    // Whether the sound device is open (it opens at the page's first touch, click or key), and what
    // runs once it has opened (in that touch's event, before the next frame).
    bool SoundOpen() const;
    void OnSoundOpened(std::function<void()> handler);
    // Drawable pixels per CSS pixel (the device ratio as capped).
    float PixelRatio() const;
    // What the last frame took on the main thread (the step and the GL calls; the GPU's own work
    // may go on after), in milliseconds.
    double LastStepMs() const;
    Renderer* renderer();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
