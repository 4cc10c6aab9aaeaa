#pragma once
// The flat board on show: `cakedock --flat-demo` lays a flat tray, a flat dock and a flat deck out on
// the screen canvas and runs one scripted exchange: the deck's top tray slides into the dock, the
// table tray is played, three cakes of one colour gather and burst, the leftover moves into the
// dock's tray and the emptied table tray leaves. The flat board has no controller flow of its own, so the script plays the dock's
// operations in the order the 3D game plays its twin's.
#include "app/Scene.h"

namespace FlatDemo {
// The table tray's colours and the deck's, top first: [0,0,1] meets [0,2,2] and leaves [1,2,2].
inline const ColorList kTableTray{0, 0, 1};
inline const ColorList kDeckTop{0, 2, 2};
inline const ColorList kDeckBottom{1, 1, 2};
inline const ColorList kDockAfter{1, 2, 2};
// Seconds of game time the script takes from its start to its last step.
inline constexpr float kDuration = 5.f;

// Builds the demo on the current World. Scene.controller stays empty: nothing to refuse at start-up.
Scene BuildFlatDemoScene();
}  // namespace FlatDemo
