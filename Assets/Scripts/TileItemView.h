#pragma once
// TileItemView: one cake slot of a flat tray on the screen canvas. It holds no model: it shows its
// cake by enabling and colouring its image. While a flat dock resolves, the dock moves the slot
// objects themselves and destroys the moved ones. The slot object belongs to the flat tray template.
#include <memory>
#include <vector>

#include "Callback.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class Image;
class Sprite;

class TileItemView : public Behaviour {
public:
    // From the flat tray template.
    Ref<Image> tileItemImage;
    Ref<RectTransform> tileItemRect;
    Vec3 tileItemStartLocalPosition{0.f};
    int tileValue = -1;
    int originalChildIndex = 0;

    Ref<Image> TileItemImage() const { return tileItemImage; }
    void SetTileItemImage(Ref<Image> image) { tileItemImage = image; }

    void InitTileItemView(int childIndex);
    // Stops the slot's own moves and colour changes first, so that none of them writes over the
    // reset afterwards.
    void ResetTileItem(Transform* newParent);
    void SetTileValue(int value) { tileValue = value; }
    int GetTileItemValue() const { return tileValue; }
    bool IsEmpty() const { return tileValue == -1; }
    // The picture (none allowed) in opaque white.
    void SetTileImage(std::shared_ptr<const Sprite> sprite);
    void SetTileImage(Color color);
    // The model has no flat pictures, so a flat cake is told apart by its colour index's cake colour.
    void ShowCakeColor(int colorIndex);
    void SetEnableDisableImage(bool isEnabled);
    void MoveLocal(Vec2 target, float duraion, float startDelay, Callback done);
    void Move(Vec2 target, float duraion, float startDelay);
    void ChangeColor(Color targetColor, float duration, float startDelay);
    Vec2 GetLocalPosition() const;

private:
    // Keeps a tween of the slot's own, for a reset to stop.
    void Track(Tween tween);
    std::vector<Tween> tweens;
};
