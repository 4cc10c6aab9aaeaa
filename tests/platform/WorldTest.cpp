// The end of a frame's destruction: what Destroy marked is dead for everything at the end of that
// frame (Refs, tweens, routines, counts, ray picks), while its memory is given back over the next
// frames, a bounded number of objects a frame, and all at once by World::Reset.
#include <gtest/gtest.h>

#include <vector>

#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/Tweens.h"
#include "support/WorldFixture.h"

namespace {

int unmade = 0;

// Counts its destructor: when the World gives its memory back.
struct Unmade : Behaviour {
    ~Unmade() override { ++unmade; }
};

int resumed = 0;
Routine CountFrames() {
    for (;;) {
        co_await NextFrame();
        ++resumed;
    }
}

class WorldDestroyTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        unmade = 0;
        resumed = 0;
    }
    // A root with `children` children, each with a counted behaviour.
    static GameObject* Table(int children) {
        GameObject* table = GameObject::Create("Table");
        for (int i = 0; i < children; ++i) GameObject::Create("Tray", &table->transform())->AddComponent<Unmade>();
        return table;
    }
};

TEST_F(WorldDestroyTest, AMarkedTreeIsDeadForEverythingAtTheEndOfItsFrame) {
    GameObject* keep = GameObject::Create("Keep");
    GameObject* tray = GameObject::Create("Tray");
    auto* counted = tray->AddComponent<Unmade>();
    tray->AddComponent<BoxCollider>()->size = {1.f, 1.f, 1.f};
    GameObject* cake = GameObject::Create("Cake", &tray->transform());
    bool completed = false;
    Tweens::LocalMoveX(cake->transform(), 5.f, 1.f).OnComplete([&completed] { completed = true; });
    StartRoutine(*counted, CountFrames());
    const std::size_t objects = World::ObjectCount();
    const std::size_t live = Object::LiveCount();
    const Ref<GameObject> trayRef(tray);
    const Ref<Transform> cakeRef(&cake->transform());
    const Ref<Unmade> countedRef(counted);
    Frames(1);

    Destroy(tray);
    EXPECT_TRUE(trayRef) << "Destroy takes effect at the end of the frame";
    Frames(1);
    const int resumedBefore = resumed;
    EXPECT_FALSE(trayRef);
    EXPECT_FALSE(cakeRef);
    EXPECT_FALSE(countedRef);
    EXPECT_EQ(World::ObjectCount(), objects - 2);
    EXPECT_EQ(Object::LiveCount(), live - 6) << "two objects, two transforms, a behaviour and a collider";
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0.f, 0.f, -10.f}, {0.f, 0.f, 1.f}}, hit, 100.f)) << "a dead tray took a tap";
    ASSERT_EQ(keep->transform().childCount(), 0);
    Frames(90);
    EXPECT_FALSE(completed) << "a tween of a destroyed object completed";
    EXPECT_EQ(resumed, resumedBefore) << "a routine of a destroyed behaviour ran on";
    EXPECT_EQ(unmade, 1);
}

TEST_F(WorldDestroyTest, ALargeTreeIsUnmadeOverAFewFramesAndResetUnmakesTheRest) {
    constexpr int kTrays = 1000;
    Destroy(Table(kTrays));
    Frames(1);
    EXPECT_EQ(World::ObjectCount(), 0u) << "the dead left the World at once";
    EXPECT_LT(unmade, kTrays) << "the whole table was unmade in its own frame";
    std::vector<int> perFrame;
    for (int i = 0; i < 10 && unmade < kTrays; ++i) {
        const int before = unmade;
        Frames(1);
        perFrame.push_back(unmade - before);
    }
    EXPECT_EQ(unmade, kTrays) << "the dead were not all unmade within ten frames";
    EXPECT_GT(perFrame.size(), 2u) << "a frame unmade most of the table";

    Destroy(Table(kTrays));
    Frames(1);
    World::Reset();
    EXPECT_EQ(unmade, 2 * kTrays) << "Reset left dead objects unmade";
}

// Tables destroyed one a frame, faster than the World unmakes them (four of a thousand trays,
// while it unmakes 256 objects a frame): every tray is unmade all the same, in a few more frames.
TEST_F(WorldDestroyTest, TablesDestroyedFasterThanTheyAreUnmadeAreAllUnmade) {
    constexpr int kTrays = 1000;
    constexpr int kTables = 4;
    for (int t = 0; t < kTables; ++t) {
        Destroy(Table(kTrays));
        Frames(1);
    }
    EXPECT_EQ(World::ObjectCount(), 0u);
    EXPECT_LT(unmade, kTables * kTrays);
    for (int i = 0; i < 40 && unmade < kTables * kTrays; ++i) Frames(1);
    EXPECT_EQ(unmade, kTables * kTrays);
    Destroy(Table(kTrays));
    Frames(1);
    World::Reset();
    EXPECT_EQ(unmade, (kTables + 1) * kTrays) << "Reset left dead objects unmade";
}

}  // namespace
