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
    if (size != arrangedFor) Arrange(size);
}

void HudArranger::Arrange(Vec2 canvasSize) {
    arrangedFor = canvasSize;
    const HudPlaces p = HudPlacesFor(canvasSize);
    Place(caption, p.caption);
    Place(previousButton, p.previousButton);
    Place(restartButton, p.restartButton);
    Place(nextButton, p.nextButton);
    Place(comboRow, p.comboRow);
    Place(platesRow, p.platesRow);
    Place(tutorialCaption, p.tutorialCaption);
    Place(fpsCounter, p.fpsCounter);
    if (ui) {
        Rect area = HudFrameFor(canvasSize, true).PlayArea();
        area.min.x = -std::min(canvasSize.x, HudLayout::kColumnWidth) * 0.5f;
        area.max.x = -area.min.x;
        ui->floatingArea = area;
    }
    // Before its first flight the plate still hangs in the row and is measured from there.
    if (platesView && glm::length(platesView->endPosition) > 1e-5f)
        platesView->endPosition = Vec3(p.platesRow + plateMountOffset, 0.f);
}
