// The stock of ready copies: a copy taken from it must be what the template would make at that
// moment, an empty stock must still hand out copies, the refill must stay within its share of a
// frame, and the stock must die with the World and pass by copies that died while they waited.
#include "platform/PrefabStock.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/CallbackProbe.h"
#include "support/WorldFixture.h"

namespace {

std::vector<std::string>& calls = ProbeCalls();
using Probe = CallbackProbe;

// A tray-like template: a root with a behaviour, a moved, turned and scaled child, and an inactive
// child whose behaviour must stay asleep wherever the copy goes.
int built = 0;
GameObject* BuildTray(Transform* parent) {
    ++built;
    GameObject* root = GameObject::Create("Tray", parent);
    root->AddComponent<Probe>("tray");
    GameObject* plate = GameObject::Create("Plate", &root->transform());
    plate->transform().localPosition = {1.f, 2.f, 3.f};
    plate->transform().localRotation = EulerToQuat({0.f, 30.f, 0.f});
    plate->transform().localScale = {2.f, 1.f, 0.5f};
    GameObject* lid = GameObject::Create("Lid", &root->transform());
    lid->SetActive(false);
    lid->AddComponent<Probe>("lid");
    GameObject::Create("Knob", &lid->transform());
    return root;
}

// Names, local transforms and active flags of a tree, depth first.
std::string Describe(const GameObject& object) {
    std::ostringstream out;
    const Transform& t = object.transform();
    out << object.name << (object.activeSelf() ? "" : " (off)") << (object.activeInHierarchy() ? " live" : "") << " p"
        << t.localPosition.x << "," << t.localPosition.y << "," << t.localPosition.z << " r" << t.localRotation.w << ","
        << t.localRotation.x << "," << t.localRotation.y << "," << t.localRotation.z << " s" << t.localScale.x << ","
        << t.localScale.y << "," << t.localScale.z << " [";
    for (const Transform* child : t.Children()) out << Describe(child->gameObject()) << ";";
    return out.str() + "]";
}

class PrefabStockTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
        built = 0;
    }
    static PrefabStock& MakeStock(int target, int refillPerFrame = 1) {
        return PrefabStock::Create("TrayStock", BuildTray, target, refillPerFrame);
    }
};

TEST_F(PrefabStockTest, ATakenCopyIsTheCopyTheTemplateMakesAndWakesInTheSameOrder) {
    GameObject* table = GameObject::Create("Table");
    // No refill, so that the frames below run nothing of the stock's own.
    PrefabStock& stock = MakeStock(2, 0);
    stock.Fill();
    ASSERT_EQ(stock.Ready(), 2);
    // Made under the inactive holder: awake, but not enabled.
    EXPECT_EQ(calls, (std::vector<std::string>{"tray.Awake", "lid.Awake", "tray.Awake", "lid.Awake"}));

    calls.clear();
    GameObject* fresh = BuildTray(&table->transform());
    const std::vector<std::string> freshCalls = calls;
    calls.clear();
    const Prefab view = stock.View();
    GameObject* taken = Instantiate(view, &table->transform());
    const std::vector<std::string> takenCalls = calls;

    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, fresh);
    EXPECT_EQ(Describe(*taken), Describe(*fresh));
    EXPECT_EQ(taken->transform().parent(), &table->transform());
    EXPECT_EQ(table->transform().GetChild(1), &taken->transform()) << "the last child, as a fresh copy would be";
    EXPECT_EQ(freshCalls, (std::vector<std::string>{"tray.Awake", "tray.OnEnable", "lid.Awake"}));
    // The Awakes ran when the copy was made; the rest comes inside the take, before the caller's code.
    EXPECT_EQ(takenCalls, (std::vector<std::string>{"tray.OnEnable"}));
    EXPECT_EQ(stock.Ready(), 1);

    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"tray.Start", "tray.Start"})) << "each starts in the next start phase";

    // Under an inactive parent a copy stays asleep until the parent wakes, as a fresh one does.
    calls.clear();
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    GameObject* asleep = stock.Take(&shelf->transform());
    Frames(1);
    EXPECT_TRUE(calls.empty());
    shelf->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"tray.OnEnable"}));
    EXPECT_FALSE(asleep->transform().GetChild(1)->gameObject().activeInHierarchy()) << "the lid keeps its own flag";

    // A root when no parent is given.
    GameObject* root = stock.Take(nullptr);
    EXPECT_EQ(root->transform().parent(), nullptr);
    EXPECT_EQ(World::Roots().back(), &root->transform());
}

