#pragma once
// HudFrame: the parts of the screen canvas the HUD keeps for itself, for a canvas of a given size.
// Two arrangements, whichever leaves the board the larger square (see HudPlacesFor):
// - across (phones upright, tablets, narrow windows): a top bar holds the level caption and the
//   buttons (and, while the first level teaches the game, the tutorial caption under them); the
//   bottom area holds the combo and plates rows. Both span the canvas's whole width.
// - at the sides (phones on their side, wide windows): the left bar holds the caption and the
//   buttons, where the left thumb holds the phone; the right bar holds the two rows, one over the
//   other, and the tutorial caption under them. The board keeps the whole height between them, the
//   short side of such a screen.
// Bars reach the canvas's edges, safe-area insets included. The board (trays, docks, deck, and the
// draw buttons and badges beside the docks) belongs between them: `PlayArea()`. Everything is in
// canvas units (origin at the canvas centre, y up), so it holds at any scale; `ToScreenPixels`
// turns a rectangle into screen pixels (origin bottom left).
//
// The HUD grows past the canvas's own scale where a canvas unit is too small for a finger (a phone
// on its side matches the canvas to its height, which leaves a button a third of its upright size):
// HudScaleFor gives the factor that makes every button's touch target kLeastTouchDp across.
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
    // Of no width when the HUD lies across.
    Rect leftBar;
    Rect rightBar;
    // Between the four.
    Rect PlayArea() const { return {{leftBar.max.x, bottomArea.max.y}, {rightBar.min.x, topBar.min.y}}; }
};

namespace HudLayout {
// Distance kept from the screen's edges.
inline constexpr float kEdgeMargin = 16.f;
// The band of the level caption and the level buttons, under the top edge.
inline constexpr float kTopBarHeight = 170.f;
// The same when the buttons take two lines (a canvas too narrow for one).
inline constexpr float kTwoLineTopBarHeight = 266.f;
// The tutorial caption's band, under the top bar, on the first level only.
inline constexpr float kTutorialBandHeight = 210.f;
// The band of the two rows, over the bottom edge.
inline constexpr float kBottomAreaHeight = 184.f;
// Elements are laid out in a column this wide, centred; wider canvases (tablets) keep the column
// and leave the sides to the board.
inline constexpr float kColumnWidth = 1080.f;

// Room for "LEVEL" over a number of three digits.
inline constexpr Vec2 kCaptionSize{200.f, 150.f};
// The drawn disc; its touch target is the square of its pitch around it, so the targets of
// neighbours meet and never overlap.
inline constexpr float kButtonSize = 104.f;
inline constexpr float kButtonPitch = 120.f;
inline constexpr float kButtonTarget = kButtonPitch;
// Between the level buttons and the pause and settings buttons.
inline constexpr float kButtonGroupGap = 20.f;
inline constexpr Vec2 kRowSize{480.f, 160.f};
inline constexpr float kRowGap = 40.f;
// Between the two rows stacked in the right bar.
inline constexpr float kStackedRowGap = 24.f;
inline constexpr Vec2 kTutorialPanelSize{1040.f, 190.f};
// The same in the right bar: a row's width, the words in lines of it.
inline constexpr Vec2 kSideTutorialPanelSize{kRowSize.x, 300.f};
// The caption's box within the panel.
inline constexpr Vec2 kTutorialCaptionInset{60.f, 30.f};
// Narrow, so the bar keeps room between it and the hint button; "60.00" fits.
inline constexpr Vec2 kFpsCounterSize{110.f, 56.f};
inline constexpr float kFpsCounterGap = 8.f;
// The side bars: three buttons across under the caption; a row's width.
inline constexpr float kLeftBarWidth = 2.f * kEdgeMargin + 3.f * kButtonPitch;
inline constexpr float kRightBarWidth = 2.f * kEdgeMargin + kRowSize.x;

// What a finger needs: a touch target at least this many CSS pixels (dp) across, the platforms'
// own least (44 pt on one, 48 dp on the other, about 9 mm), and text no smaller than the smallest
// size of their type scales.
inline constexpr float kLeastTouchDp = 44.f;
inline constexpr float kLeastTextDp = 11.f;

// The scale (at least 1) at which text of `fontSize` canvas units is kLeastTextDp high.
float LeastTextScale(float fontSize, float canvasScale, float pixelRatio);
}  // namespace HudLayout

// How much larger than its canvas units the HUD is drawn: 1, or what makes a button's touch target
// kLeastTouchDp across on a canvas of `canvasScale` pixels per unit at `pixelRatio` pixels per dp.
float HudScaleFor(float canvasScale, float pixelRatio);

// Where the HUD's fixed elements sit (their centres) on a canvas of `canvasSize`, and at what
// scale each is drawn.
struct HudPlaces {
    bool atSides = false;
    // The buttons in two lines of three (across, on a narrow canvas; always at the sides).
    bool twoLines = false;
    Vec2 caption;
    Vec2 previousButton;
    Vec2 restartButton;
    Vec2 nextButton;
    // Left of the level buttons, a little apart from them (or the line over them).
    Vec2 pauseButton;
    Vec2 settingsButton;
    // Left of the pause button.
    Vec2 hintButton;
    Vec2 comboRow;
    Vec2 platesRow;
    Vec2 tutorialCaption;
    // Only with --fps: beside the caption, or under it where the bar has no room beside.
    Vec2 fpsCounter;
    // The caption, the buttons and the frame counter.
    float scale = 1.f;
    // The rows: less than `scale` where two side by side would not fit the width.
    float rowScale = 1.f;
    // The tutorial's panel: less than `scale` where it would not fit the width; and its size
    // before that scale (a wide band under the top bar, or a block in the right bar).
    float tutorialScale = 1.f;
    Vec2 tutorialPanel{0.f};
    HudFrame frame;
    // The frame with the tutorial's band.
    HudFrame tutorialFrame;
};
// `frameCounter`: the frame counter shows and needs its room.
HudPlaces HudPlacesFor(Vec2 canvasSize, SafeInsets insets = {}, float scale = 1.f, bool frameCounter = false);

HudFrame HudFrameFor(Vec2 canvasSize, bool tutorialShown, SafeInsets insets = {}, float scale = 1.f,
                     bool frameCounter = false);

// The screen's safe-area insets (pixels) in units of a canvas of `scaleFactor` pixels per unit.
SafeInsets CanvasInsets(float scaleFactor);

// `canvasRect` in screen pixels, for a canvas of `scaleFactor` pixels per unit on a screen of
// `screenSize` pixels (the canvas's origin is the screen's centre).
Rect ToScreenPixels(const Rect& canvasRect, float scaleFactor, Vec2 screenSize);
