#include "app/TrayTemplate.h"

#include <memory>
#include <string>

#include "TileItem3DView.h"
#include "TileView3D.h"
#include "app/TemplateKit.h"
#include "platform/BoxCollider.h"
#include "platform/MeshShapes.h"

namespace {

using TemplateKit::LayFlat;
using TemplateKit::MakeMaterial;
using TemplateKit::MeshChild;
using TemplateKit::Transformed;

// Slices stand apart by this much from the centre, so the cuts between them show.
constexpr float kSlotGap = 0.012f;

struct TrayMeshes {
    std::shared_ptr<const Mesh> plate;
    std::shared_ptr<const Mesh> highlight;
    std::shared_ptr<const Mesh> lid;
};

// What every tray of one template shares: its meshes, which never change once shown, and the
// materials of the plate, its highlight and the lid. Nothing changes the plate's or the
// highlight's; the view gives each tray's lid a copy of its own before it fades it.
struct TrayShared {
    const TrayMeshes& meshes;
    std::shared_ptr<Material> plate;
    std::shared_ptr<Material> highlight;
    std::shared_ptr<Material> lid;
};

const TrayMeshes& Meshes() {
    static const TrayMeshes meshes = [] {
        TrayMeshes m;
        // 32 sides and a rim of four steps: at the largest window (a plate some 150 pixels wide) a
        // side stands less than half a pixel off the true circle, and the rim is a few pixels
        // wide; 48 sides and eight steps drew twice the triangles for no pixel the eye can tell.
        m.plate = Transformed(*MeshShapes::RoundedPlate(TrayTemplate::kPlateRadius, 0.05f, 0.07f, 0.035f, 32, 4), LayFlat());
        m.highlight = Transformed(*MeshShapes::Ring(TrayTemplate::kPlateRadius + 0.03f, TrayTemplate::kPlateRadius - 0.04f, 0.02f),
                                  glm::translate(Mat4(1.f), {0.f, 0.f, -0.07f}) * LayFlat());
        // A cloche: a low dome with a knob, its rim on the plate.
        std::vector<MeshShapes::ProfilePoint> dome{
            {{0.f, 0.f}},          {{0.47f, 0.f}},         {{0.47f, 0.03f}, true}, {{0.44f, 0.14f}, true},
            {{0.34f, 0.25f}, true}, {{0.18f, 0.31f}, true}, {{0.f, 0.33f}, true},
        };
        // 32 sides, as the plate; the knob is a few pixels across.
        Mesh lid = *MeshShapes::Lathe(dome, 32);
        lid.Append(*MeshShapes::Sphere(0.05f, 12, 6), glm::translate(Mat4(1.f), {0.f, 0.37f, 0.f}));
        // Built in place (not turned by its object), so the lid rests at the identity rotation the
        // opening turn starts from.
        m.lid = Transformed(lid, LayFlat());
        return m;
    }();
    return meshes;
}

GameObject* BuildTray(const TrayShared& shared, Transform* parent) {
    const TrayMeshes& meshes = shared.meshes;
    GameObject* root = GameObject::Create("Tray", parent);
    auto* view = root->AddComponent<Tile3DView>();
    Transform* t = &root->transform();

    GameObject* plate = MeshChild("Plate", t, meshes.plate, shared.plate);
    view->tileFloorBG = plate;

    GameObject* highlight = MeshChild("PlateHighlight", t, meshes.highlight, shared.highlight);
    highlight->SetActive(false);
    view->plateHighlight = highlight;

    GameObject* holder = GameObject::Create("Slots", t);
    holder->transform().localPosition = {0.f, 0.f, TrayTemplate::kSlotPlaneZ};
    // The cake models stand on their own +y; the holder lays them on the table.
    holder->transform().localRotation = EulerToQuat({-90.f, 0.f, 0.f});
    view->tilesItemsHolder = &holder->transform();
    view->tilesContents.reserve(TrayTemplate::kSlotCount);
    for (int i = 0; i < TrayTemplate::kSlotCount; ++i) {
        GameObject* slotObject = GameObject::Create("Slot" + std::to_string(i), &holder->transform());
        // A turn of the model about its own axis; the holder's tilt turns the angle into the one
        // the camera sees, so the holder-space angle is the negative of SlotAngle.
        const float turn = -TrayTemplate::SlotAngle(i);
        slotObject->transform().localRotation = EulerToQuat({0.f, turn, 0.f});
        const float a = glm::radians(TrayTemplate::SlotAngle(i));
        slotObject->transform().localPosition = Vec3(std::cos(a), 0.f, std::sin(a)) * kSlotGap;
        // Its cake arrives in the frame that shows the tray, without growing the slot's children.
        slotObject->transform().ReserveChildren(1);
        view->tilesContents.emplace_back(slotObject->AddComponent<TileItem3DView>());
    }

    GameObject* lid = MeshChild("Lid", t, meshes.lid, shared.lid, {0.f, 0.f, TrayTemplate::kLidZ});
    view->tileCover = lid;

    GameObject* hit = GameObject::Create("TrayHit", t);
    hit->tag = "Tray";
    auto* box = hit->AddComponent<BoxCollider>();
    box->center = {0.f, 0.f, -0.12f};
    box->size = {0.96f, 0.96f, 0.4f};
    return root;
}

}  // namespace

namespace TrayTemplate {

float SlotAngle(int slotIndex) { return 90.f - 120.f * static_cast<float>(slotIndex); }

Prefab Make() {
    // Meshes and materials now, not in the frame that makes the first tray.
    auto shared = std::make_shared<const TrayShared>(TrayShared{
        Meshes(),
        MakeMaterial("plate", ColorFromHex(0xF7F3EC), 0.6f),
        MakeMaterial("plate highlight", Color(1.f, 0.84f, 0.2f, 0.9f), 0.8f),
        MakeMaterial("lid", Color(0.82f, 0.86f, 0.9f, 0.97f), 0.9f),
    });
    return [shared](Transform* parent) { return BuildTray(*shared, parent); };
}

}  // namespace TrayTemplate
