#include "app/HudFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/Screen.h"

namespace {

using namespace HudLayout;

Rect Scaled(const Rect& r, float k) { return {r.min * k, r.max * k}; }

// The layout is made on a canvas `scale` times smaller than the real one, in which every element
// has its own size; the result is scaled back, element sizes and all.
HudPlaces Lay(Vec2 canvasSize, SafeInsets insets, float scale, bool frameCounter) {
    const float k = std::isfinite(scale) && scale > 0.f ? scale : 1.f;
    const Vec2 half = canvasSize * (0.5f / k);
    const float top = half.y - insets.top / k;
    const float bottom = -half.y + insets.bottom / k;
    const float left = -half.x + insets.left / k;
    const float right = half.x - insets.right / k;
    const float width = std::max(right - left, 0.f);
    const float height = std::max(top - bottom, 0.f);
    const float m = kEdgeMargin;

    // Across: the buttons take one line beside the caption (and the counter) where the column
    // has room for them, two lines of three otherwise; the rows sit side by side, smaller where
    // the width is short.
    const float columnHalf = std::min(width, kColumnWidth) * 0.5f;
    const float columnMiddle = 0.5f * (left + right);
    const float captionRight = columnMiddle - columnHalf + m + kCaptionSize.x;
    const float besideCaption = captionRight + (frameCounter ? kFpsCounterGap + kFpsCounterSize.x : 0.f);
    const float nextX = columnMiddle + columnHalf - m - kButtonSize * 0.5f;
    const float oneLineLeft = nextX - 5.f * kButtonPitch - kButtonGroupGap - kButtonTarget * 0.5f;
    const bool oneLine = besideCaption <= oneLineLeft + 0.01f;
    const float barHeight = oneLine ? kTopBarHeight : kTwoLineTopBarHeight;
    const float rowsWidth = 2.f * kRowSize.x + kRowGap;
    const float rowFit = std::clamp((width - 2.f * m) / rowsWidth, 0.01f, 1.f);
    const float acrossRoom = std::min(width, height - barHeight - kBottomAreaHeight * rowFit);
    // At the sides: the board keeps the height, less the side bars' width.
    const float sidesRoom = std::min(width - kLeftBarWidth - kRightBarWidth, height);
    const bool sides = sidesRoom > acrossRoom;

    HudPlaces p;
    p.atSides = sides;
    HudFrame frame;
    float tutorialTop = 0.f;
    float tutorialX = 0.f;
    float tutorialWidth = 0.f;
    if (!sides) {
        p.twoLines = !oneLine;
        const float barY = top - kTopBarHeight * 0.5f;
        p.caption = {columnMiddle - columnHalf + m + kCaptionSize.x * 0.5f, barY};
        p.nextButton = {nextX, barY};
        p.restartButton = p.nextButton - Vec2(kButtonPitch, 0.f);
        p.previousButton = p.restartButton - Vec2(kButtonPitch, 0.f);
        if (oneLine) {
            p.settingsButton = p.previousButton - Vec2(kButtonPitch + kButtonGroupGap, 0.f);
            p.fpsCounter = {captionRight + kFpsCounterGap + kFpsCounterSize.x * 0.5f, barY};
        } else {
            // The level buttons on the lower line, the other three over them.
            const float upper = top - m * 0.5f - kButtonPitch * 0.5f;
            const float lower = upper - kButtonPitch;
            p.caption.y = upper - 20.f;
            p.nextButton.y = p.restartButton.y = p.previousButton.y = lower;
            p.settingsButton = {nextX, upper};
            p.fpsCounter = {p.caption.x - kCaptionSize.x * 0.5f + kFpsCounterSize.x * 0.5f,
                            p.caption.y - kCaptionSize.y * 0.5f - kFpsCounterGap - kFpsCounterSize.y * 0.5f};
        }
        p.pauseButton = p.settingsButton - Vec2(kButtonPitch, 0.f);
        p.hintButton = p.pauseButton - Vec2(kButtonPitch, 0.f);
        p.rowScale = rowFit;
        const float rowY = bottom + (m + kRowSize.y * 0.5f) * rowFit;
        p.comboRow = {columnMiddle - (kRowSize.x + kRowGap) * 0.5f * rowFit, rowY};
        p.platesRow = {columnMiddle + (kRowSize.x + kRowGap) * 0.5f * rowFit, rowY};
        frame.topBar = {{-half.x, top - barHeight}, {half.x, half.y}};
        frame.bottomArea = {{-half.x, -half.y}, {half.x, bottom + kBottomAreaHeight * rowFit}};
        frame.leftBar = {{-half.x, -half.y}, {-half.x, half.y}};
        frame.rightBar = {{half.x, -half.y}, {half.x, half.y}};
        tutorialTop = top - barHeight;
        tutorialX = columnMiddle;
        tutorialWidth = width;
    } else {
        p.twoLines = true;
        // The caption at the top of the left bar, the buttons in two lines of three under it.
        p.caption = {left + m + kCaptionSize.x * 0.5f, top - kTopBarHeight * 0.5f};
        const float upper = top - kTopBarHeight - kButtonPitch * 0.5f;
        const float lower = upper - kButtonPitch;
        const float firstX = left + m + kButtonPitch * 0.5f;
        p.hintButton = {firstX, upper};
        p.pauseButton = {firstX + kButtonPitch, upper};
        p.settingsButton = {firstX + 2.f * kButtonPitch, upper};
        p.previousButton = {firstX, lower};
        p.restartButton = {firstX + kButtonPitch, lower};
        p.nextButton = {firstX + 2.f * kButtonPitch, lower};
        p.fpsCounter = {left + m + kFpsCounterSize.x * 0.5f,
                        lower - kButtonPitch * 0.5f - kFpsCounterGap - kFpsCounterSize.y * 0.5f};
        // The rows one over the other at the top of the right bar, level with the caption.
        const float rowX = right - m - kRowSize.x * 0.5f;
        p.comboRow = {rowX, top - m * 0.5f - kRowSize.y * 0.5f};
        p.platesRow = {rowX, p.comboRow.y - kRowSize.y - kStackedRowGap};
        frame.topBar = {{-half.x, top}, {half.x, half.y}};
        frame.bottomArea = {{-half.x, -half.y}, {half.x, bottom}};
        frame.leftBar = {{-half.x, -half.y}, {left + kLeftBarWidth, half.y}};
        frame.rightBar = {{right - kRightBarWidth, -half.y}, {half.x, half.y}};
        tutorialTop = top;
        tutorialX = 0.5f * (frame.leftBar.max.x + frame.rightBar.min.x);
        tutorialWidth = frame.rightBar.min.x - frame.leftBar.max.x;
    }
    HudFrame withTutorial = frame;
    p.tutorialPanel = kTutorialPanelSize;
    const float underRows = p.platesRow.y - kRowSize.y * 0.5f - kStackedRowGap;
    if (sides && underRows - kSideTutorialPanelSize.y >= bottom + m) {
        // In the right bar under the rows, its words in lines of the bar's width: the board keeps
        // the whole height.
        p.tutorialPanel = kSideTutorialPanelSize;
        p.tutorialScale = 1.f;
        p.tutorialCaption = {p.platesRow.x, underRows - kSideTutorialPanelSize.y * 0.5f};
    } else {
        // Under the top bar (at the top between the side bars), narrowed with the room there.
        const float tutorialFit = std::clamp((tutorialWidth - 40.f) / kTutorialPanelSize.x, 0.01f, 1.f);
        p.tutorialScale = tutorialFit;
        p.tutorialCaption = {tutorialX, tutorialTop - kTutorialBandHeight * 0.5f * tutorialFit};
        withTutorial.topBar.min.y = tutorialTop - kTutorialBandHeight * tutorialFit;
    }

    // Back to the canvas's own units.
    for (Vec2* at : {&p.caption, &p.previousButton, &p.restartButton, &p.nextButton, &p.pauseButton, &p.settingsButton,
                     &p.hintButton, &p.comboRow, &p.platesRow, &p.tutorialCaption, &p.fpsCounter})
        *at *= k;
    p.scale = k;
    p.rowScale *= k;
    p.tutorialScale *= k;
    for (HudFrame* f : {&frame, &withTutorial})
        for (Rect* r : {&f->topBar, &f->bottomArea, &f->leftBar, &f->rightBar}) *r = Scaled(*r, k);
    p.frame = frame;
    p.tutorialFrame = withTutorial;
    return p;
}

}  // namespace