TEST_F(PrefabStockTest, AnEmptyStockMakesFreshCopies) {
    GameObject* table = GameObject::Create("Table");
    PrefabStock& stock = MakeStock(1);
    // Not filled: every take builds.
    GameObject* first = stock.Take(&table->transform());
    EXPECT_EQ(built, 1);
    stock.Fill();
    EXPECT_EQ(built, 2);
    GameObject* second = stock.Take(&table->transform());
    GameObject* third = stock.Take(&table->transform());
    EXPECT_EQ(built, 3) << "the one ready copy, then a fresh one";
    for (GameObject* copy : {first, second, third}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, "Tray");
        EXPECT_EQ(copy->transform().parent(), &table->transform());
        EXPECT_TRUE(copy->activeInHierarchy());
    }
    EXPECT_EQ(table->transform().childCount(), 3);
    EXPECT_EQ(stock.Ready(), 0);
}

TEST_F(PrefabStockTest, TheRefillMakesAtMostItsShareAFrameAndNoneInAFrameThatTook) {
    PrefabStock& stock = MakeStock(5, 2);
    const struct {
        const char* when;
        int ready;
    } frames[] = {{"first frame", 2}, {"second", 4}, {"third, one short", 5}, {"full", 5}};
    for (const auto& f : frames) {
        Frames(1);
        EXPECT_EQ(stock.Ready(), f.ready) << f.when;
    }
    EXPECT_EQ(built, 5);

    // A take in the frame before the stock's update (a level built from the input phase) leaves
    // that frame alone; the next frame makes up for it.
    GameObject* table = GameObject::Create("Table");
    int takes = 3;
    World::SetInputPhase([&] {
        for (; takes > 0; --takes) stock.Take(&table->transform());
    });
    Frames(1);
    EXPECT_EQ(stock.Ready(), 2);
    Frames(1);
    EXPECT_EQ(stock.Ready(), 4);
    Frames(1);
    EXPECT_EQ(stock.Ready(), 5);
    EXPECT_EQ(built, 8);
    World::SetInputPhase(nullptr);
}

TEST_F(PrefabStockTest, FillAtFirstUpdateWaitsForTheFirstFrameAndFillsWhole) {
    PrefabStock& stock = MakeStock(4, 1);
    stock.FillAtFirstUpdate();
    EXPECT_EQ(stock.Ready(), 0);
    Frames(1);
    EXPECT_EQ(stock.Ready(), 4);
}

// Asked in the first update, not before: a need the frame's Starts have just worked out.
TEST_F(PrefabStockTest, AFirstNeedFillsThatManyAndTheRefillTheRest) {
    struct Case {
        int need;
        int ready;
    };
    for (const Case c : {Case{2, 2}, Case{9, 5}, Case{-1, 5}, Case{0, 0}}) {
        World::Reset();
        PrefabStock& stock = MakeStock(5, 1);
        int need = 99;
        stock.FillAtFirstUpdate([&need] { return need; });
        need = c.need;
        Frames(1);
        EXPECT_EQ(stock.Ready(), c.ready) << "need " << c.need;
        Frames(5);
        EXPECT_EQ(stock.Ready(), 5) << "need " << c.need;
    }
}

TEST_F(PrefabStockTest, CopiesThatDiedOrLeftWhileTheyWaitedArePassedBy) {
    PrefabStock& stock = MakeStock(4);
    stock.Fill();
    ASSERT_EQ(stock.Ready(), 4);
    Transform* holder = stock.Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->gameObject().activeInHierarchy()) << "copies wait unseen";
    // The next to go is the holder's last child; kill it, mark the one before, move the third away.
    std::vector<Ref<GameObject>> waiting;
    for (int i = holder->childCount() - 1; i >= 0; --i) waiting.emplace_back(&holder->GetChild(i)->gameObject());
    DestroyImmediate(waiting[0].Get());
    Destroy(waiting[1].Get());
    waiting[2]->transform().SetParent(nullptr);
    EXPECT_EQ(stock.Ready(), 1);

    GameObject* table = GameObject::Create("Table");
    GameObject* taken = stock.Take(&table->transform());
    EXPECT_EQ(taken, waiting[3].Get()) << "the one copy still waiting";
    EXPECT_EQ(built, 4);
    EXPECT_NE(stock.Take(&table->transform()), nullptr);
    EXPECT_EQ(built, 5) << "then fresh";
}

TEST_F(PrefabStockTest, TheStockDiesWithTheWorldAndItsViewThenBuildsFresh) {
    PrefabStock& stock = MakeStock(3);
    stock.Fill();
    const Ref<PrefabStock> ref(&stock);
    const Prefab view = stock.View();
    const std::size_t objects = World::ObjectCount();
    EXPECT_GT(objects, 0u);

    World::Reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(World::ObjectCount(), 0u) << "the copies went with it";

    // A World built again: the old view still works, and builds fresh copies there.
    built = 0;
    GameObject* table = GameObject::Create("Table");
    GameObject* copy = Instantiate(view, &table->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(copy->transform().parent(), &table->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
}

}  // namespace
