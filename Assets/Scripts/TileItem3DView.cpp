#include "TileItem3DView.h"

#include <cassert>

#include "TileItemView3D.h"
#include "platform/Tweens.h"

void TileItem3DView::InitTileItemView(int childIndex) {
    tileValue = -1;
    originalChildIndex = childIndex;
    tileItemStartLocalPosition = transform().localPosition;
}

void TileItem3DView::ResetTileItem(Transform* newParent) {
    transform().localPosition = tileItemStartLocalPosition;
    // A model of this slot that a dock has parked in a burst stays there: the burst shows the whole
    // cake to its end and removes it then. One still under the slot goes now.
    if (GameObject* model = itemObject.Get()) {
        if (model->transform().parent() == &transform())
            DestroyImmediate(model);
        else
            itemObject = nullptr;
    }
    if (newParent) transform().SetParent(newParent, true);
    transform().SetSiblingIndex(originalChildIndex);
}

void TileItem3DView::SetTileTemplate(const Prefab* cakeTemplate) {
    if (!cakeTemplate) {
        // Only the slot's own model goes; a cake that a dock moved in stays until it is replaced.
        if (GameObject* model = itemObject.Get()) Destroy(model);
        return;
    }
    if (GameObject* model = itemObject.Get()) DestroyImmediate(model);
    // Whatever else lies under the slot (a cake a dock moved in) makes way for the new model.
    Transform& cell = transform();
    while (cell.childCount() > 0) DestroyImmediate(&cell.GetChild(cell.childCount() - 1)->gameObject());

    GameObject* model = Instantiate(*cakeTemplate, &cell);
    assert(model && "TileItem3DView::SetTileTemplate: the cake template made no object");
    itemObject = model;
    model->transform().localPosition = Vec3(0.f);
    model->transform().localRotation = Quat(1.f, 0.f, 0.f, 0.f);
    if (auto* item = model->GetComponent<TileItemView3D>()) item->InitItem();
}

void TileItem3DView::SetEnableDisableImage(bool isEnabled) {
    if (GameObject* model = itemObject.Get()) model->SetActive(isEnabled);
}

TileItemView3D* TileItem3DView::GetChildTileItem() const {
    return gameObject().GetComponentInChildren<TileItemView3D>();
}

void TileItem3DView::MoveLocal(Vec2 target, float duraion, float startDelay, Callback done) {
    Tweens::LocalMove(transform(), {target.x, target.y, 0.f}, duraion)
        .SetDelay(startDelay)
        .OnComplete([done = std::move(done)] { RunIfPresent(done); });
}

void TileItem3DView::Move(Vec2 target, float duraion, float startDelay) {
    Tweens::Move(transform(), {target.x, target.y, 0.f}, duraion).SetDelay(startDelay);
}
