#include "Dock3DView.h"

#include <algorithm>
#include <cassert>

#include "GameManager.h"
#include "MatchingHelper.h"
#include "ModelConstants.h"
#include "ResolveEffectView.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "TransformExtensions.h"
#include "platform/Haptics.h"
#include "platform/Tweens.h"

namespace {
constexpr int EMPTY_SLOT = -1;
constexpr int RESOLVE_EFFECT_POOL_SIZE = 5;

// The dock tray, for operations the controller only calls once a tray has been moved in; without
// one they do nothing.
Tile3DView* RequireDockTile(const Ref<Tile3DView>& dockTile) {
    Tile3DView* tile = dockTile.Get();
    assert(tile && "Dock3DView: this operation reads the dock tray; draw a tray into the dock first");
    return tile;
}

TileItem3DView* DockSlot(Tile3DView* dockTile, int index) {
    if (!dockTile) return nullptr;
    const bool inRow = index >= 0 && static_cast<std::size_t>(index) < dockTile->tilesContents.size();
    assert(inRow && "Dock3DView: the dock slot index lies outside the dock tray's row of slots");
    return inRow ? dockTile->tilesContents[static_cast<std::size_t>(index)].Get() : nullptr;
}

// The cake model a slot holds: its first child.
Transform* CakeOf(TileItem3DView& cell) {
    const bool holdsCake = cell.transform().childCount() > 0;
    assert(holdsCake && "Dock3DView: the slot holds no cake model to move");
    return holdsCake ? cell.transform().GetChild(0) : nullptr;
}
}  // namespace

void Dock3DView::Initialize(int index, GameObject* dockDrawCardButton, GameObject* dockClearIndication) {
    assert(resolveEffectTemplate && "Dock3DView::Initialize: set resolveEffectTemplate with the dock template");
    for (int i = 0; i < RESOLVE_EFFECT_POOL_SIZE; ++i) {
        GameObject* effectObject = Instantiate(resolveEffectTemplate, &transform());
        auto* effect = effectObject ? effectObject->GetComponent<ResolveEffectView>() : nullptr;
        assert(effect && "Dock3DView::Initialize: the resolve effect template needs a ResolveEffectView on its root");
        if (effect) effect->Initialize();
        resolveEffects.emplace_back(effect);
    }

    // The dock template's third child marks where this dock's combo text appears.
    compoundPosition = transform().localPosition;
    if (transform().childCount() > 2) compoundPosition += transform().GetChild(2)->localPosition;

    drawCardButton = dockDrawCardButton;
    dockClearedIndication = dockClearIndication;
    if (drawCardButton) drawCardButton->SetActive(false);
    if (dockClearedIndication) dockClearedIndication->SetActive(false);
    dockIndex = index;
}

void Dock3DView::Relocate(Vec3 position, float scale) {
    Transform& t = transform();
    const Vec3 comboOffset = t.childCount() > 2 ? t.GetChild(2)->localPosition : Vec3(0.f);
    t.SetPosition(position);
    t.localScale = Vec3(scale);
    compoundPosition = t.localPosition + comboOffset * scale;
}

void Dock3DView::ShakeRefused() {
    if (shake.IsActive()) return;
    shake = TransformExtensions::Shake(transform(), 0.12f);
}

void Dock3DView::ShowHideDrawCardButton(bool isShow) {
    if (drawCardButton) drawCardButton->SetActive(isShow);
}

void Dock3DView::OnDrawCardButtonClicked() {
    // Nobody awaits a draw started from the button; the controller's task runs on by itself.
    if (GameManager* game = GameManager::Instance()) game->DrawCardForDock(dockIndex);
}

Task<> Dock3DView::SetTileToDock(Ref<Transform> tileView, bool atOnce) {
    Transform* holder = tileHolder.Get();
    Transform* tray = tileView.Get();
    assert(holder && "Dock3DView::SetTileToDock: set tileHolder with the dock template");
    // A tray drawn into a cleared dock ends its "cleared" state, as a played tray does.
    if (dockClearedIndication) dockClearedIndication->SetActive(false);
    if (holder && tray) {
        // The previous dock tray goes with its cakes.
        for (int i = holder->childCount() - 1; i >= 0; --i) Destroy(&holder->GetChild(i)->gameObject());

        // The arc passes over the midpoint at the height the tray had in the deck. That height is a
        // world z, and the path runs in the holder's space, which the board's framing scales and
        // which stands on the table: taken as it is, the world z would lift the arc far towards the
        // camera, and the tilted view would show the tray swinging up over the table.
        const Vec3 start = tray->position();
        const Vec3 top{0.5f * (start.x + holder->position().x), 0.5f * (start.y + holder->position().y), start.z};
        tray->SetParent(holder, true);
        if (atOnce) {
            tray->localPosition = Vec3(0.f);
        } else {
            const auto path = MatchingHelper::CreatePathWithMidpoint(tray->localPosition, Vec3(0.f),
                                                                     holder->InverseTransformPoint(top).z);
            // The path tween starts from the tray's own place, which is the arc's first point.
            Tweens::LocalPath(*tray, {path[1], path[2]}, 0.5f, 10).SetEase(Ease::OutSine);
        }

        Tile3DView* view = tray->gameObject().GetComponent<Tile3DView>();
        docksTileView = view;
        if (view) {
            if (view->isBlocked) view->PlayTileOpenAnimation(0.f);
            view->isBlocked = false;
        }
    }
    if (!atOnce) co_await DelayMs(500);
}

