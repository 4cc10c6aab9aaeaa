/*
 * Assembles the flat tray, dock and deck from nested canvas rectangles and plugs the parts into
 * the public fields of their views. MakeRect and AddImage do the repeated work, and MakeDock calls
 * MakeTray so that a dock has a tray from the start. The builders only set up structure: colours
 * and piles come later from the caller, through calls such as InitTile, Initialize and
 * InitDeckView. Positions are relative to the parent, so a whole piece moves with its root.
 */
#include "app/FlatTemplates.h"

#include "Assets/Scripts/DeckView.h"
#include "Assets/Scripts/DockView.h"
#include "Assets/Scripts/TileItemView.h"
#include "Assets/Scripts/TileView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SpriteShapes.h"

namespace {
GameObject* MakeRect(const char* name, Transform* parent, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rect = go->rectTransform();
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return go;
}

// Takes the sprite as a shared pointer, so several images can show one sprite, as the three slots
// of a tray do.
Image* AddImage(GameObject* go, std::shared_ptr<const Sprite> sprite, Color color) {
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}
}  // namespace

GameObject* FlatTemplates::MakeTray(Transform* parent) {
    GameObject* root = MakeRect("FlatTile", parent, {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    auto* view = root->AddComponent<TileView>();
    view->tileRect = root->rectTransform();

    GameObject* plate = MakeRect("Plate", &root->transform(), {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    view->tileFloorBG =
        AddImage(plate, SpriteShapes::RoundedRect(96, 48, 16), ColorFromHex(0xF4EDE4));

    GameObject* holder = MakeRect("Slots", &root->transform(), {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    view->tilesItemsHolder = &holder->transform();
    const auto cake = SpriteShapes::Circle(64);
    // The offsets come out as -90, 0 and 90; with slots 80 wide that leaves gaps of 10. The order
    // of tilesContents matches the slot indices used in colour lists and match results, so both
    // must change together.
    for (int i = 0; i < 3; ++i) {
        // Slots sit at sibling positions equal to their index: resets put them back in this order.
        GameObject* slot = MakeRect("Slot", &holder->transform(), {static_cast<float>(i - 1) * 90.f, 0.f}, {80.f, 80.f});
        auto* item = slot->AddComponent<TileItemView>();
        item->tileItemImage = AddImage(slot, cake, Colors::White);
        item->tileItemRect = slot->rectTransform();
        view->tilesContents.emplace_back(item);
    }

    // Ten units larger than the plate each way, 310 by 150, so the lid reaches past its edges.
    GameObject* lid = MakeRect("Lid", &root->transform(), {0.f, 0.f}, {kTrayWidth + 10.f, kTrayHeight + 10.f});
    view->tileCover = AddImage(lid, SpriteShapes::RoundedRect(96, 48, 16), ColorFromHex(0xC9A27E));
    return root;
}

GameObject* FlatTemplates::MakeDock(Transform* parent) {
    GameObject* root = MakeRect("FlatDock", parent, {0.f, 0.f}, {kTrayWidth + 60.f, kTrayHeight + 60.f});
    auto* dock = root->AddComponent<DockView>();
    AddImage(root, SpriteShapes::RoundedRect(64, 40, 12), ColorFromHex(0x8A5A44));

    GameObject* holder = MakeRect("TileHolder", &root->transform(), {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    dock->tileHolder = &holder->transform();
    // The returned tray is not stored in a field here; its place under tileHolder is the only link
    // this function makes between it and the dock.
    MakeTray(&holder->transform());

    GameObject* landing = MakeRect("StackedTileTarget", &root->transform(), {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    dock->stackedTileTargetArea = &landing->transform();

    // The two parking areas share this parent, 180 above the dock's centre position. Their
    // positions lie 80 apart while each is 100 wide, so they overlap by 20 and the cakes gather
    // close together.
    GameObject* resolve = MakeRect("ResolveArea", &root->transform(), {0.f, 180.f}, {kTrayWidth, 100.f});
    GameObject* incoming = MakeRect("IncomingTile", &resolve->transform(), {-40.f, 0.f}, {100.f, 100.f});
    GameObject* docked = MakeRect("DockTile", &resolve->transform(), {40.f, 0.f}, {100.f, 100.f});
    dock->tileResolveAnimationAreaIncomingTile = &incoming->transform();
    dock->tileResolveAnimationAreaDockTile = &docked->transform();
    GameObject* multi = MakeRect("MultiDock", &root->transform(), {0.f, 300.f}, {100.f, 100.f});
    dock->tileResolveAnimationMultiDock = &multi->transform();

    GameObject* button = MakeRect("DrawButton", &root->transform(), {-250.f, -78.f}, {150.f, 150.f});
    AddImage(button, SpriteShapes::Circle(64), ColorFromHex(0x3FB37F));
    // The listener captures a Ref instead of the raw pointer, so a click that arrives after the
    // DockView is gone does nothing.
    Ref<DockView> dockRef(dock);
    button->AddComponent<Button>()->AddListener([dockRef] {
        if (dockRef) dockRef->OnDrawCardButtonClicked();
    });
    dock->drawCardButton = button;
    return root;
}

// Only an empty rectangle of tray size with a DeckView on it. It has no trays until InitDeckView
// is given a pile and a tray prefab.
GameObject* FlatTemplates::MakeDeck(Transform* parent) {
    GameObject* root = MakeRect("FlatDeck", parent, {0.f, 0.f}, {kTrayWidth, kTrayHeight});
    root->AddComponent<DeckView>();
    return root;
}
