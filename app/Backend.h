#pragma once
// Backend: what runs the built scene frame after frame: a window with sound (platform/sdl) or the
// headless backend (no window, no sound, fixed 1/60 s steps as fast as the machine goes). The app
// opens one before it builds the scene, since the scene's canvas and camera read the screen it sets,
// then hands it the scene to run. The app owns the backend; the World keeps owning the scene.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"

struct Scene;

class Backend {
public:
    virtual ~Backend() = default;

    // Sets the screen, input, sound and haptics up. False with `error` (one line, for the player)
    // when it cannot, for example without a display.
    virtual bool Open(const AppOptions& options, std::string& error) = 0;
    // The per-user data folder the platform offers, if any.
    virtual std::optional<std::filesystem::path> DataDir() const { return std::nullopt; }
    // Runs frames until the run is over: the window closed, Escape, Application::Quit(), or
    // --seconds of game time. Returns the exit status; a start-up the controller refused (see
    // GameManager::StartupErrors) is reported on stderr and gives 2.
    virtual int Run(Scene& scene, const AppOptions& options) = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// Null when this build has no window backend (SDL2 and its companions were missing).
std::unique_ptr<Backend> MakeWindowBackend();
// --screenshot: the SDL backend on the offscreen video driver, silent, in fixed 1/60 s steps as fast
// as it goes; it plays to the moment asked for, draws that one frame and writes it. Null without SDL.
std::unique_ptr<Backend> MakeScreenshotBackend();

// Loads, on the calling thread, what the window backend would load only while it opens (the sound
// mixer and its score of libraries): for a second core while the app reads the level files and
// opens the window. Nothing where the build has no window backend.
void PreloadWindowLibraries();

// After a frame: true, with the message printed on stderr, when the controller refused to start.
bool ReportStartupErrors(const Scene& scene);
