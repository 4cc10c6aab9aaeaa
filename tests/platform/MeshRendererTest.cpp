#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/SpriteRenderer.h"
#include "platform/SpriteShapes.h"
#include "support/WorldFixture.h"

namespace {
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class MeshRendererTest : public WorldTest {};

// A cake stood on the table the way the scene does it: turned (-90, 0, 0) so its top faces the
// camera, under a tray that is moved and scaled.
TEST_F(MeshRendererTest, BoundsFollowTheTransformIntoWorldSpace) {
    GameObject* tray = GameObject::Create("Tray");
    tray->transform().localPosition = {2.f, 3.f, -1.f};
    tray->transform().localScale = Vec3(2.f);
    GameObject* cake = GameObject::Create("Cake", &tray->transform());
    cake->transform().SetLocalEulerAngles({-90.f, 0.f, 0.f});
    cake->transform().localPosition = {0.f, 0.f, -0.2f};
    auto* renderer = cake->AddComponent<MeshRenderer>();
    renderer->mesh = MeshShapes::Cylinder(0.5f, 0.3f);
    const Bounds b = renderer->bounds();
    ExpectNear(b.center, {2.f, 3.f, -1.4f});
    ExpectNear(b.extents, {1.f, 1.f, 0.3f});  // the height now runs along z
    // The top of the cylinder (+y locally) is the side nearest the camera (smallest z).
    const Vec3 top = cake->transform().TransformPoint({0.f, 0.15f, 0.f});
    EXPECT_NEAR(top.z, b.min().z, 1e-4f);
}

TEST_F(MeshRendererTest, ACopiedMaterialChangesAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = {0.2f, 0.4f, 0.6f, 1.f};
    auto* lid = GameObject::Create("Lid")->AddComponent<MeshRenderer>();
    auto* other = GameObject::Create("Other lid")->AddComponent<MeshRenderer>();
    lid->material = shared;
    other->material = shared;
    const auto own = lid->CopyMaterial();
    own->color.a = 0.f;
    EXPECT_EQ(lid->material, own);
    EXPECT_FLOAT_EQ(other->material->color.a, 1.f);
    EXPECT_FLOAT_EQ(own->color.r, 0.2f);
    EXPECT_TRUE(own->IsBlended());
    EXPECT_FALSE(other->material->IsBlended());
}

TEST_F(MeshRendererTest, SpriteRenderersAreSizedByPixelsPerUnit) {
    auto* circle = GameObject::Create("Effect circle")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(circle->size(), Vec2(1.f));
    auto sprite = SpriteShapes::Circle(256);
    sprite->pixelsPerUnit = 128.f;
    circle->sprite = sprite;
    circle->transform().localScale = Vec3(2.5f);
    EXPECT_EQ(circle->size(), Vec2(2.f));
    ExpectNear(circle->bounds().extents, {2.5f, 2.5f, 0.f});
}
}  // namespace
