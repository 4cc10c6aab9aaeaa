#pragma once
// The flat board's templates, made in code: a flat tray (plate, three slot images, lid), a flat dock
// (its tray holder with a tray from the start, landing area, two resolve areas, the area for
// resolutions between docks, its own draw button) and a flat deck. All are canvas objects; place
// them under a Canvas.
#include "platform/GameObject.h"

namespace FlatTemplates {
// The flat tray's width and height in canvas units.
inline constexpr float kTrayWidth = 300.f;
inline constexpr float kTrayHeight = 140.f;

GameObject* MakeTray(Transform* parent);
GameObject* MakeDock(Transform* parent);
GameObject* MakeDeck(Transform* parent);

inline Prefab TrayPrefab() { return [](Transform* parent) { return MakeTray(parent); }; }
}  // namespace FlatTemplates
