/*
 * Sets up the process-wide World, backend and settings in a fixed order, builds the scene on them,
 * then advances it one frame at a time. A play is chosen by asking the controller which trays fit
 * a dock and casting rays to find a visible point, and is injected as a tap for a later Step to
 * handle. A failed setup leaves an error and no usable controller, so check Ok() before anything
 * that calls Controller().
 */
#include "support/GameSession.h"

#include <unistd.h>

#include <memory>
#include <system_error>

#include "GameManager.h"
#include "TileView3D.h"
#include "platform/Analytics.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Input.h"
#include "platform/LocalAnalytics.h"
#include "platform/Settings.h"
#include "platform/TweenManager.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/Catalogue.h"

namespace fs = std::filesystem;

GameSession::GameSession(int levelIndex, const std::function<void()>& installBackend, std::vector<LevelFileText> levels) {
    World::Reset();
    HeadlessBackend::Reset();
    if (installBackend)
        installBackend();
    else
        HeadlessBackend::Install(540, 960);
    std::string pattern = (fs::temp_directory_path() / "cakedock-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the pattern then holds the real folder name. On
    // failure dataDir stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a settings folder";
        return;
    }
    dataDir = pattern;
    Settings::Open(dataDir);
    Analytics::Install(std::make_unique<LocalAnalytics>());
    if (levels.empty() && Catalogue::Files().empty()) {
        error = "the shipped levels cannot be read";
        return;
    }
    SceneOptions options;
    options.levels = levels.empty() ? Catalogue::Files() : std::move(levels);
    options.levelIndex = levelIndex;
    scene = BuildScene(options);
    if (!scene.controller) error = "the scene has no controller";
}

GameSession::~GameSession() {
    World::Reset();
    Settings::Close();
    HeadlessBackend::Reset();
    std::error_code ec;
    // The folder goes only after the settings opened in it are closed; a failed removal is
    // ignored, not thrown from the destructor.
    if (!dataDir.empty()) fs::remove_all(dataDir, ec);
}

GameManager& GameSession::Controller() const {
    return *scene.controller;
}

bool GameSession::Playing() const {
    return scene.controller && scene.controller->currentState() == GameState::Playing;
}

void GameSession::Step() const {
    World::Step(kFrame);
}

bool GameSession::RunUntilPlaying(int maxFrames) const {
    for (int i = 0; i < maxFrames; ++i) {
        if (Playing()) return true;
        Step();
    }
    // Looks once more after the last frame, so play that begins on frame maxFrames still counts.
    return Playing();
}

bool GameSession::Settle(int maxFrames) const {
    // What outlasts every animation of a play is the tutorial's endless hints, which keep the tween
    // count steady; three quiet seconds mean the level is at rest.
    constexpr int kQuietFrames = 180;
    std::size_t lastTweens = TweenManager::ActiveCount();
    int quiet = 0;
    for (int i = 0; i < maxFrames; ++i) {
        const bool busy = World::HasPendingWork();
        const std::size_t tweens = TweenManager::ActiveCount();
        // Pending work or a changed tween count starts the wait again from zero.
        quiet = (!busy && tweens == lastTweens) ? quiet + 1 : 0;
        lastTweens = tweens;
        // With no tweens and no pending work there is nothing to wait for. Otherwise 180 quiet
        // checks are needed, so Settle(100) can succeed only by the tween count reaching zero.
        if (quiet >= kQuietFrames || (!busy && tweens == 0)) return true;
        Step();
    }
    return false;
}

// Returns the first match in the dictionary's order, not the best move; without docks the answer
// is -1.
int GameSession::PlayableTray() const {
    GameManager& controller = Controller();
    const int docks = static_cast<int>(controller.CurrDockViews().size());
    for (const auto& [id, view] : controller.TileViewsDict()) {
        if (!view || view->isBlocked) continue;
        bool taken = false;
        // The tap's own question of each dock, which lists nothing.
        for (int dock = 0; dock < docks && !taken; ++dock) taken = controller.TileFitsDock(id, dock);
        if (taken && PickPoint(id)) return id;
    }
    return -1;
}

std::optional<Vec2> GameSession::PickPoint(int id) const {
    const Ref<Tile3DView>* view = Controller().TileViewsDict().Find(id);
    const Camera* camera = Camera::Main();
    if (!view || !*view || !camera) return std::nullopt;
    const Transform& tray = (*view)->transform();
    // The tray's top in its own space (its hit box is 0.96 units across), centre first.
    constexpr float kOffsets[] = {0.f, -0.2f, 0.2f, -0.4f, 0.4f};
    // Tries up to 25 points, the middle row first: (0, 0), (-0.2, 0), (0.2, 0) and so on. The
    // outermost offset, 0.4, stays inside the half width of 0.48.
    for (float dy : kOffsets) {
        for (float dx : kOffsets) {
            const Vec3 screen = camera->WorldToScreenPoint(tray.TransformPoint({dx, dy, -0.3f}));
            const Vec2 point{screen.x, screen.y};
            RaycastHit hit;
            // A ray that meets a covering neighbour first fails this test, and the next offset is
            // tried.
            if (Physics::Raycast(camera->ScreenPointToRay(point), hit) && hit.transform && hit.transform->IsChildOf(tray))
                return point;
        }
    }
    return std::nullopt;
}

void GameSession::PressTray(int id) const {
    // The point is worked out from where the tray and camera are now, so step soon after.
    if (const std::optional<Vec2> point = PickPoint(id)) Input::InjectTap(*point);
}

int GameSession::Bursts() const {
    // Recounts the whole list of played sounds, so the bursts of one play are the difference
    // between two calls.
    int bursts = 0;
    for (const PlayedSound& sound : HeadlessBackend::Audio().Played())
        if (sound.clip == "matchComplete") ++bursts;
    return bursts;
}
