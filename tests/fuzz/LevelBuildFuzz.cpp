// libFuzzer target: a level file, edited by the structure-aware mutator, laid out by the real scene
// on the headless backend and played for its first moves. The level is the catalogue's second,
// after a plain first level, so the tutorial stays out. Each move is chosen from the input's own
// bytes: a tap where the camera sees a table tray (covered ones included: the game must refuse
// them), or a press of a dock's draw button, with the game stepped until it is quiet again.
// Nothing may crash or trip a sanitizer, and a level the checker accepts must become playable (or
// end) within the cap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "Assets/Scripts/Data.h"
#include "Assets/Scripts/LevelValidation.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "app/Scene.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "tests/fuzz/LevelMutator.h"

namespace {
constexpr int kTraySlots = 3;
constexpr int kStyleColors = 8;
constexpr float kFrame = 1.f / 60.f;
// Longer than any build or play of a level within the game's limits takes.
constexpr int kFrameCap = 60 * 40;
constexpr int kMoves = 4;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "level build fuzz: %s\n", what);
    std::abort();
}

std::string FirstLevelText() {
    std::ifstream in(std::string(CAKEDOCK_SOURCE_DIR) + "/levels/level_001.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Quiet(const GameManager& game) {
    const GameState s = game.currentState();
    return (s == GameState::Playing || s == GameState::GameOver) && !World::HasPendingWork();
}

bool StepUntilQuiet(const Ref<GameManager>& game) {
    for (int i = 0; i < kFrameCap; ++i) {
        if (!game) return false;
        if (Quiet(*game)) return true;
        World::Step(kFrame);
    }
    return game && Quiet(*game);
}

void TapAt(Vec3 world) {
    const Camera* camera = Camera::Main();
    if (!camera) Fail("the scene has no main camera");
    const Vec3 s = camera->WorldToScreenPoint(world);
    Input::InjectTap({s.x, s.y});
}
}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    return MutateLevelText(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string firstLevel = FirstLevelText();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelData level;
    if (!CheckLevelText("level_001.json", text, kTraySlots, kStyleColors, level).empty()) return 0;

    World::Reset();
    HeadlessBackend::Reset();
    HeadlessBackend::Install(540, 960);
    {
        SceneOptions options;
        options.levels.push_back({"level_000.json", firstLevel, nullptr});
        options.levels.push_back({"level_001.json", std::string(text), nullptr});
        options.levelIndex = 1;
        Scene scene = BuildScene(options);
        if (!StepUntilQuiet(scene.controller)) Fail("a valid level never became playable");

        std::uint32_t choice = 2166136261u;
        for (std::size_t i = 0; i < size; ++i) choice = (choice ^ data[i]) * 16777619u;
        for (int move = 0; move < kMoves && scene.controller->currentState() == GameState::Playing; ++move) {
            choice = choice * 1103515245u + 12345u;
            auto& trays = scene.controller->TileViewsDict();
            auto& docks = scene.controller->CurrDockViews();
            const std::size_t options = trays.Size() + docks.size();
            if (options == 0) break;
            const std::size_t pick = (choice >> 8) % options;
            if (pick < trays.Size()) {
                const Ref<Tile3DView>& tray = (trays.begin() + static_cast<std::ptrdiff_t>(pick))->second;
                if (tray) TapAt(tray->transform().position());
            } else {
                const Ref<Dock3DView>& dock = docks[pick - trays.Size()];
                if (dock && dock->drawCardButton && dock->drawCardButton->rectTransform())
                    Input::InjectTap(RectTransformUtility::ScreenRect(*dock->drawCardButton->rectTransform()).center());
            }
            World::Step(kFrame);
            if (!StepUntilQuiet(scene.controller)) Fail("a move never came to rest");
        }
    }
    World::Reset();
    HeadlessBackend::Reset();
    return 0;
}
