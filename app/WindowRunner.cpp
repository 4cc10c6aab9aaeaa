// The window backend of the app: the SDL backend's window, sound and controller, in real time.
// Compiled to nothing but a null factory where the SDL backend is not part of the build.
#include "app/Backend.h"

#ifdef CAKEDOCK_HAVE_SDL

#include <algorithm>

#include "GameManager.h"
#include "app/AppPaths.h"
#include "app/Scene.h"
#include "app/SceneLighting.h"
#include "platform/Time.h"
#include "platform/sdl/MixerLibrary.h"
#include "platform/sdl/SdlBackend.h"

namespace {

class WindowRunner : public Backend {
public:
    bool Open(const AppOptions& options, std::string& error) override {
        SdlOptions sdl;
        // No smaller than the least a player may resize it to.
        sdl.width = std::max(options.windowWidth, AppOptions::kLeastResizedSide);
        sdl.height = std::max(options.windowHeight, AppOptions::kLeastResizedSide);
        sdl.minWidth = sdl.minHeight = AppOptions::kLeastResizedSide;
        if (options.pixelRatio) sdl.pixelRatio = *options.pixelRatio;
        sdl.showFps = options.fps;
        // The window's shader programs are loaded as the driver's binaries after the first run.
        if (const auto cache = DefaultCacheDir()) sdl.programCacheDir = (*cache / "programs").string();
        // A run started with --mute still opens the sound device: the sound switch may turn
        // the sound on in that run.
        if (backend.Init(sdl)) return true;
        // The backend's message says why and what to run instead.
        error = "the window cannot open: " + backend.LastError();
        return false;
    }

    int Run(Scene& scene, const AppOptions& options) override {
        UseSceneLight(backend, scene.light);
        bool refused = false;
        bool first = true;
        const std::optional<float> seconds = options.seconds;
        backend.Run([&] {
            if (first) {
                first = false;
                refused = ReportStartupErrors(scene);
                if (refused) return false;
            }
            // The frame that builds the level has just been drawn and presented.
            if (options.untilShown && scene.controller && scene.controller->BuildCount() > 0) return false;
            return !seconds || Time::time() < static_cast<double>(*seconds);
        });
        backend.Shutdown();
        return refused ? 2 : 0;
    }

private:
    SdlBackend backend;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowRunner>(); }

void PreloadWindowLibraries() {
    // Kept loaded once loaded; the device's opening finds it so (or a message why it cannot).
    std::string error;
    LoadMixer(error);
}

#elif !defined(__EMSCRIPTEN__)

// (The web build's window is the page: app/WebRunner.cpp.)
std::unique_ptr<Backend> MakeWindowBackend() { return nullptr; }
void PreloadWindowLibraries() {}

#endif
