/*
 * Carries out the flat dock's part of a play: it takes a tray in, parks matched slots in resolve
 * areas, lets them rise and fade, then returns the dock's slots and drops the played tray's. Two
 * records describe the tray: the colour list in tileData, read by the empty and complete tests,
 * and each slot's tileValue, read by the free-slot searches. Clearing the areas belongs after the
 * rise has run, since it takes the moving slots away.
 */
#include "DockView.h"

#include "GameManager.h"
#include "MatchingHelper.h"
#include "TileItemView.h"
#include "TileView.h"
#include "platform/Image.h"
#include "platform/Tweens.h"

namespace {
TileItemView* SlotOf(Transform& t) { return t.gameObject().GetComponent<TileItemView>(); }
}  // namespace

// Adds up the local positions of the resolve area, its parent and its grandparent, so their scale
// and rotation do not count: heights 10, 20 and 100 give 130, then 180 with the 50 on top. The
// first child of tileHolder becomes the dock tray, with one -1 per slot, which reads as empty.
void DockView::Initialize(int index) {
    if (tileResolveAnimationAreaDockTile) {
        Transform* area = tileResolveAnimationAreaDockTile.Get();
        Vec3 sum = area->localPosition;
        if (Transform* parent = area->parent()) {
            sum += parent->localPosition;
            if (Transform* grandparent = parent->parent()) sum += grandparent->localPosition;
        }
        compoundPosition = sum + Vec3(0.f, 50.f, 0.f);
    }
    if (drawCardButton) drawCardButton->SetActive(false);
    if (tileHolder && tileHolder->childCount() > 0) {
        docksTileView = tileHolder->GetChild(0)->gameObject().GetComponent<TileView>();
        if (docksTileView) {
            auto empty = std::make_shared<ColorList>(docksTileView->tilesContents.size(), -1);
            docksTileView->InitTile(-1, -1, empty, false, false);
        }
    }
    dockIndex = index;
}

void DockView::ShowHideDrawCardButton(bool isShow) {
    if (drawCardButton) drawCardButton->SetActive(isShow);
}

void DockView::OnDrawCardButtonClicked() {
    if (GameManager* gm = GameManager::Instance()) gm->DrawCardForDock(dockIndex);
}

Task<> DockView::SetTileToDock(Ref<Transform> tileView) {
    if (!tileView || !tileHolder) co_return;
    // The old trays go before the new one is parented, or this loop would destroy it too. Counting
    // down keeps the remaining indexes valid if a child leaves the list.
    for (int i = tileHolder->childCount() - 1; i >= 0; --i) Destroy(&tileHolder->GetChild(i)->gameObject());
    tileView->SetParent(tileHolder.Get(), true);
    // The flat tray slides straight in; there is no arc on the canvas.
    if (RectTransform* rect = tileView->gameObject().rectTransform()) Tweens::AnchorPos(*rect, {0.f, 0.f}, 1.f);
    docksTileView = tileView->gameObject().GetComponent<TileView>();
    if (docksTileView) {
        if (docksTileView->isBlocked) docksTileView->PlayTileOpenAnimation(0.f);
        docksTileView->isBlocked = false;
    }
    // Matches the one-second slide, so the task ends with the tray at rest; docksTileView already
    // names the new tray during the wait.
    co_await DelayMs(1000);
}

float DockView::TileFlyingToDock(TileView& tileView) {
    if (stackedTileTargetArea) tileView.transform().SetParent(stackedTileTargetArea.Get(), true);
    RectTransform* rect = tileView.gameObject().rectTransform();
    if (!rect) return 0.f;
    const float d = MatchingHelper::GetFlyTimeForDistance(rect->anchoredPosition(), {0.f, 0.f});
    Tweens::AnchorPos(*rect, {0.f, 0.f}, d).SetEase(Ease::InOutSine);
    Tweens::LocalScale(*rect, 1.5f, d / 2.f).SetEase(Ease::OutSine);
    // Starts when the growth ends: with d = 0.6 the tray grows to 1.5 until 0.3 s and is back at 1
    // on landing.
    Tweens::LocalScale(*rect, 1.f, d / 2.f).SetDelay(d / 2.f).SetEase(Ease::InSine);
    return d;
}

bool DockView::IsCurrentDeckTileEmpty() const {
    if (!docksTileView || !docksTileView->tileData) return true;
    for (int c : *docksTileView->tileData)
        if (c != -1) return false;
    return true;
}

TileItemView* DockView::GetEmptyTileItemView() const {
    if (!docksTileView) return nullptr;
    for (const auto& slot : docksTileView->tilesContents)
        if (slot && slot->tileValue == -1) return slot.Get();
    return nullptr;
}

int DockView::GetFirstEmptyItemContentsIndex() const {
    if (!docksTileView) return -1;
    const auto& slots = docksTileView->tilesContents;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i]->tileValue == -1) return static_cast<int>(i);
    return -1;
}

