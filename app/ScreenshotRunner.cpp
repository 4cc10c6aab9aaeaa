// The screenshot backend of the app: `cakedock --screenshot FILE`. The SDL backend on the offscreen
// video driver, silent, stepped in fixed 1/60 s frames as fast as the machine goes, so the picture
// shows the same moment of game time on every machine however slowly it draws. Only the last
// frame is drawn. Compiled to a null factory where the SDL backend is not part of the build.
#include "app/Backend.h"

#ifdef CAKEDOCK_HAVE_SDL

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "Dock3DView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "app/Autoplay.h"
#include "app/HintView.h"
#include "app/Scene.h"
#include "app/SceneLighting.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/sdl/SdlBackend.h"

namespace {

constexpr float kStep = 1.f / 60.f;
// Game time a wait of the script may take before the run is called stuck; a level builds in a
// second or two and every animation of a play is shorter still.
constexpr float kPatience = 60.f;
// From the tap on a tray that matches: its cakes have gathered (0.35 s) and the burst, half a
// second long, is at its brightest.
constexpr float kBurstDelay = 0.6f;
// From the forced win: the end screen's fade (1 s), then the unlock widget's fade and its fill of
// one step (1 s), with a little to spare.
constexpr float kEndScreenDelay = 2.8f;
// Plays tried in search of a burst before the script gives up.
constexpr int kMaxPlaysBeforeBurst = 12;
// A slot of a tray's colour list that holds no cake.
constexpr int kEmptySlot = -1;

// The stop signal (SIGINT from Ctrl-C, or SIGTERM) that arrived during the run; 0 while none did.
// The run checks it every frame, and after tidying up dies of it, so a shell or script sees the
// run stopped as it asked.
volatile sig_atomic_t stopSignal = 0;

struct sigaction formerInt {}, formerTerm {};

void NoteStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &formerInt);
    sigaction(SIGTERM, &action, &formerTerm);
}

// Back to what the process had before the run (the default, in the program).
void ReleaseStopSignals() {
    sigaction(SIGINT, &formerInt, nullptr);
    sigaction(SIGTERM, &formerTerm, nullptr);
}

void DieOfStopSignal() {
    const int signal = stopSignal;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    ReleaseStopSignals();  // only where the signal is blocked or caught further up
}

int Frames(float seconds) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(seconds) / static_cast<double>(kStep) - 1e-6)));
}

bool IsEmptyDock(const Dock3DView& dock) {
    const Tile3DView* tray = dock.docksTileView.Get();
    if (tray == nullptr || !tray->tileData) return true;
    for (int c : *tray->tileData)
        if (c != kEmptySlot) return false;
    return true;
}

// Drives the scene to the moment the picture shows. Every wait is in frames of game time; a wait
// that runs out is a message for the player, not a picture of the wrong moment.
class Director {
public:
    explicit Director(Scene& s) : scene(s) {}

    std::string error;

    // One frame; false when the controller refused to start (reported on stderr) or a stop signal came.
    bool Step() {
        if (stopSignal != 0) return false;
        World::Step(kStep);
        ++frames;
        if (frames == 1 && ReportStartupErrors(scene)) {
            refused = true;
            return false;
        }
        return true;
    }
    bool Refused() const { return refused; }

    bool StepFor(float seconds) {
        const int end = frames + Frames(seconds);
        while (frames < end)
            if (!Step()) return false;
        return true;
    }

    bool StepUntil(const std::function<bool()>& done, float seconds, const std::string& what) {
        const int end = frames + Frames(seconds);
        while (!done()) {
            if (frames >= end) {
                error = what + " within " + std::to_string(static_cast<int>(seconds)) + " s of game time";
                return false;
            }
            if (!Step()) return false;
        }
        return true;
    }

    bool UntilPlaying(const std::string& what) {
        // The first frame runs the controller's start, which says whether the game starts at all.
        if (frames == 0 && !Step()) return false;
        if (!scene.controller) {
            error = what + ": this scene has no game controller";
            return false;
        }
        return StepUntil([this] { return scene.controller && scene.controller->currentState() == GameState::Playing; },
                         kPatience, what);
    }

    // Playing, and nothing of the last play still running: a tray landing whole in a dock keeps
    // the docks busy for a moment after the controller is back in Playing.
    bool UntilQuiet() {
        if (!UntilPlaying("the game did not come back to play")) return false;
        return StepUntil(
            [] { return !World::HasPendingWork(); },
            kPatience, "the table did not come to rest");
    }

    // The open tray that the first dock able to take it would take with a match (a burst), else
    // the open tray an empty dock would take whole; 0 when neither exists.
    struct Choice {
        int trayId = 0;
        bool bursts = false;
    };
    Choice ChooseTray() {
        GameManager& controller = *scene.controller;
        Choice whole;
        for (const auto& [id, view] : controller.TileViewsDict()) {
            if (!view || !scene.model->CanPlayTile(id)) continue;
            std::vector<Ref<Dock3DView>>& docks = controller.CurrDockViews();
            for (std::size_t i = 0; i < docks.size(); ++i) {
                if (!docks[i] || !controller.CheckTileMatchesDock(id, static_cast<int>(i))) continue;
                if (!IsEmptyDock(*docks[i])) return {id, true};
                if (whole.trayId == 0) whole = {id, false};
                break;
            }
        }
        return whole;
    }

    void Tap(int trayId) {
        const Ref<Tile3DView>* view = scene.controller->TileViewsDict().Find(trayId);
        const Camera* camera = Camera::Main();
        if (view == nullptr || !*view || camera == nullptr) return;
        const Vec3 s = camera->WorldToScreenPoint((*view)->transform().position());
        Input::InjectTap({s.x, s.y});
    }

