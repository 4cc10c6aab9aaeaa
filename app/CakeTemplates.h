#pragma once
// CakeTemplates: the cake model of each palette colour, a 120-degree slice that a tray slot shows.
// The model's root carries a TileItemView3D; every direct child carries a MeshRenderer (sponge,
// cream, topping, highlight), as TileItemView3D::InitItem requires. The slice stands on its own +y
// axis with its point at the origin and its middle along +x: the tray's slots lay it on the table,
// and the dock's resolve areas turn three of them about a common axis into one whole cake.
//
// The root is scaled by ModelManager::GAME_SCALE, the scale a cake takes when it settles into a
// dock tray, so a cake keeps its size wherever it moves.
//
// Every colour's cake is one blank cake, painted: the blank tree (root "Cake", children "Sponge",
// "Cream", "Topping", "Highlight" with its "Glow") with a material of its own on each renderer and
// no topping mesh; the colour names the root "Cake_<colour>", gives the sponge, cream and topping
// the colour's material values and the topping its shape. Blank cakes can therefore wait in one
// stock for all colours (see PrefabStock), and a colour's template takes them from it.
#include <vector>

#include "platform/GameObject.h"

namespace CakeTemplates {

// Slice radius and height before the root's scale.
inline constexpr float kRadius = 0.27f;
inline constexpr float kSpongeHeight = 0.13f;

// The blank cake. Its meshes and picture are made here, with the template.
Prefab MakeBlank();
// The cake of one colour: a blank cake from `blank` (MakeBlank() or a stock's view of it), painted.
Prefab Make(int colorIndex, Prefab blank);
Prefab Make(int colorIndex);
// One per palette colour, in colour order.
std::vector<Prefab> MakeAll(const Prefab& blank);
std::vector<Prefab> MakeAll();

}  // namespace CakeTemplates
