// The level builder on the real scene and its real templates, watched frame by frame on a fixed
// clock: where the trays land, which start covered, the order and direction of the fly-ins, when
// the deck, the docks and the lids come, and what the controller is handed at the end.
//
// tests/fixtures/play/builder/level_001.json, gridHeight 8, tray by tray (column, row, layer):
//   1 (3, 0, 2)   2 (3, 7, 0)   3 (1, 3, 0) under 4 (1.5, 3.5, 1)   5 (3, 3, 0) beside 6 (4, 3, 1)
//   7 (0, 5, 0)   8 (2, 5, 0)
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "LevelVisualizer.h"
#include "TileView3D.h"
#include "app/HudBuilder.h"
#include "app/SceneFramer.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "support/SceneFixture.h"

namespace {

constexpr float kAnimTime = 0.6f;        // SceneOptions' fly-in
constexpr float kAnimDelayIncrement = 0.04f;
constexpr int kTrays = 8;
constexpr float kTotalDelay = kAnimTime + kAnimDelayIncrement * static_cast<float>(kTrays);
constexpr double kFrameTime = 1.0 / 60.0;

bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-5f; }

class BuilderSceneTest : public SceneTest {
protected:
    // Builds the builder scenario and steps until the build has begun; returns its start time.
    double StartBuild(const std::string& scenario = "builder") {
        BuildGame(1, Fixture("play/" + scenario));
        EXPECT_TRUE(RunUntil([this] { return Controller().currentState() == GameState::Building; }));
        return Time::time();
    }
    // The tray object of table tray `id`, or null while it is not made yet.
    Tile3DView* Find(int id) {
        Tile3DView* view = nullptr;
        for (const Transform* child : scene.levelRoot->Children())
            if (child->gameObject().name == "Tile_" + std::to_string(id)) view = child->gameObject().GetComponent<Tile3DView>();
        return view;
    }
    Tile3DView& View(int id) {
        Tile3DView* view = Find(id);
        EXPECT_NE(view, nullptr) << "no tray object Tile_" << id;
        return *view;
    }
};

TEST_F(BuilderSceneTest, TraysLandByColumnFlippedRowAndLayerCoveredAsTheyLie) {
    const struct {
        int id;
        Vec3 world;
        bool blocked;
    } cases[] = {
        {1, {1.f, 1.4f, -1.975f}, false},    // row 0 at the top, layer 2 nearest the camera
        {2, {1.f, -5.6f, -0.975f}, false},   // row 7 at the bottom
        {3, {-1.f, -1.6f, -0.975f}, true},   // tray 4 overlaps it by half on both axes
        {4, {-0.5f, -2.1f, -1.475f}, false},
        {5, {1.f, -1.6f, -0.975f}, false},   // tray 6 only touches it along an edge
        {6, {2.f, -1.6f, -1.475f}, false},
        {7, {-2.f, -3.6f, -0.975f}, false},
        {8, {0.f, -3.6f, -0.975f}, false},
    };
    StartBuild();
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    for (const auto& c : cases) {
        SCOPED_TRACE("tray " + std::to_string(c.id));
        Tile3DView& view = View(c.id);
        EXPECT_LT(glm::length(view.transform().position() - c.world), 1e-4f);
        EXPECT_TRUE(SameRotation(view.transform().localRotation, Quat(1.f, 0.f, 0.f, 0.f))) << "landed level";
        EXPECT_EQ(view.isBlocked, c.blocked);
        EXPECT_EQ(view.tileCover->activeSelf(), c.blocked) << "only a covered tray keeps its lid";
    }
    // A press where the covered tray lies reaches the tray above it.
    TapTray(3);
    EXPECT_FALSE(Logs().Contains("TileClicked3"));
    EXPECT_NE(Tray(3), nullptr);
}