float HudScaleFor(float canvasScale, float pixelRatio) {
    if (!(canvasScale > 0.f) || !(pixelRatio > 0.f) || !std::isfinite(canvasScale) || !std::isfinite(pixelRatio))
        return 1.f;
    // A target's side in dp: kButtonTarget units of canvasScale pixels, pixelRatio pixels a dp.
    const float targetDp = kButtonTarget * canvasScale / pixelRatio;
    return std::max(1.f, kLeastTouchDp / targetDp);
}

float HudLayout::LeastTextScale(float fontSize, float canvasScale, float pixelRatio) {
    if (!(fontSize > 0.f && canvasScale > 0.f && pixelRatio > 0.f)) return 1.f;
    return std::max(1.f, kLeastTextDp * pixelRatio / (fontSize * canvasScale));
}

HudPlaces HudPlacesFor(Vec2 canvasSize, SafeInsets insets, float scale, bool frameCounter) {
    return Lay(canvasSize, insets, scale, frameCounter);
}

HudFrame HudFrameFor(Vec2 canvasSize, bool tutorialShown, SafeInsets insets, float scale, bool frameCounter) {
    const HudPlaces p = Lay(canvasSize, insets, scale, frameCounter);
    return tutorialShown ? p.tutorialFrame : p.frame;
}

SafeInsets CanvasInsets(float scaleFactor) {
    if (scaleFactor <= 0.f) return {};
    const ScreenInsets in = Screen::SafeAreaInsets();
    return {in.top / scaleFactor, in.bottom / scaleFactor, in.left / scaleFactor, in.right / scaleFactor};
}

Rect ToScreenPixels(const Rect& canvasRect, float scaleFactor, Vec2 screenSize) {
    const Vec2 centre = screenSize * 0.5f;
    return {canvasRect.min * scaleFactor + centre, canvasRect.max * scaleFactor + centre};
}