    // Plays trays that land whole until one that bursts is open, plays it and stops mid-burst.
    bool ToBurst() {
        if (!UntilPlaying("the first level was not built")) return false;
        for (int play = 0; play < kMaxPlaysBeforeBurst; ++play) {
            if (!UntilQuiet()) return false;
            const Choice choice = ChooseTray();
            if (choice.trayId == 0) break;
            Tap(choice.trayId);
            if (!StepUntil([this] { return scene.controller->currentState() != GameState::Playing; }, 1.f,
                           "the tap on tray " + std::to_string(choice.trayId) + " was not taken"))
                return false;
            if (choice.bursts) return StepFor(kBurstDelay);
        }
        error = "no play of this level leads to a burst within " + std::to_string(kMaxPlaysBeforeBurst) +
                " plays without drawing from the deck; try another --level";
        return false;
    }

    bool ToEndScreen() {
        if (!UntilPlaying("the first level was not built")) return false;
        Input::InjectKeyUp(Key::G);
        if (!StepUntil([this] { return scene.controller->currentState() == GameState::GameOver; }, 1.f,
                       "the forced win (key G) did not end the level"))
            return false;
        return StepFor(kEndScreenDelay);
    }

    // The hint button pressed once the level is quiet, the picture once the hint shows (a lit
    // move, the panel that says no line is left, or the note that none was found).
    bool ToHint() {
        if (!UntilPlaying("the first level was not built") || !UntilQuiet()) return false;
        // Held by a Ref: the frames stepped below could destroy the view.
        const Ref<HintView> hint = scene.hud.hint;
        const std::optional<Vec2> point = hint && hint->button ? PressPointOf(*hint->button) : std::nullopt;
        if (!point) {
            error = "the hint button cannot be pressed";
            return false;
        }
        Input::InjectTap(*point);
        const auto thinking = [hint] {
            if (!hint) return false;
            const HintView::Phase phase = hint->CurrentPhase();
            return phase == HintView::Phase::Idle || phase == HintView::Phase::Waiting ||
                   phase == HintView::Phase::Searching;
        };
        if (!StepFor(0.1f)) return false;
        if (!StepUntil(
                [&] {
                    // The search runs on its own thread: game time waits for it.
                    if (hint && hint->CurrentPhase() == HintView::Phase::Searching)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return !thinking();
                },
                kPatience, "the hint did not show"))
            return false;
        return StepFor(0.3f);
    }

    bool ToMoment(const AppOptions& options) {
        switch (options.screenshotScript) {
            case ScreenshotScript::Hint:
                return ToHint();
            case ScreenshotScript::Burst:
                return ToBurst();
            case ScreenshotScript::Win:
                return ToEndScreen();
            case ScreenshotScript::None:
                break;
        }
        if (options.screenshotAt) {
            // --at 0 still runs the first frame: before it nothing has started, not even the camera.
            while (frames < Frames(*options.screenshotAt))
                if (!Step()) return false;
            return true;
        }
        // A scene without a controller (the flat board) is laid out from its first frame.
        if (!scene.controller) return Step();
        return UntilPlaying("the first level was not built");
    }

private:
    Scene& scene;
    int frames = 0;
    bool refused = false;
};

class ScreenshotRunner : public Backend {
public:
    bool Open(const AppOptions& options, std::string& error) override {
        // A picture needs no display and no sound card; a driver the caller chose is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // SDL would turn Ctrl-C and SIGTERM into a quit event, which a run with no window never
        // reads; the run catches them itself.
        setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
        CatchStopSignals();
        SdlOptions sdl;
        sdl.width = options.windowWidth;
        sdl.height = options.windowHeight;
        // The picture has exactly the pixels --size asks for.
        sdl.highDpi = false;
        sdl.pixelRatio = options.pixelRatio.value_or(1.f);
        sdl.resizable = false;
        sdl.vsync = false;
        sdl.offscreen = true;
        sdl.noAudio = true;
        // Only the off-screen target is drawn into, and it is multisampled by itself.
        sdl.msaaSamples = 0;
        if (backend.Init(sdl)) return true;
        error = "cannot render " + options.screenshotFile.value_or("the screenshot") + " off screen: " + backend.LastError();
        return false;
    }

    int Run(Scene& scene, const AppOptions& options) override {
        UseSceneLight(backend, scene.light);
        Director director(scene);
        int status = 0;
        if (!director.ToMoment(options)) {
            if (stopSignal != 0) {
                std::fprintf(stderr, "cakedock: --screenshot: stopped by %s before the picture was taken; nothing was written\n",
                             stopSignal == SIGINT ? "Ctrl-C (SIGINT)" : "SIGTERM");
                backend.Shutdown();
                DieOfStopSignal();
                return 2;
            }
            if (!director.Refused()) std::fprintf(stderr, "cakedock: --screenshot: %s\n", director.error.c_str());
            status = 2;
        } else if (!backend.RenderScreenshot(*options.screenshotFile)) {
            std::fprintf(stderr, "cakedock: %s\n", backend.LastError().c_str());
            status = 2;
        }
        backend.Shutdown();
        ReleaseStopSignals();
        return status;
    }

private:
    SdlBackend backend;
};

}  // namespace

std::unique_ptr<Backend> MakeScreenshotBackend() { return std::make_unique<ScreenshotRunner>(); }

#else

std::unique_ptr<Backend> MakeScreenshotBackend() { return nullptr; }

#endif
