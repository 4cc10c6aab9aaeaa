#pragma once
// CanvasTemplates: the canvas templates of the game: a dock's draw button (a Button with its image and
// a tray icon with a "+"), a dock's cleared indication, the floating text (EffectView with its
// label, fade group and rectangle) and the slots of the two HUD rows (CollectionIndicationView with
// a dark ground and its lit mark, completeIndication, inactive). Each template builds a fresh
// canvas object under the parent it is given; positions are in the parent's canvas units.
#include <memory>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace CanvasTemplates {

inline constexpr float kSlotSize = 84.f;
// The cleared badge's word, and its size as drawn: "CLEARED!" shrinks to fit its box.
inline constexpr int kBadgeFontSize = 52;
inline constexpr float kBadgeLeastText = 42.f;
// Where the draw button's face sits from the point the level builder places the button at.
inline constexpr Vec2 kDrawButtonFace{40.f, 70.f};
inline constexpr float kSlotSpacing = 92.f;
// A floating text's box (its text shrinks and wraps to fit), the room around the text that its dark
// ground adds, and that ground.
inline constexpr Vec2 kFloatingTextBox{760.f, 230.f};
inline constexpr Vec2 kFloatingTextPadding{40.f, 16.f};
inline const Color kFloatingTextGround = ColorFromHex(0x2A1A30, 0.88f);
// The green under the white "CLEARED!" and "+": dark enough for white letters to read (6:1).
inline const Color kBadgeGreen = ColorFromHex(0x23703C);

Prefab DrawButton();
Prefab ClearedIndication();
Prefab FloatingText();
// A slot of the combo row (a star lights it) and of the plates row (a plate lights it): a loose
// slot, which reads nothing of its parent (so it can wait in a stock, see PrefabStock), placed in
// its row, after which the row lays its slots out again.
Prefab LooseComboSlot();
Prefab LoosePlateSlot();
Prefab RowSlot(Prefab looseSlot);
Prefab ComboSlot();
Prefab PlateSlot();

// Lays the living children of `row` out in a line centred on its origin, `spacing` apart, in
// sibling order. Children already marked for destruction (a row being rebuilt) take no place.
void ArrangeRow(Transform& row, float spacing);

}  // namespace CanvasTemplates
