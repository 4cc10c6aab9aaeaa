#include <gtest/gtest.h>

#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "support/WorldFixture.h"

namespace {
// Two trays stacked on the table: the upper layer nearer the camera (smaller z) and overlapping
// the lower one, as a covering tray does.
class PhysicsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        lower = MakeBox("Lower", {0.f, 0.f, 0.f});
        upper = MakeBox("Upper", {0.5f, 0.f, -1.f});
    }
    static GameObject* MakeBox(const char* name, Vec3 at, Vec3 size = {1.f, 1.f, 0.2f}) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = at;
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    static const GameObject* Hit(Vec3 origin, float maxDistance = 100.f, Vec3 dir = {0.f, 0.f, 1.f}) {
        RaycastHit hit;
        return Physics::Raycast(Ray{origin, dir}, hit, maxDistance) ? hit.gameObject : nullptr;
    }
    GameObject* lower = nullptr;
    GameObject* upper = nullptr;
};

TEST_F(PhysicsTest, NearestActiveColliderWins) {
    const Vec3 overlap{0.25f, 0.f, -10.f};
    EXPECT_EQ(Hit(overlap), upper);
    EXPECT_EQ(Hit({-0.4f, 0.f, -10.f}), lower);  // only the lower tray lies there

    upper->SetActive(false);
    EXPECT_EQ(Hit(overlap), lower);
    upper->SetActive(true);
    upper->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Hit(overlap), lower);
    // Inactive through a parent counts as inactive.
    GameObject* holder = GameObject::Create("Holder");
    lower->transform().SetParent(&holder->transform());
    holder->SetActive(false);
    EXPECT_EQ(Hit(overlap), nullptr);
}

TEST_F(PhysicsTest, ReportsWhereAndHowFarTheRayEnters) {
    RaycastHit hit;
    // A direction that is not unit length still measures world distance.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.25f, 0.1f, -10.f}, {0.f, 0.f, 3.f}}, hit, 100.f));
    EXPECT_EQ(hit.gameObject, upper);
    EXPECT_EQ(hit.transform, &upper->transform());
    EXPECT_EQ(hit.collider, upper->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 8.9f, 1e-4f);  // the upper box's face at z = -1.1
    EXPECT_NEAR(hit.point.z, -1.1f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-5f);
}

TEST_F(PhysicsTest, DistanceLimitsAndRaysThatStartPastOrInsideABox) {
    const struct {
        const char* what;
        Vec3 origin;
        float maxDistance;
        const char* expected;  // nullptr: no hit
    } cases[] = {
        {"within reach", {0.25f, 0.f, -10.f}, 8.901f, "Upper"},
        {"just short of the first face", {0.25f, 0.f, -10.f}, 8.89f, nullptr},
        {"past the upper box, before the lower", {0.25f, 0.f, -0.5f}, 100.f, "Lower"},
        {"past both boxes", {0.25f, 0.f, 0.5f}, 100.f, nullptr},
        {"starting inside the upper box", {0.25f, 0.f, -1.f}, 100.f, "Lower"},
        {"negative reach", {0.25f, 0.f, -10.f}, -1.f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GameObject* got = Hit(c.origin, c.maxDistance);
        if (c.expected == nullptr) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr) << "expected " << c.expected;
            EXPECT_EQ(got->name, c.expected);
        }
    }
}

TEST_F(PhysicsTest, BoxesTurnAndScaleWithTheirTransforms) {
    DestroyImmediate(lower);
    DestroyImmediate(upper);
    // A long thin bar turned 45 degrees about z, under a parent that doubles everything.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().localScale = Vec3(2.f);
    GameObject* bar = MakeBox("Bar", {0.f, 0.f, 0.f}, {1.f, 0.1f, 0.5f});
    bar->transform().SetParent(&parent->transform(), false);
    bar->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    bar->GetComponent<BoxCollider>()->center = {0.1f, 0.f, 0.f};
    const struct {
        Vec2 at;
        bool hit;
    } cases[] = {
        {{0.6f, 0.6f}, true},     // on the diagonal, inside the doubled length
        {{0.9f, 0.9f}, false},    // beyond the end: 2 * (0.5 + 0.1) = 1.2 along the bar, about (0.85, 0.85)
        {{0.6f, -0.6f}, false},   // off the bar's axis
        {{-0.2f, -0.2f}, true},   // the other side of the centre
        {{-0.6f, -0.6f}, false},  // the offset centre leaves the near end shorter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(Hit({c.at.x, c.at.y, -10.f}) == bar, c.hit);
    }
    // Seen from the side, the doubled depth of 0.5 is 1 unit thick.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0.f, 0.f, -10.f}, {0.f, 0.f, 1.f}}, hit, 100.f));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);
    // A zero scale cannot be hit (and must not divide by zero).
    parent->transform().localScale = Vec3(0.f);
    EXPECT_EQ(Hit({0.f, 0.f, -10.f}), nullptr);
}

TEST_F(PhysicsTest, AtEqualDistanceTheFirstMadeWins) {
    GameObject* twin = MakeBox("Twin", {0.5f, 0.f, -1.f});
    EXPECT_EQ(Hit({0.5f, 0.f, -10.f}), upper);
    DestroyImmediate(upper);
    EXPECT_EQ(Hit({0.5f, 0.f, -10.f}), twin);
}
}  // namespace
