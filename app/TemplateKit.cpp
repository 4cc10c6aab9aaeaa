/*
 * Builds scene parts in two independent steps: geometry and materials are made first as shared
 * pointers, then handed to a child object's renderer. Canvas parts start from UIChild, whose
 * object AddImage or AddText then gives its graphic. No state is kept between calls.
 */
#include "app/TemplateKit.h"

#include <cassert>

#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Text.h"

namespace TemplateKit {

// A turn of -90 degrees about x takes +y (0, 1, 0) to (0, 0, -1).
Mat4 LayFlat() { return glm::mat4_cast(EulerToQuat({-90.f, 0.f, 0.f})); }

// The source mesh stays as it was; bounds are worked out last, from the moved geometry.
std::shared_ptr<const Mesh> Transformed(const Mesh& mesh, const Mat4& transform) {
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name;
    out->Append(mesh, transform);
    out->RecalculateBounds();
    return out;
}

std::shared_ptr<Material> MakeMaterial(std::string name, Color color, float smoothness) {
    auto material = NewMaterial();
    material->name = std::move(name);
    material->color = color;
    // Decided once from the starting alpha: 0.97 gives a transparent material, 1 an opaque one.
    // Fading the colour later does not update this flag.
    material->transparent = color.a < 1.f;
    material->smoothness = smoothness;
    return material;
}

GameObject* MeshChild(std::string name, Transform* parent, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> material, Vec3 localPosition) {
    // Callers must pass both, since NDEBUG builds drop this check.
    assert(mesh && material && "TemplateKit::MeshChild: a 3D part needs a mesh and a material");
    GameObject* object = GameObject::Create(std::move(name), parent);
    object->transform().localPosition = localPosition;
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    // Objects given the same pointer share one material, so a tint on it shows on all of them.
    renderer->material = std::move(material);
    return object;
}

GameObject* UIChild(std::string name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::CreateUI(std::move(name), parent);
    RectTransform* rect = object->rectTransform();
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return object;
}

Image* AddImage(GameObject* object, std::shared_ptr<const Sprite> sprite, Color color, bool takesPresses) {
    auto* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->raycastTarget = takesPresses;
    return image;
}

Text* AddText(GameObject* object, std::string text, int fontSize, Color color) {
    auto* label = object->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    // Unlike AddImage there is no choice here: a label leaves presses to what lies under it.
    label->raycastTarget = false;
    return label;
}

}  // namespace TemplateKit
