#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/gl/FrameScene.h"
#include "platform/gl/MeshBatch.h"
#include "support/WorldFixture.h"

namespace {

class MeshBatchTest : public WorldTest {
protected:
    static MeshRenderer* Make(const char* name, Vec3 position, Color color, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform().localPosition = position;
        auto* r = object->AddComponent<MeshRenderer>();
        r->mesh = MeshShapes::Box(Vec3(1.f));
        r->material = std::make_shared<Material>();
        r->material->color = color;
        return r;
    }
    // Looking along +z from the origin.
    static MeshBatch Build() {
        FrameScene scene;
        scene.Collect();
        MeshBatch batch;
        batch.Build(scene, Mat4(1.f), {5.f, 5.f});
        return batch;
    }
};

TEST_F(MeshBatchTest, BlendedRenderersGoFromFarToNearAfterTheOpaqueOnes) {
    Make("near lid", {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f, 0.5f});
    Make("cake", {0.f, 0.f, 5.f}, {0.f, 1.f, 0.f, 1.f});
    Make("far lid", {0.f, 0.f, 9.f}, {0.f, 0.f, 1.f, 0.5f});
    Make("middle lid", {0.f, 0.f, 4.f}, {0.f, 1.f, 1.f, 0.5f});
    const MeshBatch batch = Build();
    ASSERT_EQ(batch.opaque.renderers, 1);
    ASSERT_EQ(batch.blended.renderers, 3);
    ASSERT_EQ(batch.blended.instances.size(), 3u);
    const Color order[] = {{0.f, 0.f, 1.f, 0.5f}, {0.f, 1.f, 1.f, 0.5f}, {1.f, 0.f, 0.f, 0.5f}};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(batch.blended.instances[i].color, order[i]) << "lid " << i;
    // Each lid has a mesh of its own here, so each is a group of its own, in the same order.
    ASSERT_EQ(batch.blended.groups.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(batch.blended.groups[i].first, i);
}

// The world point of `local` as the shader computes it from an instance.
Vec3 Apply(const MeshInstance& instance, Vec3 local) {
    const Vec4 p(local, 1.f);
    return {glm::dot(instance.model[0], p), glm::dot(instance.model[1], p), glm::dot(instance.model[2], p)};
}

TEST_F(MeshBatchTest, RenderersOfOneMeshAreOneGroupOfInstancesInWorldSpace) {
    const auto box = MeshShapes::Box(Vec3(1.f));
    MeshRenderer* first = Make("first", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});
    first->mesh = box;
    GameObject* tray = GameObject::Create("Tray");
    tray->transform().localPosition = {10.f, 0.f, 0.f};
    tray->transform().localScale = Vec3(2.f, 1.f, 1.f);
    Make("other mesh", {0.f, 0.f, 3.f}, {1.f, 1.f, 1.f, 1.f});
    MeshRenderer* second = Make("second", {1.f, 0.f, 0.f}, {1.f, 1.f, 1.f, 1.f}, &tray->transform());
    second->mesh = box;
    const MeshBatch batch = Build();
    ASSERT_EQ(batch.opaque.instances.size(), 3u);
    ASSERT_EQ(batch.opaque.groups.size(), 2u);
    const MeshGroup* shared = nullptr;
    for (const MeshGroup& g : batch.opaque.groups)
        if (g.mesh->get() == box.get()) shared = &g;
    ASSERT_NE(shared, nullptr);
    ASSERT_EQ(shared->count, 2u);
    // The scene's order inside a group: the first box, then the one on the tray at 10 + 2 * 1,
    // stretched along x.
    EXPECT_EQ(Apply(batch.opaque.instances[shared->first], Vec3(0.5f, 0.f, 0.f)), Vec3(0.5f, 0.f, 0.f));
    const MeshInstance& onTray = batch.opaque.instances[shared->first + 1];
    EXPECT_EQ(Apply(onTray, Vec3(0.5f, 0.5f, 0.f)), Vec3(13.f, 0.5f, 0.f));
    // Normals go through the inverse transpose: a stretched x shrinks the normal's x.
    EXPECT_FLOAT_EQ(onTray.normal[0].x, 0.5f);
    EXPECT_FLOAT_EQ(onTray.normal[1].y, 1.f);
}

// A frame of many renderers is built in lists that grow by doubling; once they are as large as a
// frame needs, building the same scene again reuses them as they are.
TEST_F(MeshBatchTest, TheListsGrowGeometricallyAndAreReusedFrameAfterFrame) {
    const auto box = MeshShapes::Box(Vec3(1.f));
    for (int i = 0; i < 2000; ++i) Make("cake", {static_cast<float>(i % 40), static_cast<float>(i / 40), 2.f}, {1.f, 1.f, 1.f, 1.f})->mesh = box;
    FrameScene scene;
    scene.Collect();
    MeshBatch batch;
    int moves = 0;
    const MeshInstance* last = nullptr;
    // The same appends the batch makes, watched one by one.
    MeshInstances watched;
    for (const MeshRenderer* r : scene.meshes) {
        watched.instances.push_back(MeshBatch::InstanceOf(*r, true));
        if (watched.instances.data() != last) ++moves;
        last = watched.instances.data();
    }
    EXPECT_LE(moves, 16) << "2000 appends moved the list " << moves << " times";

    batch.Build(scene, Mat4(1.f), {50.f, 50.f});
    ASSERT_EQ(batch.opaque.instances.size(), 2000u);
    const MeshInstance* instances = batch.opaque.instances.data();
    const MeshGroup* groups = batch.opaque.groups.data();
    batch.Build(scene, Mat4(1.f), {50.f, 50.f});
    EXPECT_EQ(batch.opaque.instances.data(), instances);
    EXPECT_EQ(batch.opaque.groups.data(), groups);
    EXPECT_EQ(batch.opaque.groups.size(), 1u);
}

TEST_F(MeshBatchTest, WhatIsNotDrawnStaysOut) {
    Make("faded lid", {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 0.f});
    Make("hidden", {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f})->gameObject().SetActive(false);
    Make("disabled", {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f})->SetEnabled(false);
    Make("no material", {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f})->material.reset();
    GameObject* inactiveParent = GameObject::Create("inactive parent");
    Make("under it", {0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f}, &inactiveParent->transform());
    inactiveParent->SetActive(false);
    const MeshBatch batch = Build();
    EXPECT_EQ(batch.opaque.renderers, 0);
    EXPECT_EQ(batch.blended.renderers, 0);
    EXPECT_FALSE(batch.hasCasters);
}

// A tray that flies in from far off screen still draws, but must not stretch the shadow map.
TEST_F(MeshBatchTest, OnlyOpaqueRenderersNearTheViewCountAsShadowCasters) {
    Make("cake", {1.f, 1.f, 2.f}, {1.f, 1.f, 1.f, 1.f});
    Make("flying tray", {60.f, 0.f, -20.f}, {1.f, 1.f, 1.f, 1.f});
    Make("lid", {-2.f, 0.f, 2.f}, {1.f, 1.f, 1.f, 0.5f});
    const MeshBatch batch = Build();
    EXPECT_EQ(batch.opaque.renderers, 2);
    ASSERT_TRUE(batch.hasCasters);
    EXPECT_EQ(batch.casters.min(), Vec3(0.5f, 0.5f, 1.5f));
    EXPECT_EQ(batch.casters.max(), Vec3(1.5f, 1.5f, 2.5f));
}

TEST_F(MeshBatchTest, OpaqueInstancesAreFullyOpaqueAndCarryTheSmoothness) {
    MeshRenderer* r = Make("cake", {0.f, 0.f, 1.f}, {1.f, 0.5f, 1.f, 1.f});
    r->material->smoothness = 0.8f;
    const MeshInstance instance = MeshBatch::InstanceOf(*r, true);
    EXPECT_EQ(instance.color, Color(1.f, 0.5f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(instance.normal[0].w, 0.8f);
    r->material->color.a = 0.4f;
    EXPECT_FLOAT_EQ(MeshBatch::InstanceOf(*r, true).color.a, 1.f);
    EXPECT_FLOAT_EQ(MeshBatch::InstanceOf(*r, false).color.a, 0.4f);
}

}  // namespace
