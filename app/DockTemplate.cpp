#include "app/DockTemplate.h"

#include <memory>

#include "Dock3DView.h"
#include "ModelManager.h"
#include "ResolveEffectView.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/MeshShapes.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"

namespace {

using TemplateKit::LayFlat;
using TemplateKit::MakeMaterial;
using TemplateKit::MeshChild;
using TemplateKit::Transformed;

// Made once per run, when the template is, and shared by every dock: meshes never change once
// shown.
struct DockMeshes {
    std::shared_ptr<const Mesh> stand;
    std::shared_ptr<const Mesh> rim;
};

const DockMeshes& Meshes() {
    static const DockMeshes meshes = [] {
        DockMeshes m;
        m.stand = Transformed(*MeshShapes::Cylinder(0.62f, 0.06f, 48), glm::translate(Mat4(1.f), {0.f, 0.f, 0.06f}) * LayFlat());
        m.rim = Transformed(*MeshShapes::Ring(0.64f, 0.56f, 0.03f, 48), glm::translate(Mat4(1.f), {0.f, 0.f, 0.02f}) * LayFlat());
        return m;
    }();
    return meshes;
}

GameObject* BuildDock(Transform* parent) {
    GameObject* root = GameObject::Create("Dock", parent);
    auto* view = root->AddComponent<Dock3DView>();
    Transform* t = &root->transform();

    view->tileHolder = &GameObject::Create("TileHolder", t)->transform();
    view->stackedTileTargetArea = &GameObject::Create("LandingArea", t)->transform();
    GameObject::Create("ComboPoint", t)->transform().localPosition = DockTemplate::kComboPoint;
    GameObject* multi = GameObject::Create("MultiDockArea", t);
    multi->transform().localPosition = {0.f, 0.f, -0.3f};
    view->tileResolveAnimationMultiDock = &multi->transform();

    GameObject* stand = MeshChild("Stand", t, Meshes().stand, MakeMaterial("dock stand", ColorFromHex(0xB07A4F), 0.25f));
    MeshChild("StandRim", &stand->transform(), Meshes().rim, MakeMaterial("dock rim", ColorFromHex(0xE8C07A), 0.6f));

    view->resolveEffectTemplate = DockTemplate::MakeResolveEffect();
    return root;
}

GameObject* BuildResolveEffect(Transform* parent) {
    GameObject* root = GameObject::Create("ResolveEffect", parent);
    auto* view = root->AddComponent<ResolveEffectView>();
    Transform* t = &root->transform();

    GameObject* holder = GameObject::Create("EffectHolder", t);
    view->effectHolder = &holder->transform();
    GameObject* incoming = GameObject::Create("IncomingArea", &holder->transform());
    // The played tray's cakes grow to 1.96 x 2.31 x 1.96 here, against 1.4 for a fresh dock cake;
    // this area's scale brings them back to the size of the dock's own cakes, so the gathered
    // three make one even cake.
    incoming->transform().localScale = Vec3(1.f / ModelManager::GAME_SCALE);
    view->tileResolveAnimationAreaIncomingTile = &incoming->transform();
    view->tileResolveAnimationAreaDockTile = &GameObject::Create("DockArea", &holder->transform())->transform();

    GameObject* circle = GameObject::Create("EffectCircle", t);
    circle->transform().localPosition = {0.f, 0.f, -0.35f};
    circle->transform().localScale = Vec3(0.f);
    auto* sprite = circle->AddComponent<SpriteRenderer>();
    sprite->sprite = Pictures::FlashCircle();
    sprite->color = Color(1.f, 1.f, 1.f, 0.f);
    sprite->sortingOrder = 2;
    view->effectCircle = &circle->transform();
    view->circleColorSprite = sprite;

    GameObject* particles = GameObject::Create("EffectParticles", t);
    particles->transform().localPosition = {0.f, 0.f, -0.4f};
    // Inactive until a burst turns it on, which starts its particles; a dock's five effects must
    // not all burst when the dock is made.
    particles->SetActive(false);
    auto* system = particles->AddComponent<ParticleSystem>();
    ParticleSettings& s = system->main;
    s.burstCount = 36;
    s.startSpeed = 3.2f;
    s.speedVariation = 0.4f;
    s.startLifetime = 0.7f;
    s.lifetimeVariation = 0.35f;
    s.startSize = 0.13f;
    s.endSizeFactor = 0.25f;
    s.gravity = {0.f, -5.f, 0.f};
    s.direction = {0.f, 0.f, -1.f};
    s.spreadAngle = 180.f;
    s.playOnEnable = true;
    s.fadeOut = true;
    view->effectParticles = particles;
    return root;
}

}  // namespace

namespace DockTemplate {

Prefab Make() {
    // The frame that makes the first dock would otherwise make its meshes and paint its flash.
    Meshes();
    Pictures::FlashCircle();
    return [](Transform* parent) { return BuildDock(parent); };
}

Prefab MakeResolveEffect() {
    return [](Transform* parent) { return BuildResolveEffect(parent); };
}

}  // namespace DockTemplate
