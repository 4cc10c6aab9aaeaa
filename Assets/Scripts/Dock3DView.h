#pragma once
// Dock3DView: a place below the table holding the game tray of the moment. It receives trays from
// the deck and from the table, parks matched cakes in its pool of five resolve effects, moves the
// remaining cakes into its tray and refreshes its tray from a colour list. It decides nothing about
// the rules: the controller says which cakes go where. The dock owns its tray from the moment it is
// moved in until the next one replaces it; the resolve effects live as long as the dock.
#include <vector>

#include "Callback.h"
#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"
#include "platform/Task.h"
#include "platform/TweenCallback.h"

class Tile3DView;
class TileItem3DView;
class ResolveEffectView;

class Dock3DView : public Behaviour {
public:
    static constexpr float TILE_CONTENTS_MOVE_TIME = 0.25f;

    int dockIndex = 0;
    // From the dock template.
    Ref<Transform> tileHolder;
    Ref<Transform> stackedTileTargetArea;
    Ref<Transform> tileResolveAnimationMultiDock;
    Prefab resolveEffectTemplate;

    Ref<Tile3DView> docksTileView;
    Ref<GameObject> drawCardButton;
    Ref<GameObject> dockClearedIndication;
    Vec3 compoundPosition{0.f};
    Vec3 tile1ParentOffset{0.013f, 0.016f, -0.285f};
    Vec3 tile2ParentOffset{-0.017f, 0.007f, -0.313f};
    Vec3 tile3ParentOffset{-0.008f, 0.044f, -0.307f};
    std::vector<Ref<ResolveEffectView>> resolveEffects;

    void Initialize(int index, GameObject* dockDrawCardButton, GameObject* dockClearIndication);
    void ShowHideDrawCardButton(bool isShow);
    // Moves the dock (a screen that changed shape) and scales it; its combo point moves with it.
    void Relocate(Vec3 position, float scale);
    void OnDrawCardButtonClicked();
    // `atOnce`: the tray stands in the dock now, without its arc, and the task is already done.
    Task<> SetTileToDock(Ref<Transform> tileView, bool atOnce = false);
    float TileFlyingToDock(Tile3DView& tileView, TweenCallback done);
    // For a dock that holds no tray yet: the played tray becomes the dock tray at once (its colour
    // list is the dock's from now on), flies in as TileFlyingToDock flies it and, on landing, rests
    // under tileHolder at the origin, where the next deck draw replaces it like any dock tray; then
    // `done` runs. A deck draw that replaced it meanwhile keeps the drawn tray. Returns the flight time.
    float AdoptTile(Tile3DView& tileView, TweenCallback done);
    Tile3DView* GetDockTile() const { return docksTileView.Get(); }
    Vec3 GetDockResolveAreaCompoundLocalPosition() const { return compoundPosition; }
    void UpdateDockTileModelOnly(SharedColorList dockEndData);
    void SetCurrentDockTileData(SharedColorList dockEndData);
    void MoveToTileResolveAnimationArea(int tileID, TileItem3DView& tileItemView, int itemIndex, float animationTime,
                                        float startDelay, bool isDockTileItem, bool isDocksResolve);
    void DoResolveDockAnimArea(int tileID, float resolveAnimationTime, int index, int tileMatchedIndex);
    // True when the dock tray's colour list holds only -1 (or nothing), and for a dock without a tray.
    bool IsCurrentDeckTileEmpty() const;
    void MoveRemainingTileItemsToDockTile(TileItem3DView& tileItemView, int docTileIndex, float animationTime,
                                          Callback done);
    void MoveCompleteTileToDockTile(TileItem3DView& tileItemView, int docTileIndex, float animationTime);
    TileItem3DView* GetEmptyTileItemView() const;
    int GetFirstEmptyItemContentsIndex() const;
    bool IsComplete() const;
    void RestoreDockResoveChildToDock(Tile3DView& tileView);
    void HideDockPlate();
    void ShowDockPlate();
    void ShowClearDockIndication();
    ResolveEffectView* GetResolveEffect(int tileID);
    // A tray that no dock takes was tapped: the dock shakes (the caller plays the sound).
    void ShakeRefused();

private:
    Sequence shake;
};