TEST_F(BuilderSceneTest, TraysFlyInLowerLayersFirstLeftToRightFromTheirOwnSide) {
    // Layer 0 by x (7, 3, 8, then 2 before 5 as the file lists them at the same x), then layer 1
    // (4, 6), then layer 2 (1). Left of the middle they come from the left, turned a quarter.
    const std::vector<int> order{7, 3, 8, 2, 5, 4, 6, 1};
    const std::map<int, bool> fromLeft{{1, false}, {2, false}, {3, true}, {4, true},
                                       {5, false}, {6, false}, {7, true}, {8, false}};
    const double t0 = StartBuild();
    // The build makes each tray shortly before its flight, where the flight starts: seen first
    // at its start, turned to its side.
    std::map<int, Vec3> startPlace;
    std::map<int, double> made, started;
    const auto look = [&] {
        for (const int id : order) {
            const Tile3DView* view = Find(id);
            if (view == nullptr) continue;
            if (!made.count(id)) {
                SCOPED_TRACE("tray " + std::to_string(id));
                made[id] = Time::time() - t0;
                const bool left = fromLeft.at(id);
                EXPECT_TRUE(SameRotation(view->transform().localRotation, EulerToQuat({0.f, left ? 90.f : -90.f, 0.f})));
                startPlace[id] = view->transform().localPosition;
            } else if (!started.count(id) && view->transform().localPosition != startPlace[id]) {
                started[id] = Time::time() - t0;
            }
        }
    };
    look();
    ASSERT_TRUE(made.count(order.front())) << "the first tray to fly is made in the build's first frame";
    for (int frame = 0; frame < 120 && started.size() < order.size(); ++frame) {
        Step();
        look();
    }
    ASSERT_EQ(made.size(), order.size());
    for (std::size_t k = 1; k < order.size(); ++k) {
        SCOPED_TRACE("tray " + std::to_string(order[k]));
        // Seen standing at its start for at least a frame before it moves.
        EXPECT_LT(made[order[k]], started[order[k]]);
    }
    ASSERT_EQ(started.size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int id = order[k];
        SCOPED_TRACE("tray " + std::to_string(id));
        // Each starts one delay increment after the one before (seen in the frame after).
        const double due = static_cast<double>(k) * static_cast<double>(kAnimDelayIncrement);
        EXPECT_GE(started[id], due - 1e-4);
        EXPECT_LE(started[id], due + 2 * kFrameTime + 1e-4);
        if (k > 0) {
            EXPECT_GT(started[id], started[order[k - 1]]);
        }
    }
    // Where each flight began: 5 units out to its side and 20 towards the camera.
    ASSERT_TRUE(RunUntilPlaying());
    for (const int id : order) {
        SCOPED_TRACE("tray " + std::to_string(id));
        const Vec3 landed = View(id).transform().position();
        const Vec3 want = landed + Vec3(fromLeft.at(id) ? -5.f : 5.f, 0.f, -20.f);
        // The first tray may have moved one frame's worth by the time it is first seen.
        EXPECT_LT(glm::length(startPlace[id] - want), id == order.front() ? 1.5f : 1e-4f);
    }
}

TEST_F(BuilderSceneTest, DeckAndDocksComeHalfwayAndLidsOpenByLayerAfterTheWholeDelay) {
    const double t0 = StartBuild();
    // Open trays by layer, ties in file order; tray 3 stays covered.
    const std::vector<int> lidOrder{2, 5, 7, 8, 4, 6, 1};
    // Where each lid sits when its tray is made (the trays are made one by one as they fly in).
    std::map<int, float> lidZ;

    double docksAt = -1, deckAt = -1, handedOver = -1;
    std::map<int, double> lidAt;
    for (int frame = 0; frame < 240 && handedOver < 0; ++frame) {
        Step();
        const double t = Time::time() - t0;
        if (docksAt < 0 && scene.docksHolder->childCount() > 0) docksAt = t;
        if (deckAt < 0 && Deck().transform().childCount() > 0) deckAt = t;
        for (const int id : {1, 2, 3, 4, 5, 6, 7, 8}) {
            const Tile3DView* view = Find(id);
            if (view == nullptr) continue;
            const float z = view->tileCover->transform().localPosition.z;
            if (!lidZ.count(id)) lidZ[id] = z;
            if (!lidAt.count(id) && z != lidZ[id]) lidAt[id] = t;
        }
        if (Logs().Contains("Game is now in Playing state.")) handedOver = t;
    }
    const double half = 0.5 * static_cast<double>(kTotalDelay);
    EXPECT_GE(docksAt, half - 1e-4);
    EXPECT_LE(docksAt, half + kFrameTime + 1e-4);
    EXPECT_DOUBLE_EQ(deckAt, docksAt);
    EXPECT_FALSE(lidAt.count(3)) << "a covered tray keeps its lid";
    ASSERT_EQ(lidAt.size(), lidOrder.size());
    // The lids follow one another 0.1 s apart, closer when there are many, all within
    // kMaxLidStagger.
    const double lidStep = std::min(0.1, static_cast<double>(LevelVisualizer::kMaxLidStagger) /
                                             static_cast<double>(lidOrder.size() - 1));
    for (std::size_t k = 0; k < lidOrder.size(); ++k) {
        SCOPED_TRACE("lid of tray " + std::to_string(lidOrder[k]));
        // A lid is asked to open in the frame its wait ends and is seen moving in the next.
        const double due = static_cast<double>(kTotalDelay) + lidStep * static_cast<double>(k);
        EXPECT_GE(lidAt[lidOrder[k]], due - 1e-4);
        EXPECT_LE(lidAt[lidOrder[k]], due + static_cast<double>(k + 3) * kFrameTime + 1e-4);
        if (k > 0) {
            EXPECT_GT(lidAt[lidOrder[k]], lidAt[lidOrder[k - 1]]);
        }
    }
    // The last lid's wait comes before the hand-over.
    EXPECT_GE(handedOver, static_cast<double>(kTotalDelay) + lidStep * static_cast<double>(lidOrder.size()) - 1e-4);
}

