/*
 * Pins down the object model the rest of the platform builds on: when behaviour callbacks run, how
 * active state passes down the hierarchy, when destroyed objects vanish, and how components,
 * siblings and world transforms are resolved. The lifecycle tests attach probes that write
 * "name.Callback" lines into one shared log and compare it as a whole, so both the order and the
 * absence of a call are checked. They clear the log after building a scene to leave only the calls
 * under test.
 */
#include "platform/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Text.h"
#include "support/CallbackProbe.h"
#include "support/WorldFixture.h"

namespace {
// Refers to the one list that the probes write to, so it outlives a single test. SetUp has to
// empty it, or a test would see the calls of the one before.
std::vector<std::string>& calls = ProbeCalls();
using Probe = UpdatingProbe;

// A component that is not a Behaviour and holds nothing, for tests that only care about identity
// and lookup.
struct Marker : Component {};
}  // namespace

class GameObjectTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first frame and comes
// before that frame's Update. Later the frame spent inactive adds no Update, switching back on
// brings no second Start, and destroying an active object disables it first.
TEST_F(GameObjectTest, BehaviourLifecycleRunsInFrameOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("p");
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
    calls.clear();
    go->SetActive(false);
    Frames(1);
    go->SetActive(true);
    DestroyImmediate(go);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

// Callbacks follow the state in the hierarchy and not the object's own flag. Four switches give
// just two calls: the root going off disables the probe, and only the last SetActive, when both
// flags are on again, enables it.
TEST_F(GameObjectTest, ActiveInHierarchyFollowsParentsAndCallbacksFollowIt) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    child->AddComponent<Probe>("c");
    calls.clear();
    root->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    child->SetActive(false);  // already off in the hierarchy: no second OnDisable
    root->SetActive(true);    // the child itself is still off
    child->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

// The sync of the active state passes by objects whose behaviours have no callback, no Start and
// no Update; whatever lies below them must still hear of every change above it.
TEST_F(GameObjectTest, CallbacksReachBehavioursBelowObjectsThatHaveNone) {
    struct Plain : Behaviour {};
    GameObject* root = GameObject::Create("root");
    auto* plain = root->AddComponent<Plain>();
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    leaf->AddComponent<Probe>("leaf");
    GameObject* quiet = GameObject::Create("quiet", &root->transform());
    quiet->AddComponent<Plain>();
    // Holds before any frame has run, as a behaviour without a Start counts as started from the
    // beginning.
    EXPECT_TRUE(plain->HasStarted()) << "nothing to start";
    calls.clear();

    root->SetActive(false);
    EXPECT_FALSE(plain->isActiveAndEnabled());
    root->SetActive(true);
    EXPECT_TRUE(plain->isActiveAndEnabled());
    // A behaviour added later below a quiet subtree is reached as well.
    GameObject* late = GameObject::Create("late", &quiet->transform());
    late->AddComponent<Probe>("late");
    root->SetActive(false);
    root->SetActive(true);
    // A subtree moved under an inactive object, and back.
    GameObject* shelf = GameObject::Create("shelf");
    shelf->SetActive(false);
    // The move alone disables leaf, since its new parent is inactive; no SetActive is called on
    // it. Late stays under root and hears nothing, which is why the expected list ends with two
    // calls for leaf only.
    mid->transform().SetParent(&shelf->transform());
    shelf->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"leaf.OnDisable", "leaf.OnEnable", "late.Awake", "late.OnEnable",
                                               "leaf.OnDisable", "late.OnDisable", "leaf.OnEnable", "late.OnEnable",
                                               "leaf.OnDisable", "leaf.OnEnable"}));
    calls.clear();
    Frames(1);
    // Start comes once, in the first frame, however often the behaviours were switched before it,
    // and both Starts run before either Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"leaf.Start", "late.Start", "leaf.Update", "late.Update"}));
}

