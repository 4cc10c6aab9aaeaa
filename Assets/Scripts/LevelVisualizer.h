#pragma once
// LevelVisualizer: turns the level copy in play into a scene. One tray object per table tray,
// placed by column, row and layer, covered or open by the block rule, flown in one after another;
// then the deck and the docks with their draw buttons and cleared indications; then the lids of the
// open trays open one by one. At the end it hands the controller the four results.
#include <functional>
#include <memory>
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/OrderedMap.h"
#include "platform/Routine.h"

class Tile3DView;
class Dock3DView;
class Deck3DView;

class LevelVisualizer : public Behaviour {
public:
    using ReturnedData = std::function<void(OrderedMap<int, TileData*>, OrderedMap<int, Ref<Tile3DView>>,
                                            std::vector<Ref<Dock3DView>>, Ref<Deck3DView>)>;

    // Set with the scene.
    Ref<Transform> levelRoot;
    Ref<Transform> uiCavnasRoot;
    Prefab tileTemplate;
    Prefab deckTileTemplate;
    Prefab dockTemplate;
    Prefab drawButtonTemplate;
    Prefab clearIndicationTemplate;
    Ref<Transform> deckHolder;
    Ref<Transform> docksHolder;
    float tileLevelHeight = -0.5f;
    Vec3 flyOffset{-2.f, -5.6f, -0.975f};
    float animTime = 10.75f;
    float animDelayIncrement = 0.05f;

    // The routine shares the level copy with the controller, so the records stay alive across its waits.
    Routine Build(std::shared_ptr<LevelData> levelData, ReturnedData returnedData);
    static bool ComputeBlockState(const TileData& tile, const std::vector<TileData>& allTiles);
    std::vector<Ref<Dock3DView>> BuildDocksArea(const LevelData& levelData);
    Ref<Deck3DView> BuildDeckUI(const std::vector<TileData>& currentDeck);

private:
    // The draw buttons and cleared indications live on the canvas, outside the docks' own objects;
    // they go with the level they were made for, so a rebuilt level never shows a stale button.
    void ClearDockCanvasObjects();
    std::vector<Ref<GameObject>> dockCanvasObjects;
};
