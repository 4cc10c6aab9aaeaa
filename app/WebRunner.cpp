// The web page's backend of the app: the web backend's canvas, sound and storage on the browser's
// animation frames. It also offers the page a read-only probe of the game (for the page's tests and
// measurements: the clock, the state, the tutorial's caption, where trays and buttons are in CSS
// pixels, and a winning line for the level's start); the probe changes nothing in the game.
// Compiled only in the web build.
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "app/Autoplay.h"
#include "app/Backend.h"
#include "app/Pictures.h"
#include "app/SoundBank.h"
#include "SoundsManager.h"
#include "app/Scene.h"
#include "app/SceneLighting.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/RectTransformUtility.h"
#include "platform/CanvasGroup.h"
#include "platform/Screen.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/TweenManager.h"
#include "platform/World.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"
#include "solver/Solver.h"

namespace {

using Json = nlohmann::json;

// The page's in-memory folder that Settings writes and WebStorage mirrors.
constexpr const char* kDataDir = "/data";
// Game time with nothing moving before the page does the work start-up left for later.
constexpr double kQuietBeforeLaterWork = 0.25;
// The sound bank's part synthesised in one quiet frame, in note samples: a few milliseconds, where
// the whole bank at once took a frame of 70-80 ms.
constexpr std::size_t kSoundSamplesPerFrame = 50'000;

// What the loop and the probe need; it outlives RunApp's stack, which the main loop leaves behind.
struct Page {
    WebBackend backend;
    WebStorage storage;
    Scene scene;
    bool checked = false;
    // The first frame drawn with a level on the table, in the page's clock (ms), for measurements.
    bool levelShown = false;
    bool picturesPainted = false;
    bool soundsMade = false;
    bool levelsRead = false;
    // Since when (game time) nothing is pending and no tween has started or ended.
    double quietSince = 0.0;
    std::size_t lastTweens = 0;
    std::string reply;
};

Page& ThePage() {
    static Page* page = new Page();
    return *page;
}

// clang-format off
// The frame just drawn is shown at the next animation frame: that moment is the one recorded (as the
// bare page of bench/web records its own first frame).
EM_JS(void, cakedock_mark_level_shown, (), {
    if (typeof window === "undefined") return;
    performance.mark("cakedock:level-drawn");
    requestAnimationFrame(function() {
        window.cakedockLevelShownAt = performance.now();
        performance.mark("cakedock:level-shown");
    });
});
// clang-format on

// The sound bank synthesised and in the sound manager's hands (SoundBank::Hear), once.
void HearSounds(Page& page) {
    if (page.soundsMade) return;
    page.soundsMade = true;
    if (SoundsManager* sounds = page.scene.sounds.Get()) SoundBank::Hear(*sounds);
}

bool Busy(const GameManager& controller) {
    const GameState state = controller.currentState();
    return World::HasPendingWork() || (state != GameState::Playing && state != GameState::GameOver);
}

void EachFrame(Page& page) {
    page.storage.Sync();
    GameManager* controller = page.scene.controller.Get();
    if (!page.checked) {
        page.checked = true;
        // A catalogue the controller refused leaves the page with its message in the console.
        ReportStartupErrors(page.scene);
    }
    if (!controller) return;
    const std::size_t tweens = TweenManager::ActiveCount();
    if (Busy(*controller) || tweens != page.lastTweens) page.quietSince = Time::time();
    page.lastTweens = tweens;
    // The level shows from its build on (its trays fly in while it is Building).
    const GameState state = controller->currentState();
    if (!page.levelShown && controller->BuildCount() > 0 && state != GameState::Initing) {
        page.levelShown = true;
        cakedock_mark_level_shown();
    }
    // What start-up left for later, in the quiet frames once the level has shown: the end screen's
    // pictures, one a frame (one still unpainted when it first shows paints then), then the sound
    // bank a part a frame (the first touch makes what is left at once), then the other level files,
    // one a frame (a level first built before that reads its file then): a file that cannot be
    // played says so in the log, and the game passes that level over.
    if (page.levelShown && Time::time() - page.quietSince > kQuietBeforeLaterWork) {
        if (!page.picturesPainted) {
            page.picturesPainted = !Pictures::PaintNextDeferred();
        } else if (!page.soundsMade) {
            if (!SoundBank::SynthesiseSome(kSoundSamplesPerFrame)) HearSounds(page);
        } else if (!page.levelsRead) {
            ModelManager* catalogue = page.scene.model.Get();
            page.levelsRead = !catalogue || !catalogue->ReadNextLevel();
        }
    }
}

// Screen pixels (origin bottom left) to the page's CSS pixels (origin top left).
Json CssPoint(Vec2 screen, float ratio) {
    return {{"x", screen.x / ratio}, {"y", (static_cast<float>(Screen::Height()) - screen.y) / ratio}};
}

// A screen rectangle in CSS pixels: {left, top, right, bottom}.
Json CssRect(const Rect& r, float ratio) {
    const float height = static_cast<float>(Screen::Height());
    return {{"left", r.min.x / ratio}, {"right", r.max.x / ratio}, {"top", (height - r.max.y) / ratio},
            {"bottom", (height - r.min.y) / ratio}};
}

// The screen rectangle of a tray's collider box, in CSS pixels: {left, top, right, bottom}.
Json CssBox(const Camera& camera, const BoxCollider& box, float ratio) {
    const Transform& space = box.transform();
    Vec2 low{1e9f};
    Vec2 high{-1e9f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const Vec3 at = camera.WorldToScreenPoint(space.TransformPoint(box.center + sign * box.size));
        low = glm::min(low, Vec2(at.x, at.y));
        high = glm::max(high, Vec2(at.x, at.y));
    }
    const float height = static_cast<float>(Screen::Height());
    return {{"left", low.x / ratio}, {"right", high.x / ratio}, {"top", (height - high.y) / ratio},
            {"bottom", (height - low.y) / ratio}};
}

// The probe's answer as text, kept until the next call.
const char* Reply(Page& page, const Json& out) {
    page.reply = out.dump();
    return page.reply.c_str();
}

class WebRunner : public Backend {
public:
    bool Open(const AppOptions& options, std::string& error) override {
        Page& page = ThePage();
        WebOptions web;
        web.noAudio = options.mute;
        if (!page.backend.Init(web)) {
            error = "the page cannot draw: " + page.backend.LastError();
            return false;
        }
        page.storage.Restore(kDataDir);
        return true;
    }