TEST_F(BuilderSceneTest, TheHandOverGivesTheLevelCopysRecordsViewsDocksAndDeck) {
    StartBuild();
    ASSERT_TRUE(RunUntilPlaying());
    LevelData& level = Controller().CurrLevelData();
    ASSERT_EQ(level.tiles.size(), static_cast<std::size_t>(kTrays));

    // The model's dictionary holds the level copy's own records, in the file's order.
    const auto& model = Model().TileDict();
    ASSERT_EQ(model.Size(), level.tiles.size());
    std::size_t i = 0;
    for (const auto& [id, record] : model) {
        EXPECT_EQ(id, level.tiles[i].id);
        EXPECT_EQ(record, &level.tiles[i]) << "tray " << id << " is a copy, not the level's record";
        ++i;
    }
    // One view per tray, showing the record's very colour list.
    ASSERT_EQ(Controller().TileViewsDict().Size(), level.tiles.size());
    i = 0;
    for (const auto& [id, view] : Controller().TileViewsDict()) {
        EXPECT_EQ(id, level.tiles[i].id);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->tileID, id);
        EXPECT_EQ(view->tileData.get(), level.tiles[i].unitColors.get()) << "tray " << id;
        EXPECT_EQ(view->transform().parent(), scene.levelRoot.Get());
        ++i;
    }
    ASSERT_EQ(Docks().size(), static_cast<std::size_t>(level.numDocks));
    ASSERT_TRUE(Docks()[0]);
    EXPECT_EQ(Docks()[0]->dockIndex, 0);
    EXPECT_EQ(Docks()[0]->transform().parent(), scene.docksHolder.Get());
    // Where the scene's framing put them for this level and screen.
    EXPECT_LT(glm::length(Docks()[0]->transform().position() - scene.framer->LastCounter().docks[0]), 1e-4f);
    EXPECT_EQ(Controller().CurrDeckView().Get(), scene.deck.Get());
    EXPECT_LT(glm::length(Deck().transform().position() - scene.framer->LastCounter().deck), 1e-4f);

    // The deck works on the level copy's own list: the tray left in the pile after the opening
    // draw shows the colour list of the one record left in it.
    ASSERT_TRUE(Settle());
    ASSERT_EQ(level.deckTiles.size(), 1u);
    Tile3DView* top = Deck().GetTopDeckTile();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->tileID, 11);
    EXPECT_EQ(top->tileData.get(), level.deckTiles[0].unitColors.get());
    EXPECT_EQ(Docks()[0]->docksTileView->tileID, 10);
}

