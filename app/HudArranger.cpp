#include "app/HudArranger.h"

#include <algorithm>

#include "GameManager.h"
#include "PlatesCollectionView.h"
#include "UIManager.h"
#include "app/HudFrame.h"
#include "app/Pictures.h"
#include "platform/Image.h"
#include "platform/Canvas.h"
#include "platform/Screen.h"
#include "platform/Transform.h"

namespace {
void Place(const Ref<RectTransform>& rect, Vec2 at, float scale) {
    if (!rect) return;
    rect->SetAnchoredPosition(at);
    rect->localScale = {scale, scale, 1.f};
}
}  // namespace

void HudArranger::Update() {
    const Canvas* canvas = Canvas::Of(transform());
    if (!canvas) return;
    const Vec2 size = canvas->size();
    const float scale = canvas->scaleFactor();
    const SafeInsets insets = CanvasInsets(scale);
    if (size != arrangedFor || insets != insetsFor || scale != scaleFor || Screen::PixelRatio() != ratioFor)
        Arrange(size, insets, scale);
    else if (TutorialShows() != tutorialFor)
        SetFloatingArea();
}

bool HudArranger::TutorialShows() const { return !controller || controller->showingTutorial; }

void HudArranger::SetFloatingArea() {
    tutorialFor = TutorialShows();
    if (!ui) return;
    const HudPlaces& p = places;
    Rect area = (tutorialFor ? p.tutorialFrame : p.frame).PlayArea();
    if (!p.atSides) {
        // Texts rise over the docks and the table wherever the view frames them, so they may use
        // the play area's whole width: on a wide screen the board reaches past the HUD's column.
        area.min.x = -0.5f * arrangedFor.x + insetsFor.left + HudLayout::kEdgeMargin;
        area.max.x = 0.5f * arrangedFor.x - insetsFor.right - HudLayout::kEdgeMargin;
    }
    ui->floatingArea = area;
}

float HudArranger::CardScale(const Card& card, Vec2 canvasSize, SafeInsets insets, float canvasScale, float pixelRatio) {
    const Vec2 extent = card.extent;
    if (!(extent.x > 0.f && extent.y > 0.f && card.leastTarget > 0.f)) return 1.f;
    if (!(canvasScale > 0.f && pixelRatio > 0.f)) return 1.f;
    // The scale at which the least target spans kLeastTouchDp, and the least words read.
    const float need = std::max(HudLayout::kLeastTouchDp * pixelRatio / (card.leastTarget * canvasScale),
                                HudLayout::LeastTextScale(card.leastText, canvasScale, pixelRatio));
    // Centred on the canvas: each half of the card within the nearer side of the safe area.
    const float m = 2.f * HudLayout::kEdgeMargin;
    const float halfWidth = 0.5f * canvasSize.x - std::max(insets.left, insets.right) - m;
    const float halfHeight = 0.5f * canvasSize.y - std::max(insets.top, insets.bottom) - m;
    const float fit = std::max(std::min(2.f * halfWidth / extent.x, 2.f * halfHeight / extent.y), 0.05f);
    return std::min(std::max(1.f, need), fit);
}

void HudArranger::Arrange(Vec2 canvasSize, SafeInsets insets, float canvasScale) {
    arrangedFor = canvasSize;
    insetsFor = insets;
    scaleFor = canvasScale;
    ratioFor = Screen::PixelRatio();
    const float k = HudScaleFor(canvasScale, ratioFor);
    places = HudPlacesFor(canvasSize, insets, k, static_cast<bool>(fpsCounter));
    const HudPlaces& p = places;
    Place(caption, p.caption, p.scale);
    Place(previousButton, p.previousButton, p.scale);
    Place(restartButton, p.restartButton, p.scale);
    Place(nextButton, p.nextButton, p.scale);
    Place(pauseButton, p.pauseButton, p.scale);
    Place(settingsButton, p.settingsButton, p.scale);
    Place(hintButton, p.hintButton, p.scale);
    Place(comboRow, p.comboRow, p.rowScale);
    Place(platesRow, p.platesRow, p.rowScale);
    Place(tutorialCaption, p.tutorialCaption, p.tutorialScale);
    if (tutorialCaption) tutorialCaption->sizeDelta = p.tutorialPanel;
    if (tutorialText) tutorialText->sizeDelta = p.tutorialPanel - HudLayout::kTutorialCaptionInset;
    // Its ground painted for its shape, so the rounded corners stay round.
    if (tutorialPanelImage)
        tutorialPanelImage->sprite =
            p.tutorialPanel == HudLayout::kTutorialPanelSize ? Pictures::CaptionPanel() : Pictures::SideCaptionPanel();
    Place(fpsCounter, p.fpsCounter, p.scale);
    for (const Card& c : cards)
        if (c.card) {
            const float s = CardScale(c, canvasSize, insets, canvasScale, ratioFor);
            c.card->localScale = {s, s, 1.f};
        }
    SetFloatingArea();
    // Before its first flight the plate still hangs in the row and is measured from there.
    if (platesView && glm::length(platesView->endPosition) > 1e-5f)
        platesView->endPosition = Vec3(p.platesRow + plateMountOffset * p.rowScale, 0.f);
}