float Dock3DView::TileFlyingToDock(Tile3DView& tileView, TweenCallback done) {
    if (dockClearedIndication) dockClearedIndication->SetActive(false);
    assert(stackedTileTargetArea && "Dock3DView::TileFlyingToDock: set stackedTileTargetArea with the dock template");
    Transform& t = tileView.transform();
    t.SetParent(stackedTileTargetArea.Get(), true);

    // Up, over and flipped, then down into the landing area: each value's second tween starts from
    // wherever its first one left it.
    Tweens::LocalRotate(t, {10.f, 0.f, 180.f}, 0.25f).SetEase(Ease::OutExpo);
    Tweens::LocalRotate(t, {0.f, 0.f, 0.f}, 0.25f).SetDelay(0.25f).SetEase(Ease::InExpo);
    Tweens::LocalMove(t, {0.f, 1.5f, -5.f}, 0.25f).SetEase(Ease::OutExpo);
    Tweens::LocalMove(t, {0.f, 0.f, 0.f}, 0.25f).SetDelay(0.25f).SetEase(Ease::InExpo);
    Tweens::LocalScale(t, 2.25f, 0.25f).SetEase(Ease::OutExpo);
    Tweens::LocalScale(t, 1.f, 0.25f).SetDelay(0.25f).SetEase(Ease::InExpo).OnComplete([done = std::move(done)]() mutable {
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileHitCounter();
        Haptics::LightTap();
        if (done) done();
    });
    return 0.5f;
}

void Dock3DView::UpdateDockTileModelOnly(SharedColorList dockEndData) {
    if (Tile3DView* tile = RequireDockTile(docksTileView)) tile->UpdateTileModel(std::move(dockEndData));
}

void Dock3DView::SetCurrentDockTileData(SharedColorList dockEndData) {
    Tile3DView* tile = RequireDockTile(docksTileView);
    if (!tile) return;
    // Each slot's own model goes, but one parked in a burst stays there until the burst ends.
    for (const Ref<TileItem3DView>& cell : tile->tilesContents)
        if (cell) cell->ResetTileItem(nullptr);
    tile->InitTile(-1, -1, std::move(dockEndData), false, false);
}

ResolveEffectView* Dock3DView::GetResolveEffect(int tileID) {
    for (const Ref<ResolveEffectView>& effect : resolveEffects)
        if (effect && effect->resolvedTileID == tileID) return effect.Get();
    for (const Ref<ResolveEffectView>& effect : resolveEffects) {
        if (effect && effect->resolvedTileID == -1) {
            effect->SetResolveTileID(tileID);
            return effect.Get();
        }
    }
    // Every effect is claimed: the first one is shared, its claim unchanged.
    return resolveEffects.empty() ? nullptr : resolveEffects.front().Get();
}

void Dock3DView::MoveToTileResolveAnimationArea(int tileID, TileItem3DView& tileItemView, int itemIndex,
                                                float animationTime, float /*startDelay*/, bool isDockTileItem,
                                                bool isDocksResolve) {
    // The claim comes first: the burst of this play key finds its effect even if no cake moved.
    ResolveEffectView* effect = GetResolveEffect(tileID);

    Transform* area = nullptr;
    if (isDocksResolve && !isDockTileItem)
        area = tileResolveAnimationMultiDock.Get();
    else if (effect)
        area = isDockTileItem ? effect->tileResolveAnimationAreaDockTile.Get()
                              : effect->tileResolveAnimationAreaIncomingTile.Get();

    Transform& cell = tileItemView.transform();
    if (cell.childCount() == 0 || !area) return;
    Transform& cake = *cell.GetChild(0);

    Vec3 place{0.f};
    switch (itemIndex) {
        case 0: place = tile1ParentOffset; break;
        case 1: place = tile2ParentOffset; break;
        case 2: place = tile3ParentOffset; break;
        default: break;
    }

    cake.SetParent(area, true);
    // 30°, 150° and 270° about x: the three slices of a set close into one round cake.
    const float turn = static_cast<float>(itemIndex) * 120.f + 30.f;
    Tweens::LocalMove(cake, place, animationTime);
    Tweens::LocalRotate(cake, {turn, 90.f, -90.f}, animationTime);
    // The played tray's cakes grow to the size of the resolve area's; the dock's are that size already.
    if (!isDockTileItem) Tweens::LocalScale(cake, {1.96f, 2.31f, 1.96f}, animationTime);
}