// Turning the parent on reaches a first, whose OnEnable turns the parent off again from inside the
// sync. The nested change disables a, and the outer pass must then notice that the parent is off
// and leave b alone, so b gets neither an enable nor a disable.
TEST_F(GameObjectTest, AnEnableThatSwitchesItsParentOffStopsTheSyncOfTheSiblingsAfterIt) {
    struct Switch : Probe {
        GameObject* target = nullptr;
        Switch() : Probe("a") {}
        void OnEnable() override {
            // Logs before the switch, so that "a.OnEnable" stands ahead of the "a.OnDisable" the
            // nested call causes.
            Probe::OnEnable();
            target->SetActive(false);
        }
    };
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* a = GameObject::Create("a", &parent->transform());
    // The target can be set after AddComponent only because the parent is inactive. Under an
    // active parent OnEnable would run inside AddComponent and call through a null target.
    a->AddComponent<Switch>()->target = parent;
    GameObject* b = GameObject::Create("b", &parent->transform());
    auto* probe = b->AddComponent<Probe>("b");
    calls.clear();
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_FALSE(probe->isActiveAndEnabled());
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty()) << "nothing under the switched-off parent starts";
}

TEST_F(GameObjectTest, DestroyWaitsForTheEndOfTheFrameAndRefsNoticeIt) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    Marker* marker = child->AddComponent<Marker>();
    Ref<GameObject> childRef(child);
    Ref<Marker> markerRef(marker);

    // Only marks the parent. The child and its marker go with it when the frame ends, so
    // afterwards both refs read as null and the world is empty.
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still in the hierarchy until the frame ends
    EXPECT_EQ(parent->transform().childCount(), 1);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// A ref must tell its object from a later one in the same place, so comparing the slot alone would
// not be enough.
TEST_F(GameObjectTest, ARefToAReusedSlotStaysDead) {
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> old(first);
    DestroyImmediate(first);
    GameObject* second = GameObject::Create("second");  // may take the same slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(second));
}

TEST_F(GameObjectTest, GetComponentInChildrenSearchesSelfThenActiveDescendantsDepthFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* a1 = GameObject::Create("a1", &a->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    Marker* deep = a1->AddComponent<Marker>();
    Marker* shallowLater = b->AddComponent<Marker>();
    // Depth first means a's whole branch is searched before b, so the marker two levels down wins
    // over the one directly under root. With a inactive its branch is skipped, unless true is
    // passed to include inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), deep);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), shallowLater);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep);
    Marker* own = root->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), own);
}

// GetComponent finds a component by its own class, by any of its bases, and a final class among
// others of known kind; it finds nothing of a class the object does not hold.
TEST_F(GameObjectTest, GetComponentFindsByOwnClassBaseClassAndFinalClass) {
    struct Base : Behaviour {};
    struct Derived : Base {};
    GameObject* go = GameObject::CreateUI("a");
    auto* marker = go->AddComponent<Marker>();
    auto* derived = go->AddComponent<Derived>();
    auto* image = go->AddComponent<Image>();
    EXPECT_EQ(go->GetComponent<Marker>(), marker);
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    // A lookup by base class gives the first match in order of adding. Marker was added earlier
    // than derived but is no Behaviour, and the transform comes before all of them when Component
    // is asked for.
    EXPECT_EQ(go->GetComponent<Base>(), derived);
    EXPECT_EQ(go->GetComponent<Behaviour>(), derived);
    EXPECT_EQ(go->GetComponent<Component>(), go->GetComponent<Transform>());
    EXPECT_EQ(go->GetComponent<Image>(), image);
    EXPECT_EQ(go->GetComponent<Text>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->rectTransform());
    EXPECT_EQ(go->GetComponent<RectTransform>(), go->rectTransform());
    ASSERT_NE(go->rectTransform(), nullptr);
    // Only objects made with CreateUI have a RectTransform; for others the accessor gives null.
    EXPECT_EQ(GameObject::Create("b")->rectTransform(), nullptr);
}

