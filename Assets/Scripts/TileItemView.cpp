/*
 * Shows one flat slot's colour as an image tint and runs the slot's moves and colour changes,
 * which all go through Track into one list so that a reset can stop them. InitTileItemView records
 * the rest position and the sibling index that ResetTileItem later puts back, so it has to run
 * first. Work that needs the image or the rect is skipped when that reference is missing.
 */
#include "TileItemView.h"

#include "ModelManager.h"
#include "TileView.h"
#include "platform/Image.h"
#include "platform/Tweens.h"

void TileItemView::InitTileItemView(int childIndex) {
    tileValue = -1;
    originalChildIndex = childIndex;
    if (tileItemRect) tileItemStartLocalPosition = tileItemRect->localPosition;
}

void TileItemView::ResetTileItem(Transform* newParent) {
    for (const Tween& t : tweens) t.Kill();
    tweens.clear();
    if (tileItemRect) tileItemRect->localPosition = tileItemStartLocalPosition;
    if (tileItemImage) tileItemImage->color = TileView::TransparentColor;
    // The parent changes before the sibling index is set, because the index counts among the
    // children of the current parent.
    if (newParent) transform().SetParent(newParent, true);
    transform().SetSiblingIndex(originalChildIndex);
}

void TileItemView::Track(Tween tween) {
    // Ended tweens are dropped at each add, so the list does not grow with every animation the
    // slot has played.
    std::erase_if(tweens, [](const Tween& t) { return !t.IsActive(); });
    tweens.push_back(tween);
}

void TileItemView::SetTileImage(std::shared_ptr<const Sprite> sprite) {
    if (!tileItemImage) return;
    tileItemImage->sprite = std::move(sprite);
    tileItemImage->color = Colors::White;
}

void TileItemView::SetTileImage(Color color) {
    if (tileItemImage) tileItemImage->color = color;
}

void TileItemView::ShowCakeColor(int colorIndex) {
    if (colorIndex < 0) return;
    if (const ModelManager* model = ModelManager::Instance()) SetTileImage(model->GetComboColor(colorIndex));
}

void TileItemView::SetEnableDisableImage(bool isEnabled) {
    if (tileItemImage) tileItemImage->SetEnabled(isEnabled);
}

void TileItemView::MoveLocal(Vec2 target, float duraion, float startDelay, Callback done) {
    // With no rect no tween starts, and `done` is not called.
    if (!tileItemRect) return;
    Track(Tweens::LocalMove(*tileItemRect, {target.x, target.y, 0.f}, duraion).SetDelay(startDelay).OnComplete([done] {
        RunIfPresent(done);
    }));
}

void TileItemView::Move(Vec2 target, float duraion, float startDelay) {
    if (!tileItemRect) return;
    Track(Tweens::Move(*tileItemRect, {target.x, target.y, 0.f}, duraion).SetDelay(startDelay));
}

void TileItemView::ChangeColor(Color targetColor, float duration, float startDelay) {
    if (!tileItemImage) return;
    Track(Tweens::ColorOf(*tileItemImage, &tileItemImage->color, targetColor, duration).SetDelay(startDelay));
}

Vec2 TileItemView::GetLocalPosition() const {
    if (!tileItemRect) return Vec2(0.f);
    return {tileItemRect->localPosition.x, tileItemRect->localPosition.y};
}
