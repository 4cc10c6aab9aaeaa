#pragma once
// DockView: the flat twin of Dock3DView on the screen canvas. It keeps the dock tray and its colour
// list like the 3D dock, but it moves slot objects instead of cake models, has its resolve areas
// itself instead of a pool of resolve effects, and plays no sounds. Its draw button is part of the
// dock itself. The dock owns its tray from the moment it is moved in until the next replaces it.
#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Task.h"

class TileView;
class TileItemView;

class DockView : public Behaviour {
public:
    static constexpr float TILE_CONTENTS_MOVE_TIME = 0.25f;

    int dockIndex = 0;
    // From the flat dock template; the first child of tileHolder holds the dock tray from the start.
    Ref<Transform> tileHolder;
    Ref<Transform> stackedTileTargetArea;
    Ref<Transform> tileResolveAnimationAreaIncomingTile;
    Ref<Transform> tileResolveAnimationAreaDockTile;
    Ref<Transform> tileResolveAnimationMultiDock;
    Ref<TileView> docksTileView;
    Ref<GameObject> drawCardButton;
    Vec3 compoundPosition{0.f};

    void Initialize(int index);
    void ShowHideDrawCardButton(bool isShow);
    void OnDrawCardButtonClicked();
    Task<> SetTileToDock(Ref<Transform> tileView);
    float TileFlyingToDock(TileView& tileView);
    TileView* GetDockTile() const { return docksTileView.Get(); }
    Vec3 GetDockResolveAreaCompoundLocalPosition() const { return compoundPosition; }
    bool IsCurrentDeckTileEmpty() const;
    TileItemView* GetEmptyTileItemView() const;
    int GetFirstEmptyItemContentsIndex() const;
    bool IsComplete() const;
    void SetCurrentDockTileData(SharedColorList dockEndData);
    void MoveToTileResolveAnimationArea(TileItemView& tileItemView, int itemIndex, float animationTime, float startDelay,
                                        bool isDockTileItem, bool isDocksResolve);
    void DoResolveDockAnimArea(float resolveAnimationTime);
    void RemoveIncomingContentsAndReset();
    void MoveRemainingTileItemsToDockTile(TileItemView& tileItemView, int docTileIndex, float animationTime);
    void RestoreDockResoveChildToDock(TileView& tileView);
};
