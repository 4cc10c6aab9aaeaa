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
        batch.Build(scene.meshes, Mat4(1.f), {5.f, 5.f});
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
    const std::size_t perBox = MeshShapes::Box(Vec3(1.f))->VertexCount();
    const Color order[] = {{0.f, 0.f, 1.f, 0.5f}, {0.f, 1.f, 1.f, 0.5f}, {1.f, 0.f, 0.f, 0.5f}};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(batch.blended.vertices[i * perBox].color, order[i]) << "lid " << i;
}

TEST_F(MeshBatchTest, VerticesAreInWorldSpaceAndIndicesPointIntoTheMergedList) {
    Make("first", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f, 1.f});
    GameObject* tray = GameObject::Create("Tray");
    tray->transform().localPosition = {10.f, 0.f, 0.f};
    tray->transform().localScale = Vec3(2.f);
    Make("second", {1.f, 0.f, 0.f}, {1.f, 1.f, 1.f, 1.f}, &tray->transform());
    const MeshBatch batch = Build();
    const auto box = MeshShapes::Box(Vec3(1.f));
    ASSERT_EQ(batch.opaque.vertices.size(), 2 * box->VertexCount());
    ASSERT_EQ(batch.opaque.indices.size(), 2 * box->indices.size());
    // The second box: at 10 + 2 * 1 and twice the size.
    const Vec3 local = box->positions[0];
    EXPECT_EQ(batch.opaque.vertices[box->VertexCount()].position, Vec3(12.f, 0.f, 0.f) + 2.f * local);
    EXPECT_EQ(batch.opaque.indices[box->indices.size()], static_cast<std::uint32_t>(box->VertexCount()) + box->indices[0]);
    for (std::uint32_t index : batch.opaque.indices) EXPECT_LT(index, batch.opaque.vertices.size());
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

TEST_F(MeshBatchTest, OpaqueColoursAreFullyOpaqueAndVertexColoursTint) {
    auto tinted = std::make_shared<Mesh>(*MeshShapes::Box(Vec3(1.f)));
    tinted->colors.assign(tinted->VertexCount(), Color(0.5f, 1.f, 1.f, 0.2f));
    MeshRenderer* r = Make("tinted", {0.f, 0.f, 1.f}, {1.f, 0.5f, 1.f, 1.f});
    r->mesh = tinted;
    const MeshBatch batch = Build();
    ASSERT_FALSE(batch.opaque.vertices.empty());
    EXPECT_EQ(batch.opaque.vertices[0].color, Color(0.5f, 0.5f, 1.f, 1.f));
}

}  // namespace