TEST_F(GameObjectTest, SiblingOrderAndReparenting) {
    GameObject* p = GameObject::Create("p");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(GameObject::Create(std::to_string(i), &p->transform()));
    // The order 0, 1, 2 becomes 2, 0, 1, which moves kids[0] to index 1. SetAsLastSibling then
    // restores 0, 1, 2.
    kids[2]->transform().SetSiblingIndex(0);
    EXPECT_EQ(p->transform().GetChild(0), &kids[2]->transform());
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 1);
    kids[2]->transform().SetAsLastSibling();
    EXPECT_EQ(kids[2]->transform().GetSiblingIndex(), 2);

    GameObject* q = GameObject::Create("q");
    q->transform().localPosition = {10, 0, 0};
    p->transform().localPosition = {1, 2, 3};
    kids[0]->transform().localPosition = {1, 0, 0};
    // With true the world position is kept: x is 1 + 1 = 2 under p, so under q at x 10 the local x
    // becomes 2 - 10 = -8. With false, below, the local position is kept instead and the child
    // jumps to q's x of 10.
    kids[0]->transform().SetParent(&q->transform(), true);
    EXPECT_EQ(p->transform().childCount(), 2);
    EXPECT_NEAR(kids[0]->transform().position().x, 2.f, 1e-5f);
    EXPECT_NEAR(kids[0]->transform().localPosition.x, -8.f, 1e-5f);
    kids[1]->transform().SetParent(&q->transform(), false);
    EXPECT_NEAR(kids[1]->transform().position().x, 10.f, 1e-5f);
}

TEST_F(GameObjectTest, WorldValuesComposeRotationAndScale) {
    GameObject* p = GameObject::Create("p");
    p->transform().localPosition = {0, 0, 5};
    p->transform().localRotation = EulerToQuat({0, 0, 90});
    p->transform().localScale = Vec3(2.f);
    GameObject* c = GameObject::Create("c", &p->transform());
    c->transform().localPosition = {1, 0, 0};
    // Scale is applied first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then
    // (0, 2, 0) after the quarter turn about z, then (0, 2, 5).
    const Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 0.f, 1e-5f);
    EXPECT_NEAR(w.y, 2.f, 1e-5f);
    EXPECT_NEAR(w.z, 5.f, 1e-5f);
    EXPECT_NEAR(c->transform().lossyScale().x, 2.f, 1e-6f);
    // Setting a world position has to undo the parent's translation, rotation and scale to find
    // the local one; reading it back proves the two directions agree.
    c->transform().SetPosition({3, 3, 3});
    EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(3, 3, 3)), 0.f, 1e-5f);
}

TEST_F(GameObjectTest, EulerAnglesRoundTripInZxyOrder) {
    const Vec3 cases[] = {{10, 20, 30}, {330, 90.5f, 0}, {0, 0, 180}, {45, 0, 0}};
    for (Vec3 e : cases) {
        const Quat q = EulerToQuat(e);
        // Compares rotations and not angles, because different angle triples can describe the same
        // turn.
        EXPECT_TRUE(SameRotation(EulerToQuat(QuatToEuler(q)), q)) << e.x << "," << e.y << "," << e.z;
    }
    // z is applied first, then x: turning (90, 0, 90) sends +x to +y... then x-turn maps +y to +z.
    const Vec3 v = EulerToQuat({90, 0, 90}) * Vec3(1, 0, 0);
    EXPECT_NEAR(v.z, 1.f, 1e-5f);
}

TEST_F(GameObjectTest, PrefabInstantiateBuildsAFreshTree) {
    // A prefab is a function that builds its tree under the given parent and returns the root.
    // Each Instantiate runs it again, so the two trays share no objects.
    Prefab tray = [](Transform* parent) {
        GameObject* root = GameObject::Create("Tray", parent);
        GameObject::Create("Plate", &root->transform());
        return root;
    };
    GameObject* holder = GameObject::Create("holder");
    GameObject* a = Instantiate(tray, &holder->transform());
    GameObject* b = Instantiate(tray, &holder->transform());
    EXPECT_NE(a, b);
    EXPECT_EQ(holder->transform().childCount(), 2);
    EXPECT_EQ(b->transform().GetChild(0)->gameObject().name, "Plate");
}
