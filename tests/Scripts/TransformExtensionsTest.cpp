// The box around everything drawn under an object.
#include "TransformExtensions.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "support/WorldFixture.h"

namespace {

// Tests build small trees of boxes with known corners and compare the resulting box corner by
// corner.
class EncapsulateBoundsTest : public WorldTest {
protected:
    // A renderer of a box spanning `min` to `max` in world space, under `parent`.
    static GameObject* BoxFrom(Vec3 min, Vec3 max, Transform* parent) {
        GameObject* object = GameObject::Create("Box", parent);
        // The object sits at the centre of the wanted box and the mesh has its size. Corners (1,
        // 1, 1) and (2, 3, 2) give the centre (1.5, 2, 1.5) and the size (1, 2, 1). Setting the
        // world position makes the parent's own place irrelevant.
        object->transform().SetPosition((min + max) * 0.5f);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = MeshShapes::Box(max - min);
        renderer->material = std::make_shared<Material>();
        return object;
    }
    static void ExpectBox(const Bounds& b, Vec3 min, Vec3 max) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min()[axis], min[axis], 1e-5f) << "min of axis " << axis;
            EXPECT_NEAR(b.max()[axis], max[axis], 1e-5f) << "max of axis " << axis;
        }
    }
};

// The box starts as a point at the origin, so a renderer spanning 5 to 7 in x gives 0 to 7.
TEST_F(EncapsulateBoundsTest, TheBoxGrowsFromTheWorldOrigin) {
    GameObject* root = GameObject::Create("Root");
    BoxFrom({5.f, 0.f, 0.f}, {7.f, 1.f, 1.f}, &root->transform());
    ExpectBox(TransformExtensions::EncapsulateBounds(root->transform()), {0.f, 0.f, 0.f}, {7.f, 1.f, 1.f});
}

TEST_F(EncapsulateBoundsTest, TheObjectsOwnRendererAndActiveDescendantsCountButInactiveOnesDoNot) {
    GameObject* root = BoxFrom({-2.f, -1.f, 0.f}, {-1.f, 0.f, 1.f}, nullptr);
    GameObject* child = BoxFrom({1.f, 1.f, 1.f}, {2.f, 3.f, 2.f}, &root->transform());
    // A grandchild, which alone supplies the lower z of -4 and so proves that the search goes
    // below direct children.
    BoxFrom({0.f, 0.f, -4.f}, {1.f, 1.f, -3.f}, &child->transform());
    GameObject* hidden = BoxFrom({50.f, 50.f, 50.f}, {51.f, 51.f, 51.f}, &root->transform());
    hidden->SetActive(false);
    ExpectBox(TransformExtensions::EncapsulateBounds(root->transform()), {-2.f, -1.f, -4.f}, {2.f, 3.f, 2.f});
}

TEST_F(EncapsulateBoundsTest, NoRenderersGiveTheZeroBoxAtTheOrigin) {
    GameObject* root = GameObject::Create("Empty");
    // Moved off the origin to show that the empty result does not follow the object.
    root->transform().localPosition = {3.f, 3.f, 3.f};
    GameObject::Create("Child", &root->transform());
    EXPECT_EQ(TransformExtensions::EncapsulateBounds(root->transform()), (Bounds{Vec3(0.f), Vec3(0.f)}));
}

}  // namespace
