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
    // Makes the trays of the pile still to come now (a skipped fly-in): the pile stands whole.
    void CompletePile();
    void ClearAllDeckTiles();
    // The top tray; null for an empty pile.
    Tile3DView* GetTopDeckTile() const;
    // The top tray moves into the dock; `atOnce` puts it there without its flight (the opening draw
    // of a skipped fly-in).
    Task<> MoveDeckCardToDock(Ref<Dock3DView> dockView, bool atOnce = false);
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
    // The pile's trays as an award finds them, kept for its room.
    std::vector<Transform*> pileTrays;
    int pileGeneration = 0;
    // What a deck tray needs of its record, for the trays of the pile not made yet, the bottom one
    // last. The pile builds over several frames while draws may remove records from the deck list,
    // so the deck keeps its own copies (the colour list stays shared: the tray shows the record's
    // very list).
    struct PileRecord {
        int id;
        int level;
        SharedColorList unitColors;
    };
    std::vector<PileRecord> pileToMake;
    std::size_t pileMade = 0;
    Prefab pileTemplate;
    Task<> pileBuild;
    bool pileBuilding = false;
    static Task<> BuildPile(Ref<Deck3DView> deck, int generation);
    // Makes the next tray of the pile; false once none is left to make.
    bool MakePileTray();
    void StopPileSlides(const Transform* only = nullptr);
    void Slide(Transform& tray, Vec3 place, float duration);
};
