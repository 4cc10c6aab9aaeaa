#pragma once
// TrayTemplate: the tray every table tray, deck tray and dock tray is made from. Its root carries
// the Tile3DView and, as children: the plate (tileFloorBG), the plate's highlight ring, the slot
// holder with the three slots (TileItem3DView at sibling positions equal to their slot indices,
// each a 120-degree place around the centre), the lid (tileCover, whose material the view copies
// per tray) and the pick box: a BoxCollider tagged "Tray" directly under the root, which is how a
// tap finds its tray.
//
// Tray space: the table is the x-y plane and the tray's "up" is -z, towards the camera. A tray is
// one grid unit across.
#include "platform/GameObject.h"

namespace TrayTemplate {

inline constexpr int kSlotCount = 3;
inline constexpr float kPlateRadius = 0.46f;
// Where the slots' cakes stand: the plate's top face.
inline constexpr float kSlotPlaneZ = -0.025f;
inline constexpr float kLidZ = -0.02f;
// Slot i points this many degrees counter-clockwise from +x as the camera sees it: slot 0 at the
// top, then round clockwise.
float SlotAngle(int slotIndex);

Prefab Make();

}  // namespace TrayTemplate
