#include "app/CakeTemplates.h"

#include <array>
#include <cassert>
#include <memory>
#include <string>

#include "ModelManager.h"
#include "TileItemView3D.h"
#include "CakeHighLightView.h"
#include "app/Palette.h"
#include "app/Pictures.h"
#include "app/TemplateKit.h"
#include "platform/MeshRenderer.h"
#include "platform/MeshShapes.h"
#include "platform/SpriteRenderer.h"

namespace {

using TemplateKit::MakeMaterial;
using TemplateKit::MeshChild;

// A little less than 120 degrees, so the three slices of a tray show the cuts between them.
constexpr float kHalfAngle = 57.f;
constexpr float kCreamHeight = 0.03f;
constexpr float kCreamTop = CakeTemplates::kSpongeHeight + kCreamHeight;
// Toppings sit on the cream, part way out along the middle of the slice.
constexpr float kToppingRadial = 0.15f;

Mat4 At(Vec3 p) { return glm::translate(Mat4(1.f), p); }
Mat4 At(Vec3 p, Vec3 eulerDegrees) { return At(p) * glm::mat4_cast(EulerToQuat(eulerDegrees)); }

std::shared_ptr<const Mesh> Merge(std::initializer_list<std::pair<std::shared_ptr<Mesh>, Mat4>> parts) {
    auto mesh = std::make_shared<Mesh>();
    for (const auto& [part, where] : parts) mesh->Append(*part, where);
    mesh->RecalculateBounds();
    return mesh;
}

// The topping of each shape, standing on the cream at the slice's middle (+x).
std::shared_ptr<const Mesh> ToppingMesh(ToppingShape shape) {
    const float x = kToppingRadial;
    const float y = kCreamTop;
    switch (shape) {
        case ToppingShape::Berry: {
            // Three berries in a row across the slice.
            auto berry = MeshShapes::Sphere(0.032f, 12, 8);
            return Merge({{berry, At({x, y + 0.03f, -0.07f})}, {berry, At({x, y + 0.03f, 0.f})},
                          {berry, At({x, y + 0.03f, 0.07f})}});
        }
        case ToppingShape::Cherry:
            return Merge({{MeshShapes::Sphere(0.05f, 16, 10), At({x, y + 0.05f, 0.f})},
                          {MeshShapes::Cylinder(0.008f, 0.09f, 6), At({x + 0.04f, y + 0.11f, 0.f}, {0.f, 0.f, -40.f})}});
        case ToppingShape::Slice:
            // Half a thin round slice lying on the cream.
            return Merge({{MeshShapes::Wedge(0.075f, 0.014f, 0.f, 180.f, 10), At({x - 0.02f, y + 0.007f, 0.f}, {0.f, 90.f, 0.f})}});
        case ToppingShape::Leaves: {
            auto leaf = MeshShapes::Box({0.13f, 0.012f, 0.04f});
            return Merge({{leaf, At({x, y + 0.01f, 0.f}, {0.f, 45.f, 0.f})}, {leaf, At({x, y + 0.022f, 0.f}, {0.f, -45.f, 0.f})}});
        }
        case ToppingShape::Chunk:
            return Merge({{MeshShapes::Box({0.07f, 0.05f, 0.07f}), At({x, y + 0.025f, 0.f}, {0.f, 45.f, 0.f})}});
        case ToppingShape::Cone:
            // A pointed berry lying on its side, its point outwards.
            return Merge({{MeshShapes::Cone(0.04f, 0.11f, 14), At({x, y + 0.04f, 0.f}, {0.f, 0.f, -90.f})}});
        case ToppingShape::Ring:
            return Merge({{MeshShapes::Ring(0.06f, 0.03f, 0.016f, 20), At({x, y + 0.008f, 0.f})}});
        case ToppingShape::Cluster: {
            auto grape = MeshShapes::Sphere(0.034f, 12, 8);
            return Merge({{grape, At({x + 0.04f, y + 0.032f, 0.f})}, {grape, At({x - 0.025f, y + 0.032f, -0.04f})},
                          {grape, At({x - 0.025f, y + 0.032f, 0.04f})}});
        }
    }
    return Merge({{MeshShapes::Sphere(0.04f), At({x, y + 0.04f, 0.f})}});
}

const std::shared_ptr<const Sprite>& GlowSprite() {
    static const std::shared_ptr<const Sprite> sprite = Pictures::SoftGlow();
    return sprite;
}

struct CakeMeshes {
    std::shared_ptr<const Mesh> sponge;
    std::shared_ptr<const Mesh> cream;
    std::shared_ptr<const Mesh> glow;
    std::array<std::shared_ptr<const Mesh>, 8> toppings;
};

// Shared by every cake of the run: meshes never change once shown.
const CakeMeshes& Meshes() {
    static const CakeMeshes meshes = [] {
        CakeMeshes m;
        m.sponge = Merge({{MeshShapes::Wedge(CakeTemplates::kRadius, CakeTemplates::kSpongeHeight, -kHalfAngle, kHalfAngle),
                           At({0.f, CakeTemplates::kSpongeHeight * 0.5f, 0.f})}});
        m.cream = Merge({{MeshShapes::Wedge(CakeTemplates::kRadius - 0.012f, kCreamHeight, -kHalfAngle + 2.f, kHalfAngle - 2.f),
                          At({0.f, CakeTemplates::kSpongeHeight + kCreamHeight * 0.5f, 0.f})}});
        // A thin slice a little larger than the cake, under it: its edge glows around the cake.
        m.glow = Merge({{MeshShapes::Wedge(CakeTemplates::kRadius + 0.035f, 0.012f, -kHalfAngle - 3.f, kHalfAngle + 3.f),
                         At({-0.01f, 0.004f, 0.f})}});
        for (std::size_t i = 0; i < m.toppings.size(); ++i) m.toppings[i] = ToppingMesh(static_cast<ToppingShape>(i));
        return m;
    }();
    return meshes;
}

// The children of a cake model, in sibling order.
enum CakeChild : int { kSponge, kCream, kTopping, kHighlight, kChildCount };

// Every renderer of a cake gets a material of its own when the cake is made, so that painting it
// and the view's InitItem (which keeps a material nobody else holds) cost no allocation at the
// moment a tray shows it.
std::shared_ptr<Material> OwnMaterial(const char* name) { return MakeMaterial(name, Colors::White); }

GameObject* BuildBlankCake(Transform* parent) {
    const CakeMeshes& meshes = Meshes();
    GameObject* root = GameObject::Create("Cake", parent);
    root->transform().localScale = Vec3(ModelManager::GAME_SCALE);
    // Added first, the children after: InitItem runs later, when a slot makes the cake.
    auto* view = root->AddComponent<TileItemView3D>();

    Transform* t = &root->transform();
    MeshChild("Sponge", t, meshes.sponge, OwnMaterial("sponge"));
    MeshChild("Cream", t, meshes.cream, OwnMaterial("cream"));
    // The topping's shape comes with the colour.
    GameObject* topping = GameObject::Create("Topping", t);
    topping->AddComponent<MeshRenderer>()->material = OwnMaterial("topping");

    auto highlightMaterial = MakeMaterial("cake highlight", Color(1.f, 0.86f, 0.25f, 0.85f), 0.f);
    GameObject* highlight = MeshChild("Highlight", t, meshes.glow, std::move(highlightMaterial));
    // A soft glow over the cake that blinks while the tutorial points at it; it faces the camera
    // once the slot has laid the cake on the table.
    // Hidden before its blink is added, so no blink starts for a cake nobody points at.
    highlight->SetActive(false);
    GameObject* glow = GameObject::Create("Glow", &highlight->transform());
    glow->transform().localPosition = {0.12f, kCreamTop + 0.08f, 0.f};
    glow->transform().localRotation = EulerToQuat({90.f, 0.f, 0.f});
    glow->transform().localScale = Vec3(0.55f);
    auto* glowRenderer = glow->AddComponent<SpriteRenderer>();
    glowRenderer->sprite = GlowSprite();
    glowRenderer->color = Color(1.f, 0.95f, 0.55f, 0.6f);
    glowRenderer->sortingOrder = 1;
    auto* blink = glow->AddComponent<CakeHighLightView>();
    blink->highlightImage = glowRenderer;
    blink->minBlinkValue = 0.2f;
    view->itemHighlight = highlight;
    // Room for the list InitItem makes of the four materials, now rather than when a tray shows it.
    view->itemMaterials.reserve(kChildCount);
    return root;
}

// What one colour puts on a blank cake: the root's name, the values of the sponge's, cream's and
// topping's materials and the topping's mesh.
struct CakePaint {
    std::string name;
    Material layers[kHighlight];
    std::shared_ptr<const Mesh> topping;
};

CakePaint PaintOf(int colorIndex) {
    const CakeStyle& style = Palette::Style(colorIndex);
    CakePaint paint;
    paint.name = "Cake_" + std::string(style.name);
    paint.layers[kSponge] = *MakeMaterial("sponge", style.sponge, 0.15f);
    paint.layers[kCream] = *MakeMaterial("cream", style.cream, 0.45f);
    paint.layers[kTopping] = *MakeMaterial("topping", style.topping, 0.7f);
    paint.topping = Meshes().toppings[static_cast<std::size_t>(style.shape)];
    return paint;
}

MeshRenderer* ChildRenderer(Transform& cake, int child) {
    if (child >= cake.childCount()) return nullptr;
    return cake.GetChild(child)->gameObject().GetComponent<MeshRenderer>();
}

void Paint(GameObject& cake, const CakePaint& paint) {
    cake.name = paint.name;
    Transform& t = cake.transform();
    assert(t.childCount() == kChildCount && "CakeTemplates: a blank cake has a sponge, cream, topping and highlight");
    for (int layer = kSponge; layer < kHighlight; ++layer) {
        MeshRenderer* renderer = ChildRenderer(t, layer);
        if (!renderer) continue;
        // The blank's own material takes the colour's values; one that is shared gives way to a copy.
        if (renderer->material && renderer->material.use_count() == 1)
            *renderer->material = paint.layers[layer];
        else
            renderer->material = NewMaterial(paint.layers[layer]);
    }
    if (MeshRenderer* topping = ChildRenderer(t, kTopping)) topping->mesh = paint.topping;
}

}  // namespace

namespace CakeTemplates {

Prefab MakeBlank() {
    // Meshes and the glow's picture now, not in the frame that makes the first cake.
    Meshes();
    GlowSprite();
    return [](Transform* parent) { return BuildBlankCake(parent); };
}

Prefab Make(int colorIndex, Prefab blank) {
    assert(colorIndex >= 0 && colorIndex < Palette::Count() && "CakeTemplates::Make: no such cake colour");
    assert(blank && "CakeTemplates::Make: the colour needs a blank cake template");
    auto paint = std::make_shared<const CakePaint>(PaintOf(colorIndex));
    return [paint, blank = std::move(blank)](Transform* parent) {
        GameObject* cake = Instantiate(blank, parent);
        if (cake) Paint(*cake, *paint);
        return cake;
    };
}

Prefab Make(int colorIndex) { return Make(colorIndex, MakeBlank()); }

std::vector<Prefab> MakeAll(const Prefab& blank) {
    std::vector<Prefab> templates;
    for (int i = 0; i < Palette::Count(); ++i) templates.push_back(Make(i, blank));
    return templates;
}

std::vector<Prefab> MakeAll() { return MakeAll(MakeBlank()); }

}  // namespace CakeTemplates
