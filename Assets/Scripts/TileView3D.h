#pragma once
// Tile3DView: one tray on the screen (on the table, in the deck, or held by a dock). It shows a
// plate, a lid over a blocked tray and a fixed row of cake slots, keeps the tray's colour list
// (the very list its caller passes, not a copy), forwards a tap to the controller and plays the
// tray's own animations: the fly-in and the opening of the lid. The slots belong to the tray
// template; the tray object is owned by whoever holds it (builder, deck, dock).
#include <memory>
#include <vector>

#include "Data.h"
#include "platform/BlockPool.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

class Material;
class TileItem3DView;

class Tile3DView : public Behaviour {
public:
    static constexpr float TILE_CONTENTS_CLEARED_ANIM_TIME = 0.35f;
    static inline const Color TransparentColor{1.f, 1.f, 1.f, 0.f};

    // From the tray template.
    Ref<GameObject> tileFloorBG;
    Ref<GameObject> tileCover;
    Ref<Transform> tilesItemsHolder;
    Ref<GameObject> plateHighlight;

    int tileID = 0;
    int tileLevel = 0;
    // Null means no colour list at all.
    SharedColorList tileData;
    bool isBlocked = false;
    bool resolved = false;
    // The slots in slot order, filled by the tray template. On the block pool, as the objects'
    // own lists are: a tray a stock makes again during play asks no heap for it.
    std::vector<Ref<TileItem3DView>, PoolAllocator<Ref<TileItem3DView>>> tilesContents;
    std::shared_ptr<Material> coverMaterial;

    Ref<Transform> TilesItemsHolder() const { return tilesItemsHolder; }
    bool IsBlocked() const { return isBlocked; }
    void SetIsBlocked(bool blocked) { isBlocked = blocked; }

    void InitTile(int id, int level, SharedColorList _tileData, bool blocked, bool isCreate);
    void TileClicked();
    void UpdateVisuals(bool isCreate);
    bool IsTileEmpty() const;
    void SetBlockedState(bool blocked, float startDelay);
    void PlayTileOpenAnimation(float startDelay);
    // A tray under its lid shows no cake: not a topping over the dome, not a colour through it.
    // The cakes come out when the lid starts to open.
    void ShowCakes(bool show);
    std::vector<Ref<TileItem3DView>> GetFullTileItems() const;
    void DoInAnimation(Vec3 startPosition, Quat startRotation, Vec3 finalPosition, float animTime,
                       float animStartDelay);
    // A tap on a covered tray while the game takes taps: a small shake and a soft knock.
    void ShakeRefused();
    // Ends the fly-in at once: the tray stands in its place, level, without its landing sound.
    void FinishInAnimation();
    void UpdateTileModel(SharedColorList dockEndData);
    void ShowHidePlate(bool show);
    void ShowHidePlateHighlight(bool show);
    void MarkResolved() { resolved = true; }
    void ExitDockAndKill();
    void DoTileResolvedAnimation();

private:
    Sequence shake;
    Tween flyIn;
    Tween flyInTurn;
    Vec3 flyInEnd{0.f};
};
