/*
 * Turns a tray's colour list into the state of its slots and animates the lid, the clearing and
 * the fly-in. The list is shared and is read only when UpdateVisuals runs, so a colour changed in
 * it shows after the next such call. Lid and movement tweens are started without keeping a handle;
 * the slots' colour changes go through the slots, which can stop them.
 */
#include "TileView.h"

#include "GameManager.h"
#include "ModelManager.h"
#include "TileItemView.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Tweens.h"

void TileView::InitTile(int id, int level, SharedColorList _tileData, bool blocked, bool isCreate) {
    tileID = id;
    tileLevel = level;
    tileData = std::move(_tileData);
    isBlocked = blocked;
    // The slots are set up before UpdateVisuals, since InitTileItemView puts their value back to
    // -1 and would wipe the colours just written.
    for (std::size_t i = 0; i < tilesContents.size(); ++i)
        if (tilesContents[i]) tilesContents[i]->InitTileItemView(static_cast<int>(i));
    UpdateVisuals(isCreate);
}

void TileView::TileClicked() {
    Log::Debug("TileClicked");
    if (GameManager* gm = GameManager::Instance()) gm->OnTileClicked(*this);
}

void TileView::UpdateVisuals(bool isCreate) {
    // With isCreate even a free tray gets its lid. SetBlockedState(false) does not open that one,
    // as isBlocked is already false; PlayTileOpenAnimation or UpdateVisuals(false) does.
    if (tileCover) tileCover->gameObject().SetActive(isBlocked || isCreate);
    const ModelManager* model = ModelManager::Instance();
    for (std::size_t i = 0; i < tilesContents.size(); ++i) {
        TileItemView* slot = tilesContents[i].Get();
        if (!slot) continue;
        if (!tileData) {
            slot->SetEnableDisableImage(false);
            continue;
        }
        // A list shorter than the tray shows the missing slots as empty rather than reading past it.
        const int color = i < tileData->size() ? (*tileData)[i] : -1;
        slot->SetEnableDisableImage(color != -1);
        // The sprite call paints the image white, so the tint has to come after it.
        slot->SetTileImage(model ? model->GetImageForIndex(color) : nullptr);
        slot->ShowCakeColor(color);
        slot->SetTileValue(color);
    }
}

void TileView::SetBlockedState(bool blocked, float startDelay) {
    // The test needs the old flag, so the flag is written last. Going from open to blocked changes
    // only the flag; the lid waits for UpdateVisuals.
    if (isBlocked && !blocked) PlayTileOpenAnimation(startDelay);
    isBlocked = blocked;
}

void TileView::PlayTileOpenAnimation(float startDelay) {
    Image* lid = tileCover.Get();
    if (!lid) return;
    if (RectTransform* rect = lid->gameObject().rectTransform()) {
        const Vec2 at = rect->anchoredPosition();
        Tweens::AnchorPos(*rect, {at.x, at.y + 100.f}, 0.5f).SetDelay(startDelay);
    }
    // The fade ends long after this call returns, so the callback tests a Ref instead of using the
    // raw pointer.
    Ref<Image> lidRef(lid);
    Tweens::ColorOf(*lid, &lid->color, TransparentColor, 0.5f).SetDelay(startDelay).OnComplete([lidRef] {
        if (lidRef) lidRef->gameObject().SetActive(false);
    });
}

void TileView::DoTileResolvedAnimation() {
    const auto count = static_cast<float>(tilesContents.size());
    for (std::size_t k = 0; k < tilesContents.size(); ++k) {
        TileItemView* slot = tilesContents[k].Get();
        if (!slot) continue;
        // The starts are spread over one clear time: with 5 slots they come at 0, 0.07, 0.14, 0.21
        // and 0.28 s, and the last slot ends at 0.63 s.
        const float delay = static_cast<float>(k) * (TILE_CONTENTS_CLEARED_ANIM_TIME / count);
        if (RectTransform* rect = slot->tileItemRect.Get()) {
            const Vec2 at = rect->anchoredPosition();
            Tweens::AnchorPos(*rect, {at.x, at.y + 100.f}, TILE_CONTENTS_CLEARED_ANIM_TIME).SetDelay(delay);
        }
        slot->ChangeColor(TransparentColor, TILE_CONTENTS_CLEARED_ANIM_TIME, delay);
    }
}

std::vector<Ref<TileItemView>> TileView::GetFullTileItems() const {
    std::vector<Ref<TileItemView>> full;
    for (const auto& slot : tilesContents)
        if (slot && slot->tileValue != -1) full.push_back(slot);
    return full;
}

void TileView::DoInAnimation(Vec3 startPosition, Quat startRotation, Vec3 finalPosition, float animTime,
                             float animStartDelay) {
    RectTransform* rect = tileRect.Get();
    if (!rect) return;
    // The tray jumps to its start at once and waits there through the delay; the z of both
    // positions is ignored.
    rect->SetAnchoredPosition({startPosition.x, startPosition.y});
    rect->localRotation = startRotation;
    // Unlike the 3D fly-in, the turn runs with the whole flight.
    Tweens::AnchorPos(*rect, {finalPosition.x, finalPosition.y}, animTime).SetDelay(animStartDelay);
    Tweens::LocalRotate(*rect, {0.f, 0.f, 0.f}, animTime).SetDelay(animStartDelay);
}
