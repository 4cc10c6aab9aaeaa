#include "LevelVisualizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "MatchingHelper.h"
#include "TileView3D.h"
#include "platform/Button.h"
#include "platform/Routine.h"

namespace {
// Destroys the children of `parent` from the last to the first, at the end of the frame.
void DestroyChildren(Transform& parent) {
    for (int i = parent.childCount() - 1; i >= 0; --i) Destroy(&parent.GetChild(i)->gameObject());
}

// One dock stands at the middle of the counter. Several would hide one another there, their trays
// and draw buttons included, so they stand side by side right of the deck, shrunk when they would
// touch.
constexpr Vec3 kDockPlace{0.f, -8.8f, -1.05f};
constexpr float kDockRowLeft = -0.35f;
constexpr float kDockRowRight = 1.55f;
constexpr float kDockWidth = 1.3f;

Vec3 DockPlace(int index, int count) {
    if (count <= 1) return kDockPlace;
    const float spacing = (kDockRowRight - kDockRowLeft) / static_cast<float>(count - 1);
    return {kDockRowLeft + spacing * static_cast<float>(index), kDockPlace.y, kDockPlace.z};
}

float DockScale(int count) {
    if (count <= 1) return 1.f;
    const float spacing = (kDockRowRight - kDockRowLeft) / static_cast<float>(count - 1);
    return std::min(1.f, spacing / kDockWidth);
}

Vec2 CanvasPointOf(Vec3 world) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->WorldToRect(world) : Vec2(0.f);
}
}  // namespace

Routine LevelVisualizer::Build(std::shared_ptr<LevelData> levelData, ReturnedData returnedData) {
    // 1. The previous level's trays go, and the canvas objects of its docks with them.
    if (levelRoot) DestroyChildren(*levelRoot);
    ClearDockCanvasObjects();
    OrderedMap<int, TileData*> modelDict;
    OrderedMap<int, Ref<Tile3DView>> tileViewsDict;
    modelDict.Reserve(levelData->tiles.size());
    tileViewsDict.Reserve(levelData->tiles.size());

    // 2. One tray object per table tray, by column, flipped row and layer.
    for (TileData& tile : levelData->tiles) {
        GameObject* tray = Instantiate(tileTemplate, levelRoot.Get());
        tray->name = "Tile_" + std::to_string(tile.id);
        const float x = tile.position.x + flyOffset.x;
        const float y = (static_cast<float>(levelData->gridHeight) - 1.f - tile.position.y) + flyOffset.y;
        const float z = static_cast<float>(tile.level) * tileLevelHeight + flyOffset.z;
        tray->transform().SetPosition({x, y, z});
        if (auto* view = tray->GetComponent<Tile3DView>()) {
            const bool blocked = ComputeBlockState(tile, levelData->tiles);
            // Every table tray starts with its lid on; the open ones lift it once they have landed.
            view->InitTile(tile.id, tile.level, tile.unitColors, blocked, true);
            tileViewsDict.Set(tile.id, Ref<Tile3DView>(view));
        }
        modelDict.Set(tile.id, &tile);
    }

    // 3-4. All fly-ins start now; the delays stagger them.
    const auto instructions = MatchingHelper::TileAnimationHelper::ComputeFlyInstructions(modelDict, tileViewsDict, 5.f);
    float delay = 0.f;
    for (const auto& instruction : instructions) {
        if (const Ref<Tile3DView>* view = tileViewsDict.Find(instruction.tileID); view && *view) {
            (*view)->DoInAnimation(instruction.startPosition, instruction.startRotation, instruction.finalPosition,
                                   animTime, delay);
        }
        delay += animDelayIncrement;
    }

    // 5-6. Halfway through, the deck and the docks; by the end of the second wait every tray has landed.
    const float totalDelay = animTime + animDelayIncrement * static_cast<float>(instructions.size());
    co_await WaitSeconds(totalDelay * 0.5f);
    Ref<Deck3DView> deck = BuildDeckUI(levelData->deckTiles);
    std::vector<Ref<Dock3DView>> docks = BuildDocksArea(*levelData);
    co_await WaitSeconds(totalDelay * 0.5f);

    // 7. Lids open from the lowest layer up, one every 0.1 s; covered trays keep theirs.
    std::vector<Ref<Tile3DView>> byLevel;
    for (auto& [id, view] : tileViewsDict) byLevel.push_back(view);
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const Ref<Tile3DView>& a, const Ref<Tile3DView>& b) {
        const int la = a ? a->tileLevel : 0;
        const int lb = b ? b->tileLevel : 0;
        return la < lb;
    });
    for (const Ref<Tile3DView>& view : byLevel) {
        if (!view || view->isBlocked) continue;
        view->PlayTileOpenAnimation(0.f);
        co_await WaitSeconds(0.1f);
    }

    // 8. The hand-over.
    if (returnedData) returnedData(std::move(modelDict), std::move(tileViewsDict), std::move(docks), deck);
}

bool LevelVisualizer::ComputeBlockState(const TileData& tile, const std::vector<TileData>& allTiles) {
    for (const TileData& other : allTiles) {
        if (other.id != tile.id && MatchingHelper::Covers(other, tile)) return true;
    }
    return false;
}

std::vector<Ref<Dock3DView>> LevelVisualizer::BuildDocksArea(const LevelData& levelData) {
    if (docksHolder) DestroyChildren(*docksHolder);
    ClearDockCanvasObjects();
    std::vector<Ref<Dock3DView>> docks;
    for (int i = 0; i < levelData.numDocks; ++i) {
        GameObject* dock = Instantiate(dockTemplate, docksHolder.Get());
        const Vec3 place = DockPlace(i, levelData.numDocks);
        dock->transform().SetPosition(place);
        dock->transform().localScale *= DockScale(levelData.numDocks);

        GameObject* button = Instantiate(drawButtonTemplate, uiCavnasRoot.Get());
        const Vec2 buttonPoint = CanvasPointOf({place.x, -9.5f, -1.05f}) + Vec2(-250.f, -78.f);
        button->transform().localPosition = {buttonPoint.x, buttonPoint.y, 0.f};
        if (auto* click = button->GetComponent<Button>()) {
            click->AddListener([i] {
                if (GameManager* gm = GameManager::Instance()) gm->DrawCardForDock(i);
            });
        }

        GameObject* indication = Instantiate(clearIndicationTemplate, uiCavnasRoot.Get());
        const Vec2 indicationPoint = CanvasPointOf({place.x, -4.75f, -1.05f}) + Vec2(0.f, -710.f);
        indication->transform().localPosition = {indicationPoint.x, indicationPoint.y, 0.f};
        dockCanvasObjects.emplace_back(button);
        dockCanvasObjects.emplace_back(indication);

        auto* view = dock->GetComponent<Dock3DView>();
        if (view) view->Initialize(i, button, indication);
        docks.emplace_back(view);
    }
    return docks;
}

Ref<Deck3DView> LevelVisualizer::BuildDeckUI(const std::vector<TileData>& currentDeck) {
    if (!deckHolder) return nullptr;
    auto* deck = deckHolder->gameObject().GetComponent<Deck3DView>();
    if (deck) deck->InitDeckView(currentDeck, deckTileTemplate);
    deckHolder->SetPosition({-2.12f, -9.62f, -1.05f});
    return deck;
}

void LevelVisualizer::ClearDockCanvasObjects() {
    for (const Ref<GameObject>& object : dockCanvasObjects)
        if (object) Destroy(object.Get());
    dockCanvasObjects.clear();
}
