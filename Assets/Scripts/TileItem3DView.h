#pragma once
// TileItem3DView: one cake slot of a tray. It shows the cake of one colour by holding one instance
// of that colour's cake model, which it creates and destroys itself. While a dock resolves, the
// dock moves the model elsewhere; `itemObject` keeps naming the model the slot created.
#include "Callback.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class TileItemView3D;

class TileItem3DView : public Behaviour {
public:
    Vec3 tileItemStartLocalPosition{0.f};
    Ref<GameObject> itemObject;
    int tileValue = -1;
    int originalChildIndex = 0;

    void InitTileItemView(int childIndex);
    void ResetTileItem(Transform* newParent);
    void SetTileValue(int value) { tileValue = value; }
    int GetTileItemValue() const { return tileValue; }
    bool IsEmpty() const { return tileValue == -1; }
    // Null: no cake.
    void SetTileTemplate(const Prefab* cakeTemplate);
    void SetEnableDisableImage(bool isEnabled);
    TileItemView3D* GetChildTileItem() const;
    void MoveLocal(Vec2 target, float duraion, float startDelay, Callback done);
    void Move(Vec2 target, float duraion, float startDelay);
};
