#pragma once
// SceneCamera: how the main camera looks at the table. Orthographic, half the screen's height
// (orthographicSize) 5.1 world units on a 9:16 screen, tilted 32 degrees about x so that it looks up
// the table from the player's side: a tray on a higher layer (smaller z, towards the camera) then
// shows a little above the one it covers, and the sides of trays and cakes show their depth.
//
// The tilt shortens the table's height on the screen by cos 32°, which is what makes the whole
// board fit: the camera is placed so that, on a 9:16 screen, the top edge of the table's top row
// (world y 1.9 on the lowest layer, z -0.975) and the bottom edge of the deck (world y -10.1 at
// z -1.05) are both just inside the screen. Trays on higher layers of the top row stand higher
// still and may touch the top edge.
#include "platform/Math.h"

namespace SceneCamera {

inline constexpr float kTiltDegrees = 32.f;
inline constexpr float kOrthographicSize = 5.1f;
// The two points that must be on screen, see above.
inline constexpr Vec3 kTableTop{0.f, 1.9f, -0.975f};
inline constexpr Vec3 kDeckBottom{0.f, -10.1f, -1.05f};
// Far enough back that every tray's fly-in, which starts 20 units towards the camera, is in front.
inline constexpr float kDistance = 40.f;

Quat Rotation();
Vec3 Position();

}  // namespace SceneCamera
