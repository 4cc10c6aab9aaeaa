// The camera's tilt lifts trays on higher layers up the screen, so a tray can stand in front of
// one it does not cover by the block rule and hide it. Every tray of every shipped level must be
// seen and tapped once it opens, whatever else may still stand then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameManager.h"
#include "MatchingHelper.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "app/LevelFolder.h"
#include "app/TrayTemplate.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Screen.h"
#include "support/SceneFixture.h"

namespace {

// A press anywhere on a quarter of the plate is easy to find; less is a hunt for a sliver.
constexpr double kMinTappableShare = 0.25;

int ShippedLevelCount() {
    const LevelFolderResult read = ReadLevelFolder(std::filesystem::path(CAKEDOCK_SOURCE_DIR) / "levels");
    return read.ok() ? static_cast<int>(read.files.size()) : 0;
}

// The trays that must all be gone before `id` opens: those covering it, those covering them, and
// so on. Every other tray may still stand when it opens.
std::set<int> Above(const std::vector<TileData>& tiles, int id) {
    std::set<int> above;
    std::vector<int> todo{id};
    while (!todo.empty()) {
        const int lower = todo.back();
        todo.pop_back();
        const auto lowerTile = std::find_if(tiles.begin(), tiles.end(), [&](const TileData& t) { return t.id == lower; });
        for (const TileData& upper : tiles) {
            const bool covers = MatchingHelper::Covers(upper, *lowerTile);
            if (above.count(upper.id) || !covers) continue;
            above.insert(upper.id);
            todo.push_back(upper.id);
        }
    }
    return above;
}

class TrayVisibilityTest : public SceneTest, public ::testing::WithParamInterface<int> {};

// For each tray, the worst case: everything that does not have to go before it still stands. Points
// on its plate, seen through the camera, must reach its own pick box first, on screen.
TEST_P(TrayVisibilityTest, EveryTrayCanBeTappedWhenItOpens) {
    const int level = GetParam();
    BuildGame(level);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    const std::vector<TileData>& tiles = Model().Level(level).tiles;
    auto& views = Controller().TileViewsDict();
    ASSERT_EQ(views.Size(), tiles.size());
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);

    for (const TileData& tile : tiles) {
        const Ref<Tile3DView>* found = views.Find(tile.id);
        Tile3DView* tray = found ? found->Get() : nullptr;
        ASSERT_NE(tray, nullptr) << "level " << level << ": tray " << tile.id << " is not on the table";
        const std::set<int> above = Above(tiles, tile.id);
        for (auto& [id, view] : views) view->gameObject().SetActive(above.count(id) == 0);

        int samples = 0;
        int reached = 0;
        std::map<int, int> hiders;
        constexpr int kGrid = 9;
        const float reach = TrayTemplate::kPlateRadius - 0.04f;
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                const float dx = -reach + 2.f * reach * static_cast<float>(i) / (kGrid - 1);
                const float dy = -reach + 2.f * reach * static_cast<float>(j) / (kGrid - 1);
                if (dx * dx + dy * dy > TrayTemplate::kPlateRadius * TrayTemplate::kPlateRadius) continue;
                ++samples;
                const Vec2 point = ScreenPointOf(tray->transform().TransformPoint({dx, dy, TrayTemplate::kSlotPlaneZ}));
                if (point.x < 0.f || point.y < 0.f || point.x > static_cast<float>(Screen::Width()) ||
                    point.y > static_cast<float>(Screen::Height()))
                    continue;
                RaycastHit hit;
                if (!Physics::Raycast(camera->ScreenPointToRay(point), hit, 100.f) || !hit.transform) continue;
                const Transform* owner = hit.transform->parent();
                if (owner == &tray->transform()) {
                    ++reached;
                    continue;
                }
                for (auto& [id, view] : views)
                    if (owner == &view->transform()) ++hiders[id];
            }
        }
        for (auto& [id, view] : views) view->gameObject().SetActive(true);

        ASSERT_GT(samples, 0);
        const double share = static_cast<double>(reached) / samples;
        std::string by;
        for (const auto& [id, count] : hiders) by += " " + std::to_string(id) + " (" + std::to_string(count) + ")";
        EXPECT_GE(share, kMinTappableShare)
            << "level " << level << ": tray " << tile.id << " (layer " << tile.level << ", x " << tile.position.x
            << ", y " << tile.position.y << ") takes presses on " << reached << " of " << samples
            << " points of its plate; hidden by trays" << by;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TrayVisibilityTest, ::testing::Range(0, ShippedLevelCount()),
                         [](const ::testing::TestParamInfo<int>& param) { return "level_" + std::to_string(param.param); });

}  // namespace