    std::optional<std::filesystem::path> DataDir() const override { return std::filesystem::path(kDataDir); }

    int Run(Scene& scene, const AppOptions&) override {
        Page& page = ThePage();
        page.scene = scene;
        UseSceneLight(page.backend.renderer(), scene.light);
        page.backend.OnSoundOpened([&page] { HearSounds(page); });
        page.backend.Run([&page] { EachFrame(page); });
    }
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WebRunner>(); }

// The probe, called by the page's tests: JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cakedock_probe() {
    Page& page = ThePage();
    const float ratio = page.backend.PixelRatio();
    Json out;
    out["time"] = Time::time();
    out["frames"] = Time::frameCount();
    out["hidden"] = page.backend.Hidden();
    out["sound"] = page.backend.SoundOpen();
    out["soundsMade"] = page.soundsMade;
    out["picturesPainted"] = page.picturesPainted;
    out["levelsRead"] = page.levelsRead;
    out["contextLost"] = page.backend.ContextLost();
    out["contextRestores"] = page.backend.ContextRestores();
    out["stepMs"] = page.backend.LastStepMs();
    out["screen"] = {{"width", Screen::Width()}, {"height", Screen::Height()}, {"ratio", ratio}};
    GameManager* controller = page.scene.controller.Get();
    if (controller) {
        const BoardSnapshot board = SnapshotOfGame(*controller);
        out["state"] = ToString(controller->currentState());
        out["level"] = controller->levelIndex;
        out["build"] = controller->BuildCount();
        out["tutorial"] = controller->showingTutorial;
        out["won"] = board.won;
        out["lost"] = board.lost;
        out["busy"] = Busy(*controller);
        out["quietFor"] = Time::time() - page.quietSince;
        out["tweens"] = TweenManager::ActiveCount();
        const Camera* camera = Camera::Main();
        Json trays = Json::array();
        for (const BoardSnapshot::Tray& t : board.table) {
            if (!t.onTable) continue;
            Json tray = {{"id", t.id}, {"open", t.open}};
            const Ref<Tile3DView>* view = controller->TileViewsDict().Find(t.id);
            if (camera && view && *view) {
                const Vec3 at = camera->WorldToScreenPoint((*view)->transform().position());
                tray["centre"] = CssPoint({at.x, at.y}, ratio);
                if (const BoxCollider* box = (*view)->gameObject().GetComponentInChildren<BoxCollider>())
                    tray["box"] = CssBox(*camera, *box, ratio);
            }
            trays.push_back(std::move(tray));
        }
        out["trays"] = std::move(trays);
        Json draws = Json::array();
        for (std::size_t i = 0; i < board.drawButtons.size(); ++i) draws.push_back(board.drawButtons[i]);
        out["drawButtons"] = std::move(draws);
        // What takes a press on the HUD and by the docks, shown now: each button's target.
        Json buttons = Json::array();
        const auto add = [&](const char* name, const GameObject* object) {
            const RectTransform* rect = object ? object->rectTransform() : nullptr;
            if (rect && object->activeInHierarchy())
                buttons.push_back({{"name", name}, {"box", CssRect(RectTransformUtility::ScreenRect(*rect), ratio)}});
        };
        const Hud& hud = page.scene.hud;
        for (const auto& [name, button] : {std::pair{"hint", hud.hintButton.Get()}, {"pause", hud.pauseButton.Get()},
                                           {"settings", hud.settingsButton.Get()}, {"previous", hud.previousButton.Get()},
                                           {"restart", hud.restartButton.Get()}, {"next", hud.nextButton.Get()}})
            add(name, button ? &button->gameObject() : nullptr);
        for (const Ref<Dock3DView>& dock : controller->CurrDockViews())
            if (dock) add("draw", dock->drawCardButton.Get());
        out["buttons"] = std::move(buttons);
    }
    const GameOverView* end = page.scene.hud.gameOver.Get();
    const Button* endButton = end ? end->endGameButton.Get() : nullptr;
    out["endButton"] = nullptr;
    if (endButton && endButton->IsInteractable() && endButton->gameObject().activeInHierarchy()) {
        if (const std::optional<Vec2> point = PressPointOf(*endButton)) out["endButton"] = CssPoint(*point, ratio);
    }
    const TutorialView* tutorial = page.scene.hud.tutorial.Get();
    if (tutorial && tutorial->tutorialCaption && tutorial->tutorialCaption->gameObject().activeInHierarchy()) {
        const CanvasGroup* group = tutorial->tutorialCanvas.Get();
        const float alpha = group ? group->alpha : 1.f;
        out["caption"] = alpha > 0.01f ? tutorial->tutorialCaption->text : "";
    }
    return Reply(page, out);
}

