#pragma once
// TileView: the flat twin of Tile3DView, a tray drawn as images on the screen canvas: a plate
// picture, a lid image over a blocked tray and a row of slot images. It keeps the same colour model
// and slot bookkeeping as the 3D tray; it differs in what it draws and animates. Its slots belong to
// the flat tray template; the tray object is owned by whoever holds it (the flat deck or dock).
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

class Image;
class TileItemView;

class TileView : public Behaviour {
public:
    static constexpr float TILE_CONTENTS_CLEARED_ANIM_TIME = 0.35f;
    static inline const Color TransparentColor{1.f, 1.f, 1.f, 0.f};

    // From the flat tray template.
    Ref<Image> tileFloorBG;
    Ref<Image> tileCover;
    Ref<Transform> tilesItemsHolder;
    Ref<RectTransform> tileRect;

    int tileID = 0;
    int tileLevel = 0;
    SharedColorList tileData;
    bool isBlocked = false;
    std::vector<Ref<TileItemView>> tilesContents;

    Ref<Transform> TilesItemsHolder() const { return tilesItemsHolder; }
    bool IsBlocked() const { return isBlocked; }
    void SetIsBlocked(bool blocked) { isBlocked = blocked; }

    void InitTile(int id, int level, SharedColorList _tileData, bool blocked, bool isCreate);
    // Unlike the 3D tray, the flat tray hands every tap to the controller, which decides by its state.
    void TileClicked();
    void UpdateVisuals(bool isCreate);
    void SetBlockedState(bool blocked, float startDelay);
    void PlayTileOpenAnimation(float startDelay);
    void DoTileResolvedAnimation();
    std::vector<Ref<TileItemView>> GetFullTileItems() const;
    void DoInAnimation(Vec3 startPosition, Quat startRotation, Vec3 finalPosition, float animTime,
                       float animStartDelay);
};
