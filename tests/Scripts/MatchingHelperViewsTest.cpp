// The view helpers of MatchingHelper: the fly-in plan of a level's trays and the stuck-game test on
// tray views.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "MatchingHelper.h"
#include "TileView3D.h"
#include "platform/GameObject.h"
#include "support/HeadlessFixture.h"
#include "support/TestTemplates.h"

using namespace TestTemplates;
using Instruction = MatchingHelper::TileFlyInstruction;

namespace {

// Keeps its own dictionary of views, so a test decides which trays the helpers see and in what
// order. No test here adds to `model`, so the layers that order the plan come from the views.
class MatchingHelperViewsTest : public HeadlessTest {
protected:
    OrderedMap<int, TileData*> model;
    OrderedMap<int, Ref<Tile3DView>> views;

    void SetUp() override {
        HeadlessTest::SetUp();
        MakeModel();
    }
    // `place` is local to the parent, so under a shifted parent the world position differs from
    // it. Trays enter the dictionary in the order of the calls, which decides ties.
    Tile3DView& Add(int id, int level, Vec3 place, Transform* parent = nullptr, bool blocked = false,
                    std::vector<int> colours = {0, 1, 2}) {
        Tile3DView& tray = MakeTray(Colours(std::move(colours)), blocked, false, id, level, parent);
        tray.transform().localPosition = place;
        views.Set(id, &tray);
        return tray;
    }
    std::vector<Instruction> Plan() {
        // The 5 is the sideways distance between a tray's start and its final place.
        return MatchingHelper::TileAnimationHelper::ComputeFlyInstructions(model, views, 5.f);
    }
};

TEST_F(MatchingHelperViewsTest, LowerLayersFlyFirstAndEachLayerLeftToRight) {
    Add(1, 1, {2.f, 0.f, -1.5f});
    Add(2, 0, {3.f, 1.f, -1.f});
    Add(3, 1, {-1.f, 0.f, -1.5f});
    Add(4, 0, {-2.f, 2.f, -1.f});
    Add(5, 0, {3.f, 2.f, -1.f});  // ties with tray 2: the dictionary's order stands
    // At x -5 on layer 0 it would fly first if it were alive. Destroying it leaves its entry in
    // the dictionary, so the plan itself has to skip it.
    Tile3DView& gone = Add(6, 0, {-5.f, 0.f, -1.f});
    DestroyImmediate(&gone.gameObject());

    std::vector<int> order;
    for (const Instruction& i : Plan()) order.push_back(i.tileID);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 5, 3, 1})) << "a view that died is left out";
}

TEST_F(MatchingHelperViewsTest, TraysLeftOfTheMiddleComeFromTheLeftAndTheOthersFromTheRight) {
    GameObject* shifted = GameObject::Create("Shifted");
    shifted->transform().localPosition = {-1.f, 0.f, 0.f};
    const struct {
        Vec3 place;
        Transform* parent;
        bool fromLeft;
    } cases[] = {
        {{-0.5f, 1.f, -1.f}, nullptr, true},
        {{0.f, 1.f, -1.f}, nullptr, false},
        {{2.f, -3.f, -2.f}, nullptr, false},
        // world x 0.5, but the parent's x is added in: 0.5 - 1 < 0
        {{1.5f, 0.f, -1.f}, &shifted->transform(), true},
    };
    int id = 0;
    for (const auto& c : cases) {
        // Empties the dictionary so that the plan holds only this case's tray; the earlier trays
        // stay in the scene.
        views.Clear();
        Tile3DView& tray = Add(++id, 0, c.place, c.parent);
        const std::vector<Instruction> plan = Plan();
        ASSERT_EQ(plan.size(), 1u);
        const Instruction& i = plan[0];
        const Vec3 p = tray.transform().position();
        EXPECT_EQ(i.tileView.Get(), &tray);
        EXPECT_EQ(i.tileID, id);
        EXPECT_EQ(i.finalPosition, p);
        // For the first case, a tray at (-0.5, 1, -1) starts at (-5.5, 1, -21). The third, at (2,
        // -3, -2), starts at (7, -3, -22).
        EXPECT_EQ(i.startPosition, Vec3(c.fromLeft ? p.x - 5.f : p.x + 5.f, p.y, p.z - 20.f)) << id;
        EXPECT_TRUE(SameRotation(i.startRotation, EulerToQuat({0.f, c.fromLeft ? 90.f : -90.f, 0.f}))) << id;
        EXPECT_TRUE(SameRotation(i.finalRotation, Quat(1.f, 0.f, 0.f, 0.f)));
    }
}

TEST_F(MatchingHelperViewsTest, TheStuckTestReadsLiveViewsInDictionaryOrder) {
    // Two 0s and one 4: a tray needs one 0 or two 4s to reach three. Tray 1 brings one 0, and tray
    // 3 later brings two 4s.
    const std::vector<ColorList> docks = {{0, 0, 4}};
    Tile3DView& dead = Add(1, 0, Vec3(0.f), nullptr, false, {0, 5, 6});
    // It would match on colour 0 too, but it is blocked, so once tray 1 is gone the answer turns
    // false.
    Add(2, 0, Vec3(0.f), nullptr, true, {0, 3, 3});
    EXPECT_TRUE(MatchingHelper::CanAnyTileBePlayed(&docks, &views));
    DestroyImmediate(&dead.gameObject());
    EXPECT_FALSE(MatchingHelper::CanAnyTileBePlayed(&docks, &views)) << "only a blocked tray is left";
    Add(3, 0, Vec3(0.f), nullptr, false, {4, 4, 1});
    EXPECT_TRUE(MatchingHelper::CanAnyTileBePlayed(&docks, &views));

    try {
        // The cast picks the overload for views, since a bare nullptr would also fit the one that
        // takes tray states.
        MatchingHelper::CanAnyTileBePlayed(&docks, static_cast<const OrderedMap<int, Ref<Tile3DView>>*>(nullptr));
        ADD_FAILURE() << "a null dictionary must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Input lists cannot be null.");
    }
}

}  // namespace
