#include "platform/gl/FrameScene.h"

#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

namespace {

template <class T>
bool Drawable(const T* component) {
    return component != nullptr && component->enabled();
}

// `parentWorld`: the parent's local-to-world matrix (null for a root). Parent times local, as
// Transform::LocalToWorldMatrix multiplies them, so the matrix is the same to the bit.
void Walk(const Transform& t, const Mat4* parentWorld, FrameScene& scene) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    if (object.GetComponent<Canvas>() != nullptr) return;
    const auto* mesh = object.GetComponent<MeshRenderer>();
    const bool drawsMesh = Drawable(mesh) && mesh->mesh && mesh->material;
    if (const auto* sprite = object.GetComponent<SpriteRenderer>(); Drawable(sprite)) scene.sprites.push_back(sprite);
    if (const auto* particles = object.GetComponent<ParticleSystem>(); Drawable(particles) && !particles->Particles().empty())
        scene.particles.push_back(particles);
    // Only a mesh here or a child below needs this transform's matrix.
    if (!drawsMesh && t.Children().empty()) return;
    const Mat4 world = parentWorld != nullptr ? *parentWorld * t.LocalMatrix() : t.LocalMatrix();
    if (drawsMesh) {
        scene.meshes.push_back(mesh);
        scene.meshWorld.push_back(world);
    }
    for (const Transform* child : t.Children()) Walk(*child, &world, scene);
}

}  // namespace

void FrameScene::Collect() {
    meshes.clear();
    meshWorld.clear();
    sprites.clear();
    particles.clear();
    for (const Transform* root : World::Roots()) Walk(*root, nullptr, *this);
}
