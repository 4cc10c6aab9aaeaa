#pragma once
// DockTemplate: the dock and its resolve effect.
//
// The dock's root carries the Dock3DView; its children, in this order: tileHolder (0), where the
// dock tray rests; stackedTileTargetArea (1), where a played tray lands; the combo point (2), whose
// local position added to the dock's is compoundPosition, where the dock's combo text appears; the
// area tileResolveAnimationMultiDock (3); and the stand the tray sits on. The dock makes its pool of
// resolve effects as further children.
//
// The resolve effect's root carries the ResolveEffectView: effectHolder with the two parking areas
// under it (so the parked cakes take part in the burst), effectCircle with its flash sprite, and
// effectParticles, inactive until a burst restarts it.
#include "platform/GameObject.h"

namespace DockTemplate {

// Where the combo text of a dock appears, from the dock's centre: a little above the gathered cake.
inline constexpr Vec3 kComboPoint{0.f, 0.35f, -0.6f};

Prefab Make();
Prefab MakeResolveEffect();

}  // namespace DockTemplate
