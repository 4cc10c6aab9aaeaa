#include "app/HudArranger.h"

#include <algorithm>

#include "PlatesCollectionView.h"
#include "UIManager.h"
#include "app/HudFrame.h"
#include "platform/Canvas.h"
#include "platform/Transform.h"

namespace {
void Place(const Ref<RectTransform>& rect, Vec2 at) {
    if (rect) rect->SetAnchoredPosition(at);
}
}  // namespace

void HudArranger::Update() {
    const Canvas* canvas = Canvas::Of(transform());
    if (!canvas) return;
    const Vec2 size = canvas->size();
    const SafeInsets insets = CanvasInsets(canvas->scaleFactor());
    if (size != arrangedFor || insets != insetsFor) Arrange(size, insets);
}

void HudArranger::Arrange(Vec2 canvasSize, SafeInsets insets) {
    arrangedFor = canvasSize;
    insetsFor = insets;
    const HudPlaces p = HudPlacesFor(canvasSize, insets);
    Place(caption, p.caption);
    Place(previousButton, p.previousButton);
    Place(restartButton, p.restartButton);
    Place(nextButton, p.nextButton);
    Place(pauseButton, p.pauseButton);
    Place(settingsButton, p.settingsButton);
    Place(hintButton, p.hintButton);
    Place(comboRow, p.comboRow);
    Place(platesRow, p.platesRow);
    Place(tutorialCaption, p.tutorialCaption);
    Place(fpsCounter, p.fpsCounter);
    if (ui) {
        // Texts rise over the docks and the table wherever the view frames them, so they may use
        // the play area's whole width: on a wide screen the board reaches past the HUD's column.
        Rect area = HudFrameFor(canvasSize, true, insets).PlayArea();
        area.min.x = -0.5f * canvasSize.x + insets.left + HudLayout::kEdgeMargin;
        area.max.x = 0.5f * canvasSize.x - insets.right - HudLayout::kEdgeMargin;
        ui->floatingArea = area;
    }
    // Before its first flight the plate still hangs in the row and is measured from there.
    if (platesView && glm::length(platesView->endPosition) > 1e-5f)
        platesView->endPosition = Vec3(p.platesRow + plateMountOffset, 0.f);
}
