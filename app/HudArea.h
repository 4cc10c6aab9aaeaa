#pragma once
// HudArea: the screen rectangles (pixels, origin bottom left) the HUD occupies at this moment, which
// the board keeps clear of. Every shown element of the HUD layer counts (its rows, the level
// caption, its buttons, and whatever is added to that layer later), and the tutorial's caption
// while the tutorial shows. Floating texts pass over the board and do not count; nor do the
// draw buttons and cleared indications on the board layer, which stand by their docks.
#include <vector>

#include "app/HudBuilder.h"
#include "platform/Rect.h"

std::vector<Rect> HudScreenRects(const Hud& hud, bool tutorialShowing);
