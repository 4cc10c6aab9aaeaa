#include "app/HudFrame.h"

#include <algorithm>

#include "platform/Screen.h"

HudFrame HudFrameFor(Vec2 canvasSize, bool tutorialShown, SafeInsets insets) {
    const Vec2 half = canvasSize * 0.5f;
    const float topBarBottom =
        half.y - insets.top - HudLayout::kTopBarHeight - (tutorialShown ? HudLayout::kTutorialBandHeight : 0.f);
    const float bottomAreaTop = -half.y + insets.bottom + HudLayout::kBottomAreaHeight;
    HudFrame frame;
    frame.topBar = {{-half.x, topBarBottom}, {half.x, half.y}};
    frame.bottomArea = {{-half.x, -half.y}, {half.x, bottomAreaTop}};
    return frame;
}

HudPlaces HudPlacesFor(Vec2 canvasSize, SafeInsets insets) {
    using namespace HudLayout;
    const float top = canvasSize.y * 0.5f - insets.top;
    const float bottom = -canvasSize.y * 0.5f + insets.bottom;
    // The column stays inside the safe area's sides, centred in it.
    const float columnHalf = std::min(canvasSize.x - insets.left - insets.right, kColumnWidth) * 0.5f;
    const float columnMiddle = 0.5f * (insets.left - insets.right);
    const float barY = top - kTopBarHeight * 0.5f;
    HudPlaces p;
    p.caption = {columnMiddle - columnHalf + kEdgeMargin + kCaptionSize.x * 0.5f, barY};
    p.nextButton = {columnMiddle + columnHalf - kEdgeMargin - kButtonSize * 0.5f, barY};
    p.restartButton = p.nextButton - Vec2(kButtonPitch, 0.f);
    p.previousButton = p.restartButton - Vec2(kButtonPitch, 0.f);
    p.settingsButton = p.previousButton - Vec2(kButtonPitch + kButtonGroupGap, 0.f);
    p.pauseButton = p.settingsButton - Vec2(kButtonPitch, 0.f);
    p.hintButton = p.pauseButton - Vec2(kButtonPitch, 0.f);
    const float rowY = bottom + kEdgeMargin + kRowSize.y * 0.5f;
    p.comboRow = {columnMiddle - (kRowSize.x + kRowGap) * 0.5f, rowY};
    p.platesRow = {columnMiddle + (kRowSize.x + kRowGap) * 0.5f, rowY};
    p.tutorialCaption = {columnMiddle, top - kTopBarHeight - kTutorialBandHeight * 0.5f};
    p.fpsCounter = {p.caption.x + (kCaptionSize.x + kFpsCounterSize.x) * 0.5f + kFpsCounterGap, barY};
    return p;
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
