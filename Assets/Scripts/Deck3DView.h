#pragma once
// Deck3DView: the pile of spare trays beside the docks. Its state is the ordered children of its
// object: child 0 is the bottom, the last child the top (the next tray drawn), tray k resting at
// local z -0.5 k. It creates deck trays from the deck tray template and destroys them when it
// clears the pile; a drawn tray belongs to the dock from then on.
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Task.h"
#include "platform/Tween.h"

class Tile3DView;
class Dock3DView;

class Deck3DView : public Behaviour {
public:
    // Starts building the pile (one tray per 150 ms) and returns at once.
    void InitDeckView(const std::vector<TileData>& tiles, Prefab deckTileTemplate);
    void ClearAllDeckTiles();
    // The top tray; null for an empty pile.
    Tile3DView* GetTopDeckTile() const;
    Task<> MoveDeckCardToDock(Ref<Dock3DView> dockView);
    void AddNewTileToDeck(const TileData& tileData, const Prefab& deckTileTemplate);
    // Trays in the pile, not counting those already marked for destruction.
    int PileCount() const;
    // False while the pile of the last InitDeckView is still being made: until then its top is not
    // yet the first record.
    bool PileBuilt() const { return !pileBuilding || pileBuild.IsCompleted(); }
    // Changes at every clear. A pile still being made when the deck is cleared (the level is built
    // again meanwhile) compares it and stops, so none of its trays lands in the next level's pile.
    int PileGeneration() const { return pileGeneration; }

private:
    // The slides of the last award, by tray. A later award settles the pile at once and a draw takes
    // its tray where it is, so their slides stop first: two tweens on one tray would fight over its
    // place. Null `only`: every slide.
    struct PileSlide {
        Ref<Transform> tray;
        Tween slide;
    };
    std::vector<PileSlide> pileSlides;
    int pileGeneration = 0;
    Task<> pileBuild;
    bool pileBuilding = false;
    void StopPileSlides(const Transform* only = nullptr);
    void Slide(Transform& tray, Vec3 place, float duration);
};
