// The block pool: a block given back must go to the next request of its size and of no other, a
// tree made again in reused blocks must be the tree a fresh build makes (nothing of its last use
// shows: no field, no material value, no live Ref), and making and unmaking the same trees over
// and over must stop growing the pool once it holds them.
#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Routine.h"
#include "support/WorldFixture.h"

namespace {

TEST(BlockPool, AGivenBackBlockServesTheNextRequestOfItsSizeClassOnly) {
    const struct {
        std::size_t size, sameClass, otherClass;
    } cases[] = {
        {1, 16, 17},
        {24, 32, 33},
        {100, 112, 96},
        {BlockPool::kLargest, BlockPool::kLargest - 15, BlockPool::kLargest - 16},
    };
    for (const auto& c : cases) {
        void* block = BlockPool::Allocate(c.size);
        const std::size_t waiting = BlockPool::Waiting(c.size);
        BlockPool::Release(block, c.size);
        EXPECT_EQ(BlockPool::Waiting(c.sameClass), waiting + 1) << c.size;
        void* other = BlockPool::Allocate(c.otherClass);
        EXPECT_NE(other, block) << c.size << " went to a request of " << c.otherClass;
        void* again = BlockPool::Allocate(c.sameClass);
        EXPECT_EQ(again, block) << c.size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % BlockPool::kGranule, 0u);
        BlockPool::Release(again, c.sameClass);
        BlockPool::Release(other, c.otherClass);
    }
}

TEST(BlockPool, LargerRequestsGoToTheHeap) {
    const std::size_t slabs = BlockPool::Slabs();
    void* block = BlockPool::Allocate(BlockPool::kLargest + 1);
    ASSERT_NE(block, nullptr);
    BlockPool::Release(block, BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::Waiting(BlockPool::kLargest + 1), 0u);
    EXPECT_EQ(BlockPool::Slabs(), slabs);
}

// A behaviour with state of every sort its last use could leave behind.
struct Counter : Behaviour {
    int count = 0;
    std::string label = "fresh";
    Ref<GameObject> target;
    void Update() override { ++count; }
};

// A small tray: a root with a counter, a part with a material of its own, an inactive part.
GameObject* BuildTray(Transform* parent) {
    GameObject* root = GameObject::Create("Tray", parent);
    root->AddComponent<Counter>();
    GameObject* plate = GameObject::Create("Plate", &root->transform());
    plate->transform().localPosition = {0.f, 1.f, 0.f};
    plate->AddComponent<MeshRenderer>()->material = NewMaterial();
    GameObject::Create("Lid", &root->transform())->SetActive(false);
    return root;
}

std::string Describe(const GameObject& object) {
    std::ostringstream out;
    const Transform& t = object.transform();
    out << object.name << (object.activeSelf() ? "" : " (off)") << " p" << t.localPosition.x << ","
        << t.localPosition.y << "," << t.localPosition.z << " s" << t.localScale.x;
    if (const auto* counter = object.GetComponent<Counter>())
        out << " count " << counter->count << " " << counter->label << (counter->target ? " target" : "");
    if (const auto* renderer = object.GetComponent<MeshRenderer>())
        out << " colour " << renderer->material->color.r << "," << renderer->material->color.a;
    out << " [";
    for (const Transform* child : object.transform().Children()) out << Describe(child->gameObject()) << ";";
    return out.str() + "]";
}

class BlockPoolWorldTest : public WorldTest {};

TEST_F(BlockPoolWorldTest, ATreeMadeAgainInReusedBlocksIsTheFreshTree) {
    GameObject* table = GameObject::Create("Table");
    GameObject* first = BuildTray(&table->transform());
    const std::string fresh = Describe(*first);
    // Use it: updates, a changed label and target, a moved, tinted, shown part.
    Frames(3);
    auto* counter = first->GetComponent<Counter>();
    counter->label = "a label too long for the string's own buffer";
    counter->target = table;
    Transform* plate = first->transform().GetChild(0);
    plate->localPosition = {5.f, 5.f, 5.f};
    plate->localScale = glm::vec3(3.f);
    plate->gameObject().GetComponent<MeshRenderer>()->material->color = Color(0.f, 0.f, 0.f, 0.2f);
    first->transform().GetChild(1)->gameObject().SetActive(true);
    ASSERT_NE(Describe(*first), fresh);
    const Ref<GameObject> oldRoot(first);
    const Ref<Counter> oldCounter(counter);
    const void* oldRootBlock = first;
    const void* oldCounterBlock = counter;

    DestroyImmediate(first);
    const std::size_t slabs = BlockPool::Slabs();
    GameObject* again = BuildTray(&table->transform());

    // The blocks given back are the ones taken again (the lists hand out the last given back first)...
    EXPECT_EQ(BlockPool::Slabs(), slabs);
    EXPECT_TRUE(static_cast<const void*>(again) == oldRootBlock ||
                static_cast<const void*>(again->GetComponent<Counter>()) == oldCounterBlock)
        << "neither the object nor its behaviour reused a block";
    // ...and nothing of the last use shows through them.
    EXPECT_EQ(Describe(*again), fresh);
    EXPECT_FALSE(oldRoot) << "a Ref to the destroyed tray names the new one";
    EXPECT_FALSE(oldCounter);
}

Routine Wait(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
}

TEST_F(BlockPoolWorldTest, MakingAndUnmakingTheSameTreesStopsGrowingThePool) {
    GameObject* table = GameObject::Create("Table");
    const auto round = [table] {
        for (int i = 0; i < 40; ++i) {
            GameObject* tray = BuildTray(&table->transform());
            StartRoutine(*tray, Wait(2));
            Destroy(tray);
        }
        Frames(3);
    };
    round();
    const std::size_t slabs = BlockPool::Slabs();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(BlockPool::Slabs(), slabs);
}

}  // namespace
