#pragma once
// Small hand-built board templates for the tray, dock, deck and resolve-effect tests: the shapes the
// app's scene gives these views, reduced to the parts the views read. Everything made here lives in
// the World and dies with it (WorldTest resets it around every test).
//
// Tray: root "Tray" with a Tile3DView; children "Plate" (tileFloorBG), "Lid" (tileCover, a
// MeshRenderer with an opaque material, resting at local z LID_REST_Z), "PlateHighlight" (inactive),
// "Slots" (tilesItemsHolder, holding "Slot0".. with a TileItem3DView each at sibling index = slot
// index, Slot i at local x SlotX(i)) and "Collider" (tagged "Tray", a BoxCollider).
// Cake of colour c: root "Cake<c>" with a TileItemView3D; children "Sponge" and "Cream" with
// renderers and "Highlight" (itemHighlight, inactive, a renderer too: every direct child of a cake
// model carries one).
// Dock: root "Dock" with a Dock3DView; children 0 "TileHolder", 1 "StackedTarget", 2 "ComboPoint"
// at COMBO_POINT and 3 "MultiDock"; its resolveEffectTemplate is ResolveEffectTemplate().
// Resolve effect: root "ResolveEffect" with a ResolveEffectView; "Holder" (effectHolder) holds the
// two areas "Incoming" and "DockTile"; "Particles" carries a ParticleSystem, "Circle" a SpriteRenderer.
#include <memory>
#include <vector>

#include "Data.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Deck3DView;
class Dock3DView;
class ModelManager;
class SoundsManager;
class Tile3DView;

namespace TestTemplates {

inline constexpr float LID_REST_Z = -0.3f;
inline constexpr Vec3 COMBO_POINT{0.5f, 1.5f, 0.f};
inline constexpr float SlotX(int slot) { return -0.3f + 0.3f * static_cast<float>(slot); }

Prefab TrayTemplate(int slots = 3);
Prefab CakeTemplate(int colour);
Prefab ResolveEffectTemplate();
Prefab DockTemplate();

// The model with one cake template per colour (0 .. colours-1) and, for colour c, the effect
// gradient Gradient::Constant(EffectColour(c)).
ModelManager& MakeModel(int colours = 3);
Color EffectColour(int colour);

// The sound manager on five effect channels and two music channels; every clip is silent, one
// second long, and named after its field without the underscore ("tileCoverOpens", "menuLoop",
// ...; the collection sounds "collection0".."collection3").
SoundsManager& MakeSounds();

// A colour list shared the way the game shares a record's.
SharedColorList Colours(std::vector<int> colours);

// A tray made from TrayTemplate and set up with InitTile(id, level, colours, blocked, isCreate).
Tile3DView& MakeTray(SharedColorList colours, bool blocked = false, bool isCreate = false, int id = 7,
                     int level = 0, Transform* parent = nullptr);

// A dock made from DockTemplate at `place`, initialised as dock `index` with a draw button and a
// cleared indication of its own.
Dock3DView& MakeDock(int index = 0, Vec3 place = Vec3(0.f));

// An object carrying a Deck3DView, at `place`.
Deck3DView& MakeDeck(Vec3 place = Vec3(0.f));

}  // namespace TestTemplates
