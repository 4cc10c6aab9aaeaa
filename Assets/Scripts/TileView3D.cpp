#include "TileView3D.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "GameManager.h"
#include "ModelManager.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TransformExtensions.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Tweens.h"

namespace {
constexpr int EMPTY_SLOT = -1;
}

void Tile3DView::InitTile(int id, int level, SharedColorList _tileData, bool blocked, bool isCreate) {
    tileID = id;
    tileLevel = level;
    // The caller's own list: the controller writes colours into it while it resolves.
    tileData = std::move(_tileData);
    isBlocked = blocked;
    resolved = false;

    // A lid of its own, so this tray's lid can fade while every other lid stays opaque.
    if (tileCover) {
        if (auto* renderer = tileCover->GetComponent<MeshRenderer>()) {
            coverMaterial = renderer->material ? NewMaterial(*renderer->material)
                                               : NewMaterial();
            renderer->material = coverMaterial;
        }
    }

    for (std::size_t i = 0; i < tilesContents.size(); ++i)
        if (TileItem3DView* cell = tilesContents[i].Get()) cell->InitTileItemView(static_cast<int>(i));
    UpdateVisuals(isCreate);
}

void Tile3DView::TileClicked() {
    GameManager* game = GameManager::Instance();
    if (isBlocked && !resolved && game && game->currentState() == GameState::Playing) ShakeRefused();
    if (isBlocked || resolved) return;
    Log::Debug([this] { return "TileClicked" + std::to_string(tileID); });
    if (game) game->OnTileClicked(*this);
}

void Tile3DView::ShakeRefused() {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTapRefused();
    if (shake.IsActive()) return;
    shake = TransformExtensions::Shake(transform(), 0.08f);
}

void Tile3DView::UpdateVisuals(bool isCreate) {
    // Table trays are all made covered; the builder opens the free ones once they have landed.
    const bool lidOn = tileCover && (isBlocked || isCreate);
    if (tileCover) tileCover->SetActive(lidOn);

    assert((!tileData || tileData->size() >= tilesContents.size()) &&
           "Tile3DView::UpdateVisuals: the colour list is shorter than the tray's row of slots");
    const ModelManager* model = ModelManager::Instance();
    for (std::size_t i = 0; i < tilesContents.size(); ++i) {
        TileItem3DView* cell = tilesContents[i].Get();
        if (!cell) continue;
        if (!tileData) {
            cell->SetEnableDisableImage(false);
            continue;
        }
        // A slot past the end of a short list has no colour to show: it stays empty rather than
        // reading beyond the list.
        const int color = i < tileData->size() ? (*tileData)[i] : EMPTY_SLOT;
        const Prefab* cake = (color != EMPTY_SLOT && model) ? model->GetContentItemForIndex(color) : nullptr;
        cell->SetTileTemplate(cake);
        cell->SetTileValue(color);
        // A fresh model shows; one under the lid waits for the lid to open.
        cell->SetEnableDisableImage(color != EMPTY_SLOT && !lidOn);
    }
}

bool Tile3DView::IsTileEmpty() const {
    if (!tileData) return true;
    return std::all_of(tileData->begin(), tileData->end(), [](int c) { return c == EMPTY_SLOT; });
}

void Tile3DView::SetBlockedState(bool blocked, float startDelay) {
    if (isBlocked && !blocked) PlayTileOpenAnimation(startDelay);
    isBlocked = blocked;
}

void Tile3DView::ShowCakes(bool show) {
    for (const Ref<TileItem3DView>& cell : tilesContents)
        if (cell) cell->SetEnableDisableImage(show && !cell->IsEmpty());
}

