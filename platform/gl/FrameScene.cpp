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

void Walk(const Transform& t, FrameScene& scene) {
    const GameObject& object = t.gameObject();
    if (!object.activeSelf()) return;
    if (object.GetComponent<Canvas>() != nullptr) return;
    if (const auto* mesh = object.GetComponent<MeshRenderer>(); Drawable(mesh) && mesh->mesh && mesh->material)
        scene.meshes.push_back(mesh);
    if (const auto* sprite = object.GetComponent<SpriteRenderer>(); Drawable(sprite)) scene.sprites.push_back(sprite);
    if (const auto* particles = object.GetComponent<ParticleSystem>(); Drawable(particles) && !particles->Particles().empty())
        scene.particles.push_back(particles);
    for (const Transform* child : t.Children()) Walk(*child, scene);
}

}  // namespace

void FrameScene::Collect() {
    meshes.clear();
    sprites.clear();
    particles.clear();
    for (const Transform* root : World::Roots()) Walk(*root, *this);
}