TEST_F(BuilderSceneTest, TwoDocksGetTwoButtonsThatDrawForTheirOwnDock) {
    StartBuild("two_docks");
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Docks().size(), 2u);
    Dock3DView& first = *Docks()[0];
    Dock3DView& second = *Docks()[1];
    EXPECT_EQ(second.dockIndex, 1);
    // Side by side on the counter, dock 0 on the left, so each tray and each button can be seen.
    const float across = 2.f * LevelVisualizer::kDockRadius * first.transform().localScale.x;
    EXPECT_LT(first.transform().position().x + across, second.transform().position().x);
    EXPECT_FLOAT_EQ(first.transform().position().y, second.transform().position().y);
    // A canvas object's world place is in screen pixels.
    EXPECT_GT(glm::distance(first.drawCardButton->transform().position(), second.drawCardButton->transform().position()),
              100.f);
    ASSERT_TRUE(first.drawCardButton && second.drawCardButton);
    EXPECT_FALSE(first.drawCardButton == second.drawCardButton);
    EXPECT_FALSE(first.dockClearedIndication == second.dockClearedIndication);
    EXPECT_EQ(first.drawCardButton->transform().parent(), scene.hud.boardLayer.Get());
    ASSERT_EQ(first.docksTileView->tileID, 10);

    ClickButton(*second.drawCardButton->GetComponent<Button>());
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(second.docksTileView);
    EXPECT_EQ(second.docksTileView->tileID, 11);
    EXPECT_EQ(first.docksTileView->tileID, 10);

    ASSERT_TRUE(first.drawCardButton->activeInHierarchy());
    ClickButton(*first.drawCardButton->GetComponent<Button>());
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(first.docksTileView->tileID, 12);
    EXPECT_EQ(second.docksTileView->tileID, 11);
}

// The table a build replaces is hidden in the frame of the press that starts the build (nothing of
// it is drawn or picked from then on) and destroyed a few trays a frame after it, long before the
// new level is in play; the level root then holds the new level's trays alone, in file order. The
// presses: the top bar's restart, the end screen's button after a forced win (the next level, with
// other trays), and R twice in a row (the second build replaces the first one's trays as well as
// the hidden ones still waiting).
TEST_F(BuilderSceneTest, TheTableBeforeIsHiddenAtOnceAndGoneWithinAFewFrames) {
    StartBuild();
    ASSERT_TRUE(RunUntilPlaying());
    const struct {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        {"the top bar's restart", [this] { ClickButton(*scene.hud.restartButton); }},
        {"the end screen's button after a forced win",
         [this] {
             PressKey(Key::G);
             const Button& next = *scene.hud.gameOver->endGameButton;
             ASSERT_TRUE(RunUntil([&] { return next.IsInteractable(); }));
             ClickButton(next);
         }},
        {"R twice in a row",
         [this] {
             PressKey(Key::R);
             PressKey(Key::R);
         }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(Controller().currentState(), GameState::Playing);
        std::vector<Ref<GameObject>> before;
        std::vector<Vec3> places;
        for (const Transform* child : scene.levelRoot->Children()) {
            before.emplace_back(&child->gameObject());
            places.push_back(child->position());
        }
        ASSERT_FALSE(before.empty());
        const int build = Controller().BuildCount();
        p.press();
        ASSERT_GT(Controller().BuildCount(), build);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (!before[i]) continue;
            EXPECT_FALSE(before[i]->activeInHierarchy()) << "tray " << before[i]->name << " still shows";
            RaycastHit hit;
            const Vec2 point = ScreenPointOf(places[i]);
            if (Physics::Raycast(Camera::Main()->ScreenPointToRay(point), hit) && hit.transform) {
                EXPECT_FALSE(hit.transform->IsChildOf(before[i]->transform())) << "a tap reaches " << before[i]->name;
            }
        }
        // Those of the table before, and of a build the second R stopped.
        const std::size_t leaving = scene.visualizer->TraysLeaving();
        EXPECT_GE(leaving, before.size());
        const std::size_t frames =
            (leaving + LevelVisualizer::kTraysLeavingPerFrame - 1) / LevelVisualizer::kTraysLeavingPerFrame;
        for (std::size_t f = 0; f < frames; ++f) Step();
        for (const Ref<GameObject>& tray : before) EXPECT_FALSE(tray) << "a tray of the table before is still there";
        EXPECT_EQ(scene.visualizer->TraysLeaving(), 0u);

        ASSERT_TRUE(RunUntilPlaying());
        const std::vector<TileData>& tiles = Controller().CurrLevelData().tiles;
        ASSERT_EQ(scene.levelRoot->childCount(), static_cast<int>(tiles.size()));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const GameObject& tray = scene.levelRoot->GetChild(static_cast<int>(i))->gameObject();
            EXPECT_EQ(tray.name, "Tile_" + std::to_string(tiles[i].id));
            EXPECT_TRUE(tray.activeInHierarchy()) << tray.name;
        }
    }
}

}  // namespace