void Tile3DView::PlayTileOpenAnimation(float startDelay) {
    GameObject* cover = tileCover.Get();
    if (!cover) {
        ShowCakes(true);
        return;
    }
    Transform& lid = cover->transform();
    const float z0 = lid.localPosition.z;

    if (coverMaterial)
        // The tween keeps the material alive, so the fade ends even if the lid dies first.
        Tweens::AlphaOfShared(coverMaterial, &coverMaterial->color, 0.f, 0.5f).SetDelay(startDelay);
    // The sound comes when the lid starts to move, not when the opening is asked for; so do the
    // cakes under it. A lid that opens now shows them now, for whatever looks for them in this
    // frame (the tutorial lights cakes of trays whose lids have just begun to open).
    if (startDelay <= 0.f) ShowCakes(true);
    Ref<Tile3DView> self(this);
    Tweens::LocalRotate(lid, {-30.f, 0.f, 0.f}, 0.5f).SetDelay(startDelay).OnStart([self] {
        if (self) self->ShowCakes(true);
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileOpens();
    });
    Ref<GameObject> coverRef(cover);
    Tweens::LocalMoveZ(lid, z0 - 5.f, 0.5f).SetDelay(startDelay).SetEase(Ease::OutCirc).OnComplete([coverRef] {
        if (coverRef) coverRef->SetActive(false);
    });
}

std::vector<Ref<TileItem3DView>> Tile3DView::GetFullTileItems() const {
    std::vector<Ref<TileItem3DView>> full;
    for (const Ref<TileItem3DView>& cell : tilesContents)
        if (cell && cell->GetTileItemValue() != EMPTY_SLOT) full.push_back(cell);
    return full;
}

void Tile3DView::DoInAnimation(Vec3 startPosition, Quat startRotation, Vec3 finalPosition, float animTime,
                               float animStartDelay) {
    Transform& t = transform();
    // The start is in the parent's space, the landing place in world space: the builder computes both.
    t.localPosition = startPosition;
    t.localRotation = startRotation;
    flyInEnd = finalPosition;
    flyIn = Tweens::Move(t, finalPosition, animTime).SetDelay(animStartDelay).OnComplete([] {
        if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileHitCounter();
        Haptics::LightTap();
    });
    // The turn takes the second half of the flight, so the tray lands level.
    flyInTurn = Tweens::LocalRotate(t, {0.f, 0.f, 0.f}, animTime / 2.f).SetDelay(animStartDelay + animTime / 2.f);
}

void Tile3DView::FinishInAnimation() {
    if (!flyIn.IsActive() && !flyInTurn.IsActive()) return;
    flyIn.Kill();
    flyInTurn.Kill();
    transform().SetPosition(flyInEnd);
    transform().localRotation = Quat(1.f, 0.f, 0.f, 0.f);
}

void Tile3DView::UpdateTileModel(SharedColorList dockEndData) { tileData = std::move(dockEndData); }

void Tile3DView::ShowHidePlate(bool show) {
    if (tileFloorBG) tileFloorBG->SetActive(show);
    if (!show && plateHighlight) plateHighlight->SetActive(false);
}

void Tile3DView::ShowHidePlateHighlight(bool show) {
    if (plateHighlight) plateHighlight->SetActive(show);
}

void Tile3DView::ExitDockAndKill() { Destroy(&gameObject()); }

void Tile3DView::DoTileResolvedAnimation() {
    const std::size_t count = tilesContents.size();
    for (std::size_t k = 0; k < count; ++k) {
        TileItem3DView* cell = tilesContents[k].Get();
        if (!cell) continue;
        // Only slots on a canvas rise; a 3D slot has no anchored position.
        RectTransform* rect = cell->gameObject().rectTransform();
        if (!rect) continue;
        const float stagger = static_cast<float>(k) * (TILE_CONTENTS_CLEARED_ANIM_TIME / static_cast<float>(count));
        const Vec2 raised = rect->anchoredPosition() + Vec2{0.f, 100.f};
        Tweens::AnchorPos(*rect, raised, TILE_CONTENTS_CLEARED_ANIM_TIME).SetDelay(stagger);
    }
}
