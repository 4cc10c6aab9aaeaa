#include "app/CanvasTemplates.h"

#include <vector>

#include "CollectionIndicationView.h"
#include "DrawButtonView.h"
#include "LevelVisualizer.h"
#include "EffectView.h"
#include "app/Pictures.h"
#include "app/LabelBacking.h"
#include "app/TemplateKit.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace {

using TemplateKit::AddImage;
using TemplateKit::AddText;
using TemplateKit::UIChild;

// Painted once for the whole run and shared by every object that shows them. The templates ask
// for them when they are made, with the scene, so that no frame of play paints.
struct HudPictures {
    std::shared_ptr<const Sprite> disc = Pictures::Disc();
    std::shared_ptr<const Sprite> badge = Pictures::Badge();
    std::shared_ptr<const Sprite> tray = Pictures::TrayIcon();
    std::shared_ptr<const Sprite> star = Pictures::Star();
    std::shared_ptr<const Sprite> plate = Pictures::PlateIcon();
    std::shared_ptr<const Sprite> emptySlot = Pictures::EmptySlot();
    std::shared_ptr<const Sprite> panel = Pictures::RowPanel();
};

const HudPictures& Art() {
    static const HudPictures art;
    return art;
}

GameObject* BuildDrawButton(Transform* parent) {
    // The level builder puts the root a little below the docks, which on our camera is close to the
    // screen's bottom edge; the face sits up and to the right of it, between the deck and the dock,
    // where it is whole on the screen. Both the root's rectangle and the face take presses.
    GameObject* root = UIChild("DrawButton", parent, {0.f, 0.f}, {150.f, 150.f});
    root->AddComponent<Button>();
    // Faded while the game cannot draw.
    auto* look = root->AddComponent<DrawButtonView>();
    look->fade = root->AddComponent<CanvasGroup>();
    GameObject* face = UIChild("Face", &root->transform(), CanvasTemplates::kDrawButtonFace, {124.f, 124.f});
    AddImage(face, Art().disc, ColorFromHex(0xFF8A3D), true);
    AddImage(UIChild("Tray", &face->transform(), {0.f, -4.f}, {86.f, 86.f}), Art().tray);
    GameObject* badge = UIChild("PlusBadge", &face->transform(), {40.f, 40.f}, {52.f, 52.f});
    AddImage(badge, Art().disc, CanvasTemplates::kBadgeGreen);
    AddText(UIChild("Plus", &badge->transform(), {0.f, 2.f}, {52.f, 52.f}), "+", 48);
    return root;
}

GameObject* BuildClearedIndication(Transform* parent) {
    // Narrower than two docks stand apart, so neighbouring badges never touch.
    GameObject* root = UIChild("DockCleared", parent, {0.f, 0.f}, {LevelVisualizer::kBadgeWidth, 92.f});
    AddImage(root, Art().badge, CanvasTemplates::kBadgeGreen);
    AddText(UIChild("Label", &root->transform(), {0.f, 0.f}, {236.f, 80.f}), "CLEARED!", CanvasTemplates::kBadgeFontSize);
    return root;
}

GameObject* BuildFloatingText(Transform* parent) {
    // Under the canvas's width even when grown, so a text is never cut by the screen's sides.
    const Vec2 box = CanvasTemplates::kFloatingTextBox;
    GameObject* root = UIChild("FloatingText", parent, {0.f, 0.f}, box);
    auto* view = root->AddComponent<EffectView>();
    view->canvasGroup = root->AddComponent<CanvasGroup>();
    view->canvasGroup->blocksRaycasts = false;
    view->rect = root->rectTransform();
    view->padding = CanvasTemplates::kFloatingTextPadding;
    // A dark ground sized to the text: the texts' light colours read over any cake or plate.
    // No size until its text is known: LabelBacking sizes it in the text's first frame.
    GameObject* backing = UIChild("Backing", &root->transform(), {0.f, 0.f}, {0.f, 0.f});
    AddImage(backing, Art().panel, CanvasTemplates::kFloatingTextGround);
    GameObject* label = UIChild("Label", &root->transform(), {0.f, 0.f}, box);
    view->comboText = AddText(label, "", EffectView::FONT_SIZE);
    auto* fit = root->AddComponent<LabelBacking>();
    fit->label = view->comboText;
    fit->backing = backing->rectTransform();
    fit->padding = CanvasTemplates::kFloatingTextPadding;
    return root;
}

GameObject* BuildSlot(Transform* parent, const char* name, const std::shared_ptr<const Sprite>& lit) {
    GameObject* root = UIChild(name, parent, {0.f, 0.f}, {CanvasTemplates::kSlotSize, CanvasTemplates::kSlotSize});
    AddImage(UIChild("Dark", &root->transform(), {0.f, 0.f}, {CanvasTemplates::kSlotSize, CanvasTemplates::kSlotSize}),
             Art().emptySlot);
    GameObject* mark = UIChild("Mark", &root->transform(), {0.f, 0.f}, {CanvasTemplates::kSlotSize, CanvasTemplates::kSlotSize});
    Image* image = AddImage(mark, lit);
    mark->SetActive(false);
    auto* view = root->AddComponent<CollectionIndicationView>();
    view->completeIndication = mark;
    view->completionImage = image;
    return root;
}

}  // namespace

namespace CanvasTemplates {

Prefab DrawButton() {
    Art();
    return [](Transform* parent) { return BuildDrawButton(parent); };
}

Prefab ClearedIndication() {
    Art();
    return [](Transform* parent) { return BuildClearedIndication(parent); };
}

Prefab FloatingText() {
    return [](Transform* parent) { return BuildFloatingText(parent); };
}

Prefab LooseComboSlot() {
    Art();
    return [](Transform* parent) { return BuildSlot(parent, "ComboSlot", Art().star); };
}

Prefab LoosePlateSlot() {
    Art();
    return [](Transform* parent) { return BuildSlot(parent, "PlateSlot", Art().plate); };
}

Prefab RowSlot(Prefab looseSlot) {
    return [looseSlot = std::move(looseSlot)](Transform* parent) {
        GameObject* slot = Instantiate(looseSlot, parent);
        if (parent) ArrangeRow(*parent, kSlotSpacing);
        return slot;
    };
}

Prefab ComboSlot() { return RowSlot(LooseComboSlot()); }
Prefab PlateSlot() { return RowSlot(LoosePlateSlot()); }

void ArrangeRow(Transform& row, float spacing) {
    std::vector<Transform*> living;
    for (Transform* child : row.Children())
        if (!child->gameObject().IsMarkedForDestroy()) living.push_back(child);
    const float first = -0.5f * spacing * static_cast<float>(living.size() > 0 ? living.size() - 1 : 0);
    for (std::size_t i = 0; i < living.size(); ++i) {
        living[i]->localPosition.x = first + spacing * static_cast<float>(i);
        living[i]->localPosition.y = 0.f;
    }
}

}  // namespace CanvasTemplates
