#pragma once
// CakeTemplates: the cake model of each palette colour, a 120-degree slice that a tray slot shows.
// The model's root carries a TileItemView3D; every direct child carries a MeshRenderer (sponge,
// cream, topping, highlight), as TileItemView3D::InitItem requires. The slice stands on its own +y
// axis with its point at the origin and its middle along +x: the tray's slots lay it on the table,
// and the dock's resolve areas turn three of them about a common axis into one whole cake.
//
// The root is scaled by ModelManager::GAME_SCALE, the scale a cake takes when it settles into a
// dock tray, so a cake keeps its size wherever it moves.
#include <vector>

#include "platform/GameObject.h"

namespace CakeTemplates {

// Slice radius and height before the root's scale.
inline constexpr float kRadius = 0.27f;
inline constexpr float kSpongeHeight = 0.13f;

Prefab Make(int colorIndex);
// One per palette colour, in colour order.
std::vector<Prefab> MakeAll();

}  // namespace CakeTemplates