bool DockView::IsComplete() const {
    // An empty list has no first colour: it is not a complete tray.
    if (!docksTileView || !docksTileView->tileData || docksTileView->tileData->empty()) return false;
    const ColorList& colors = *docksTileView->tileData;
    // Without this test a tray of only -1 would pass the loop as one colour. {3, 3, 3} is
    // complete, {3, 3, -1} is not.
    if (colors[0] == -1) return false;
    for (int c : colors)
        if (c != colors[0]) return false;
    return true;
}

void DockView::SetCurrentDockTileData(SharedColorList dockEndData) {
    if (!docksTileView) return;
    for (const auto& slot : docksTileView->tilesContents)
        if (slot) slot->ResetTileItem(nullptr);
    docksTileView->InitTile(-1, -1, std::move(dockEndData), false, false);
}

void DockView::MoveToTileResolveAnimationArea(TileItemView& tileItemView, int itemIndex, float animationTime,
                                              float startDelay, bool isDockTileItem, bool isDocksResolve) {
    // The dock's own slots go to the dock area whatever isDocksResolve says; that flag only sends
    // the other slots to the multi-dock area, which RestoreDockResoveChildToDock empties.
    Transform* area = nullptr;
    if (isDocksResolve && !isDockTileItem)
        area = tileResolveAnimationMultiDock.Get();
    else if (isDockTileItem)
        area = tileResolveAnimationAreaDockTile.Get();
    else
        area = tileResolveAnimationAreaIncomingTile.Get();
    if (!area) return;
    tileItemView.transform().SetParent(area, true);
    tileItemView.MoveLocal({static_cast<float>(itemIndex) * 25.f, 0.f}, animationTime, startDelay, nullptr);
}

void DockView::DoResolveDockAnimArea(float resolveAnimationTime) {
    for (Transform* area : {tileResolveAnimationAreaIncomingTile.Get(), tileResolveAnimationAreaDockTile.Get()}) {
        if (!area) continue;
        for (Transform* child : area->Children()) {
            TileItemView* slot = SlotOf(*child);
            if (!slot) continue;
            const Vec2 at = slot->GetLocalPosition();
            // The goal is counted from where the slot is now, so a call before the parking move
            // has ended would keep the x the slot had on its way.
            slot->MoveLocal({at.x, at.y + 100.f}, resolveAnimationTime, 0.f, nullptr);
            slot->ChangeColor(TileView::TransparentColor, resolveAnimationTime, 0.f);
        }
    }
}

void DockView::RemoveIncomingContentsAndReset() {
    if (tileResolveAnimationAreaDockTile && docksTileView) {
        // Each reset moves the first parked slot back under the dock tray, so the count is taken first.
        const int parked = tileResolveAnimationAreaDockTile->childCount();
        for (int i = 0; i < parked && tileResolveAnimationAreaDockTile->childCount() > 0; ++i) {
            if (TileItemView* slot = SlotOf(*tileResolveAnimationAreaDockTile->GetChild(0)))
                slot->ResetTileItem(docksTileView->tilesItemsHolder.Get());
            else
                break;  // not a slot: leave it rather than loop on it
        }
    }
    if (tileResolveAnimationAreaIncomingTile) {
        Transform& area = *tileResolveAnimationAreaIncomingTile;
        for (int i = area.childCount() - 1; i >= 0; --i) Destroy(&area.GetChild(i)->gameObject());
    }
}

void DockView::MoveRemainingTileItemsToDockTile(TileItemView& tileItemView, int docTileIndex, float animationTime) {
    if (!docksTileView || docTileIndex < 0 ||
        static_cast<std::size_t>(docTileIndex) >= docksTileView->tilesContents.size())
        return;
    Ref<TileItemView> target = docksTileView->tilesContents[static_cast<std::size_t>(docTileIndex)];
    if (!target) return;
    const int color = tileItemView.tileValue;
    // Claimed at once, before the cake lands: with slots {4, -1, -1} and index 1 taken here, the
    // next search answers 2, so two cakes do not head for the same slot.
    target->SetTileValue(color);
    tileItemView.transform().SetParent(&target->transform(), true);
    Ref<TileItemView> moved(tileItemView);
    // Both Refs are tested on landing because either slot may be gone by then; color is kept by
    // value, so the target can be painted without reading the moved slot.
    tileItemView.MoveLocal({0.f, 0.f}, animationTime, 0.f, [target, moved, color] {
        if (target) {
            target->SetTileValue(color);
            target->SetTileImage(nullptr);
            target->ShowCakeColor(color);
            target->SetEnableDisableImage(true);
        }
        if (moved) Destroy(&moved->gameObject());
    });
}

// Takes the first child on each pass, counting on the reset to move it under tileView; the count
// taken at the start ends the loop even if one stays.
void DockView::RestoreDockResoveChildToDock(TileView& tileView) {
    if (!tileResolveAnimationMultiDock) return;
    Transform& area = *tileResolveAnimationMultiDock;
    const int parked = area.childCount();
    for (int i = 0; i < parked && area.childCount() > 0; ++i) {
        TileItemView* slot = SlotOf(*area.GetChild(0));
        if (!slot) break;
        slot->ResetTileItem(tileView.tilesItemsHolder.Get());
    }
}