void Dock3DView::DoResolveDockAnimArea(int tileID, float resolveAnimationTime, int index, int tileMatchedIndex) {
    if (ResolveEffectView* effect = GetResolveEffect(tileID))
        effect->DoResolveDockAnimArea(resolveAnimationTime, index, tileMatchedIndex);
}

bool Dock3DView::IsCurrentDeckTileEmpty() const {
    const Tile3DView* tile = docksTileView.Get();
    return !tile || tile->IsTileEmpty();
}

void Dock3DView::MoveRemainingTileItemsToDockTile(TileItem3DView& tileItemView, int docTileIndex,
                                                  float animationTime, Callback done) {
    TileItem3DView* dockSlot = DockSlot(RequireDockTile(docksTileView), docTileIndex);
    if (!dockSlot) return;
    dockSlot->SetTileValue(tileItemView.GetTileItemValue());

    Transform* cake = CakeOf(tileItemView);
    if (!cake) return;
    cake->SetParent(&dockSlot->transform(), true);
    Tweens::LocalMove(*cake, Vec3(0.f), animationTime).SetEase(Ease::InOutSine);
    Tweens::LocalRotate(*cake, {0.f, 0.f, 0.f}, animationTime);
    Tweens::LocalScale(*cake, ModelConstants::GAME_SCALE, animationTime).OnComplete([done = std::move(done)] {
        RunIfPresent(done);
    });
}

void Dock3DView::MoveCompleteTileToDockTile(TileItem3DView& tileItemView, int docTileIndex, float animationTime) {
    TileItem3DView* dockSlot = DockSlot(RequireDockTile(docksTileView), docTileIndex);
    if (!dockSlot) return;
    dockSlot->SetTileValue(tileItemView.GetTileItemValue());

    Transform* cake = CakeOf(tileItemView);
    if (!cake) return;
    cake->SetParent(&dockSlot->transform(), true);
    Tweens::LocalMove(*cake, Vec3(0.f), animationTime).SetEase(Ease::Linear);
    Tweens::LocalRotate(*cake, {0.f, 0.f, 0.f}, animationTime).SetEase(Ease::Linear);
}

TileItem3DView* Dock3DView::GetEmptyTileItemView() const {
    const Tile3DView* tile = RequireDockTile(docksTileView);
    if (!tile) return nullptr;
    for (const Ref<TileItem3DView>& cell : tile->tilesContents)
        if (cell && cell->GetTileItemValue() == EMPTY_SLOT) return cell.Get();
    return nullptr;
}

int Dock3DView::GetFirstEmptyItemContentsIndex() const {
    const Tile3DView* tile = RequireDockTile(docksTileView);
    if (!tile) return -1;
    for (std::size_t i = 0; i < tile->tilesContents.size(); ++i) {
        const TileItem3DView* cell = tile->tilesContents[i].Get();
        if (cell && cell->GetTileItemValue() == EMPTY_SLOT) return static_cast<int>(i);
    }
    return -1;
}

bool Dock3DView::IsComplete() const {
    const Tile3DView* tile = RequireDockTile(docksTileView);
    const bool hasColors = tile && tile->tileData && !tile->tileData->empty();
    assert(hasColors && "Dock3DView::IsComplete: the dock tray has no colours");
    if (!hasColors) return false;
    const ColorList& colors = *tile->tileData;
    if (colors.front() == EMPTY_SLOT) return false;
    return std::all_of(colors.begin(), colors.end(), [&](int c) { return c == colors.front(); });
}

void Dock3DView::RestoreDockResoveChildToDock(Tile3DView& tileView) {
    Transform* parking = tileResolveAnimationMultiDock.Get();
    if (!parking) return;
    // Resetting a slot moves it out of the parking area; walk a copy, first child first.
    const TransformList parked = parking->Children();
    for (Transform* child : parked)
        if (auto* cell = child->gameObject().GetComponent<TileItem3DView>()) cell->ResetTileItem(tileView.tilesItemsHolder.Get());
}

void Dock3DView::HideDockPlate() {
    if (Tile3DView* tile = RequireDockTile(docksTileView)) tile->ShowHidePlate(false);
}

void Dock3DView::ShowDockPlate() {
    Tile3DView* tile = RequireDockTile(docksTileView);
    if (tile && tile->tileFloorBG) tile->tileFloorBG->SetActive(true);
}

void Dock3DView::ShowClearDockIndication() {
    if (dockClearedIndication) dockClearedIndication->SetActive(true);
    if (drawCardButton) drawCardButton->SetActive(false);
}
