#pragma once
// BoardFraming: where the board goes on a screen of any shape. The screen, less the platform's
// safe-area insets and what the HUD occupies, leaves two places: the play area above the HUD's
// lower part, where the level's trays are framed, and the counter below it, where the deck and the
// docks stand in a row clear of every HUD element. With the HUD in bars at the sides, both lie
// between the bars. All of it is pure arithmetic on screen pixels
// (origin bottom left, y up) and the camera's fixed tilt, so tests can check a layout without a
// scene; SceneFramer applies it.
#include <vector>

#include "platform/Math.h"
#include "platform/Rect.h"
#include "platform/Screen.h"

namespace BoardFraming {

// What the board has to work with, in pixels.
struct ScreenSpace {
    Vec2 size{1080.f, 1920.f};
    ScreenInsets insets;
    // The screen rectangles the HUD occupies.
    std::vector<Rect> hud;
    // Pixels per canvas unit.
    float canvasScale = 1.f;
    // With the HUD at the sides: the inner edges of its side bars (pixels). The board stays
    // between them, and what stands in a side bar is no obstacle above or below it.
    bool sideBars = false;
    // The least scale of a dock's draw button (LevelVisualizer::leastDockCanvasScale).
    float leastDrawButtonScale = 0.f;
    float barLeft = 0.f;
    float barRight = 0.f;
    // How much larger than a 9:16 screen shows them the deck and docks stand at most (so that a
    // dock has room for its badge's word at a readable size).
    float counterGrowth = 1.f;
    // The least scale of a dock's cleared badge (LevelVisualizer::leastBadgeScale).
    float leastBadgeScale = 1.f;
};

// A box in a tray's own space around everything a tray shows: plate, highlight ring, cakes and
// toppings, lid and knob (the tray's up is -z).
inline constexpr Vec3 kTrayBoxMin{-0.5f, -0.5f, -0.5f};
inline constexpr Vec3 kTrayBoxMax{0.5f, 0.5f, 0.08f};
// The same for a dock (stand and rim, and the tray it holds), and for one tray of the deck's pile,
// whose next tray lies 0.5 nearer the camera.
inline constexpr Vec3 kDockBoxMin{-0.66f, -0.66f, -0.5f};
inline constexpr Vec3 kDockBoxMax{0.66f, 0.66f, 0.1f};
inline constexpr float kPileStep = 0.5f;
// Where the deck and docks stand: on the table, just behind the lowest layer.
inline constexpr float kCounterZ = -1.05f;

// The gap kept between the board and the screen's edges or the HUD (canvas units).
inline constexpr float kMargin = 14.f;
// The trays fill this share of the play area along the side that binds.
inline constexpr float kFill = 0.94f;

// The counter on the screen: the deck's and docks' places (pixels) and the row's bounds, draw
// buttons included. The deck and docks show at the size a 9:16 screen shows them when there is
// room, smaller (down to half) when not.
struct CounterLayout {
    Rect bounds;
    Vec2 deck{0.f};
    std::vector<Vec2> docks;
    // How many pixels one unit of the deck's and docks' own space spans.
    float pixelsPerUnit = 1.f;
    // False when no place clear of the HUD exists even at the least size: the row then overlaps
    // the HUD as little as it can.
    bool clear = true;
};

// The deck (left) and the docks in a row, as low in the safe area as the HUD lets them stand,
// centred in the free span there. `deckTrays` is the pile's height to make room for.
CounterLayout LayOutCounter(int numDocks, int deckTrays, const ScreenSpace& space);

// The play area for the trays: across the safe area (between the side bars, if any), between the
// HUD along the top (or the safe area's top) and whatever stands lowest under it, the HUD's lower
// part or the counter.
Rect PlayArea(const ScreenSpace& space, const Rect& counter);

struct CameraFit {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float orthographicSize = 5.f;
    // Pixels per world unit.
    float pixelsPerUnit = 1.f;
};

// The camera, at the scene's tilt, that shows the boxes of trays standing at `trayCentres`
// (world) as large as `area` allows, centred in it. No trays: the area shows world 0.
CameraFit FitTrays(const std::vector<Vec3>& trayCentres, Rect area, Vec2 screenSize);

// The screen point of a world point, and the point of the plane z = planeZ under a screen point.
Vec2 ToScreen(const CameraFit& camera, Vec2 screenSize, Vec3 world);
Vec3 OnPlane(const CameraFit& camera, Vec2 screenSize, Vec2 screen, float planeZ);

struct CounterPlaces {
    Vec3 deck{0.f};
    std::vector<Vec3> docks;
    float scale = 1.f;
};

// The counter's places in the world, on the table under the fitted camera.
CounterPlaces PlaceCounter(const CounterLayout& layout, const CameraFit& camera, Vec2 screenSize);

}  // namespace BoardFraming