// Where a press plays this tray now (CSS pixels), or null when other trays hide all of it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cakedock_tray_point(int id) {
    Page& page = ThePage();
    Json out = nullptr;
    GameManager* controller = page.scene.controller.Get();
    const Ref<Tile3DView>* view = controller ? controller->TileViewsDict().Find(id) : nullptr;
    if (view && *view) {
        if (const std::optional<Vec2> point = TapPointOf(**view)) out = CssPoint(*point, page.backend.PixelRatio());
    }
    return Reply(page, out);
}

// Where a press reaches dock `dock`'s draw button now (CSS pixels), or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cakedock_draw_point(int dock) {
    Page& page = ThePage();
    Json out = nullptr;
    GameManager* controller = page.scene.controller.Get();
    if (controller && dock >= 0 && static_cast<std::size_t>(dock) < controller->CurrDockViews().size()) {
        const Dock3DView* view = controller->CurrDockViews()[static_cast<std::size_t>(dock)].Get();
        const GameObject* object = view ? view->drawCardButton.Get() : nullptr;
        const Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (button) {
            if (const std::optional<Vec2> point = PressPointOf(*button)) out = CssPoint(*point, page.backend.PixelRatio());
        }
    }
    return Reply(page, out);
}

// A winning line for the level in play, from its start: [{"tap": id} | {"draw": dock}, ...]; empty
// when the solver finds none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cakedock_plan() {
    Page& page = ThePage();
    Json out = Json::array();
    GameManager* controller = page.scene.controller.Get();
    const ModelManager* catalogue = controller ? controller->modelManager.Get() : nullptr;
    const LevelData* record = catalogue ? catalogue->FindLevel(controller->levelIndex) : nullptr;
    if (record) {
        const SolveResult result = Solve(*record, controller->showingTutorial);
        for (const SolverMove& move : result.moves) out.push_back({{move.IsTap() ? "tap" : "draw", move.value}});
    }
    return Reply(page, out);
}

#endif
