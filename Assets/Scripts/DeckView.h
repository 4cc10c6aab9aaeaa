#pragma once
// DeckView: the flat twin of Deck3DView. The pile is the children of its object, the last child
// on top; on the canvas it is laid out sideways, a third of a tray's width apart. It creates the
// trays from the template it is given and destroys them when it clears the pile; a drawn tray
// belongs to the dock from then on.
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Task.h"

class DockView;

class DeckView : public Behaviour {
public:
    // Starts building the pile (one tray per 150 ms) and returns at once.
    void InitDeckView(const std::vector<TileData>& tiles, Prefab deckTileTemplate);
    void ClearAllDeckTiles();
    Task<> MoveDeckCardToDock(Ref<DockView> dockView);

private:
    struct PileEntry {
        int id;
        int level;
        SharedColorList colors;
    };
    Task<> BuildPile(std::vector<PileEntry> entries, Prefab deckTileTemplate);
};
