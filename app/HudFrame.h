#pragma once
// HudFrame: the parts of the screen canvas the HUD keeps for itself, for a canvas of a given size.
// The top bar holds the level caption and the level buttons (and, while the first level teaches
// the game, the tutorial caption under them); the bottom area holds the combo and plates rows.
// Both span the canvas's whole width and reach its edges, safe-area insets included. The board
// (trays, docks, deck, and the draw buttons and badges beside the docks) belongs between them:
// `PlayArea()`. Everything is in canvas units (origin at the canvas centre, y up), so it holds at
// any scale; `ToScreenPixels` turns a rectangle into screen pixels (origin bottom left).
//
// The HUD builder places its elements from the same numbers, so what this says is what is drawn.
#include "platform/Math.h"
#include "platform/Rect.h"

// Insets the platform reports (notch, home indicator), in canvas units.
struct SafeInsets {
    float top = 0.f;
    float bottom = 0.f;
    float left = 0.f;
    float right = 0.f;
    bool operator==(const SafeInsets&) const = default;
};

struct HudFrame {
    Rect topBar;
    Rect bottomArea;
    // Between the top bar and the bottom area, full width.
    Rect PlayArea() const { return {{topBar.min.x, bottomArea.max.y}, {topBar.max.x, topBar.min.y}}; }
};

namespace HudLayout {
// Distance kept from the screen's edges.
inline constexpr float kEdgeMargin = 16.f;
// The band of the level caption and the level buttons, under the top edge.
inline constexpr float kTopBarHeight = 170.f;
// The tutorial caption's band, under the top bar, on the first level only.
inline constexpr float kTutorialBandHeight = 210.f;
// The band of the two rows, over the bottom edge.
inline constexpr float kBottomAreaHeight = 184.f;
// Elements are laid out in a column this wide, centred; wider canvases (tablets, landscape) keep
// the column and leave the sides to the board.
inline constexpr float kColumnWidth = 1080.f;

// Room for "LEVEL" over a number of three digits.
inline constexpr Vec2 kCaptionSize{200.f, 150.f};
inline constexpr float kButtonSize = 104.f;
inline constexpr float kButtonPitch = 120.f;
// Between the level buttons and the pause and settings buttons.
inline constexpr float kButtonGroupGap = 20.f;
inline constexpr Vec2 kRowSize{480.f, 160.f};
inline constexpr float kRowGap = 40.f;
inline constexpr Vec2 kTutorialPanelSize{1040.f, 190.f};
// Narrow, so the bar keeps room between it and the hint button; "60.00" fits.
inline constexpr Vec2 kFpsCounterSize{110.f, 56.f};
inline constexpr float kFpsCounterGap = 8.f;
}  // namespace HudLayout

HudFrame HudFrameFor(Vec2 canvasSize, bool tutorialShown, SafeInsets insets = {});

// Where the HUD's fixed elements sit (their centres) on a canvas of `canvasSize`.
struct HudPlaces {
    Vec2 caption;
    Vec2 previousButton;
    Vec2 restartButton;
    Vec2 nextButton;
    // Left of the level buttons, a little apart from them.
    Vec2 pauseButton;
    Vec2 settingsButton;
    // Left of the pause button.
    Vec2 hintButton;
    Vec2 comboRow;
    Vec2 platesRow;
    Vec2 tutorialCaption;
    // Only with --fps: in the top bar, beside the caption.
    Vec2 fpsCounter;
};
HudPlaces HudPlacesFor(Vec2 canvasSize, SafeInsets insets = {});

// The screen's safe-area insets (pixels) in units of a canvas of `scaleFactor` pixels per unit.
SafeInsets CanvasInsets(float scaleFactor);

// `canvasRect` in screen pixels, for a canvas of `scaleFactor` pixels per unit on a screen of
// `screenSize` pixels (the canvas's origin is the screen's centre).
Rect ToScreenPixels(const Rect& canvasRect, float scaleFactor, Vec2 screenSize);
