#include "LevelVisualizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "MatchingHelper.h"
#include "SoundsManager.h"
#include "TileView3D.h"
#include "platform/Button.h"
#include "platform/Haptics.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/World.h"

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
constexpr float kDockRadius = LevelVisualizer::kDockRadius;
constexpr float kDrawButtonSize = LevelVisualizer::kDrawButtonSize;
constexpr float kDockButtonDrop = LevelVisualizer::kDockButtonDrop;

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
    // 0. The view fits this level before any of it stands; the deck and docks take their places.
    places = placeBoard ? placeBoard(*levelData) : FixedPlaces(levelData->numDocks);
    // 1. The previous level's trays go (hidden now, destroyed a few a frame), and the canvas
    //    objects of its docks with them. So do the deck pile and the docks of a build stopped
    //    before its hand-over: the controller never got them, so nobody else clears them before
    //    this build makes its own half a build later.
    HideLeavingTrays();
    if (docksHolder) DestroyChildren(*docksHolder);
    if (deckHolder)
        if (auto* deck = deckHolder->gameObject().GetComponent<Deck3DView>()) deck->ClearAllDeckTiles();
    ClearDockCanvasObjects();
    OrderedMap<int, TileData*> modelDict;
    modelDict.Reserve(levelData->tiles.size());
    buildingLevel = levelData;
    buildingViews.Clear();
    buildingViews.Reserve(levelData->tiles.size());
    pendingTrays.clear();
    nextPending = 0;
    madeInFileOrder.assign(levelData->tiles.size(), 0);

    // 2. One tray per table tray, by column, flipped row and layer; the dictionaries keep the file's
    //    order, each tray filling its place when it is made.
    const float rootX = levelRoot ? levelRoot->position().x : 0.f;
    for (std::size_t i = 0; i < levelData->tiles.size(); ++i) {
        TileData& tile = levelData->tiles[i];
        modelDict.Set(tile.id, &tile);
        buildingViews.Set(tile.id, Ref<Tile3DView>());
        PendingTray pending;
        pending.tile = &tile;
        pending.fileIndex = static_cast<int>(i);
        pending.finalPosition = TrayPosition(tile, levelData->gridHeight);
        pendingTrays.push_back(pending);
    }

    // 3-4. The fly-ins, by layer and then from left to right (the table stands at the origin,
    //    unturned and unscaled, so a tray's place under it is its place in the world); the delays
    //    stagger them, closer together on a level of many trays.
    std::stable_sort(pendingTrays.begin(), pendingTrays.end(), [](const PendingTray& a, const PendingTray& b) {
        return MatchingHelper::TileAnimationHelper::FliesBefore(a.tile->level, a.finalPosition.x, b.tile->level,
                                                                 b.finalPosition.x);
    });
    const std::size_t count = pendingTrays.size();
    const float increment =
        count > 1 ? std::min(animDelayIncrement, kMaxFlyInStagger / static_cast<float>(count - 1)) : 0.f;
    float delay = 0.f;
    for (PendingTray& pending : pendingTrays) {
        const MatchingHelper::TileFlyInstruction instruction =
            MatchingHelper::TileAnimationHelper::FlyInstructionFor(pending.tile->id, pending.finalPosition, rootX, 5.f);
        pending.startPosition = instruction.startPosition;
        pending.startRotation = instruction.startRotation;
        pending.delay = delay;
        delay += increment;
    }
    flying.clear();
    skipRequested = false;
    flyingIn = true;
    // Tweens made in this frame are stepped from this frame on.
    buildClockStart = Time::time() - static_cast<double>(Time::deltaTime());
    MakeDueTrays(kMakeAhead);

    // 5-6. Halfway through, the deck and the docks; by the end of the second wait every tray has
    // landed. A tap ends both waits (SkipFlyIn).
    const float totalDelay = animTime + increment * static_cast<float>(count);
    Ref<Deck3DView> deck;
    std::vector<Ref<Dock3DView>> docks;
    for (int half = 0; half < 2; ++half) {
        const double until = Time::time() + static_cast<double>(totalDelay * 0.5f);
        while (!skipRequested && Time::time() < until - kTimeEpsilon) {
            co_await NextFrame();
            MakeDueTrays(kMakeAhead);
        }
        if (half == 0) {
            deck = BuildDeckUI(levelData->deckTiles);
            docks = BuildDocksArea(*levelData);
        }
    }
    // Every tray has been made by now (a skip makes the rest at once); this only covers a fly-in
    // shorter than its stagger.
    MakeDueTrays(-1.f);
    OrderedMap<int, Ref<Tile3DView>> tileViewsDict = std::move(buildingViews);
    buildingViews.Clear();
    pendingTrays.clear();
    buildingLevel.reset();
    flyingIn = false;
    flying.clear();
    // A skipped fly-in skips the pile's own build too: the level is ready at once.
    if (skipRequested && deck) deck->CompletePile();

    // 7. Lids open from the lowest layer up, one after another; covered trays keep theirs.
    std::vector<Ref<Tile3DView>> byLevel;
    for (auto& [id, view] : tileViewsDict) byLevel.push_back(view);
    std::stable_sort(byLevel.begin(), byLevel.end(), [](const Ref<Tile3DView>& a, const Ref<Tile3DView>& b) {
        const int la = a ? a->tileLevel : 0;
        const int lb = b ? b->tileLevel : 0;
        return la < lb;
    });
    const auto open = std::count_if(byLevel.begin(), byLevel.end(),
                                    [](const Ref<Tile3DView>& view) { return view && !view->isBlocked; });
    const float lidStep = skipRequested || open < 2 ? 0.f : std::min(0.1f, kMaxLidStagger / static_cast<float>(open - 1));
    float lidDelay = 0.f;
    for (const Ref<Tile3DView>& view : byLevel) {
        if (!view || view->isBlocked) continue;
        view->PlayTileOpenAnimation(lidDelay);
        lidDelay += lidStep;
    }
    if (lidStep > 0.f) co_await WaitSeconds(lidDelay);

    // The opening draw must take the deck's first tray: the pile stands whole before the hand-over.
    const int deckSize = static_cast<int>(levelData->deckTiles.size());
    while (deck && deck->PileCount() < deckSize) co_await NextFrame();

    // 8. The hand-over.
    if (returnedData) returnedData(std::move(modelDict), std::move(tileViewsDict), std::move(docks), deck);
}

void LevelVisualizer::HideLeavingTrays() {
    if (!levelRoot) return;
    // Those of a build stopped before are listed already; every tray under the root is the last
    // level's now, and the new ones come after them.
    leaving.clear();
    leaving.reserve(static_cast<std::size_t>(levelRoot->childCount()));
    for (int i = levelRoot->childCount() - 1; i >= 0; --i) {
        GameObject& tray = levelRoot->GetChild(i)->gameObject();
        if (tray.IsMarkedForDestroy()) continue;
        tray.SetActive(false);
        leaving.emplace_back(&tray);
    }
    hiddenInFrame = Time::frameCount();
}

void LevelVisualizer::DestroySomeLeaving() {
    for (int n = 0; n < kTraysLeavingPerFrame && !leaving.empty(); ++n) {
        if (GameObject* tray = leaving.back().Get()) Destroy(tray);
        leaving.pop_back();
    }
}

void LevelVisualizer::Update() {
    // Not in the frame that hid them: it is the press's, which starts the build.
    if (!leaving.empty() && Time::frameCount() != hiddenInFrame) DestroySomeLeaving();
}

double LevelVisualizer::SteppedSinceBuild() const {
    return Time::time() - static_cast<double>(Time::deltaTime()) - buildClockStart;
}

void LevelVisualizer::MakeDueTrays(float ahead) {
    const double stepped = SteppedSinceBuild();
    while (nextPending < pendingTrays.size()) {
        const PendingTray& pending = pendingTrays[nextPending];
        if (ahead >= 0.f && static_cast<double>(pending.delay) - stepped > static_cast<double>(ahead)) break;
        ++nextPending;
        MakeTray(pending);
    }
}

void LevelVisualizer::MakeTray(const PendingTray& pending) {
    if (!buildingLevel || !levelRoot) return;
    TileData& tile = *pending.tile;
    GameObject* tray = Instantiate(tileTemplate, levelRoot.Get());
    tray->name = "Tile_" + std::to_string(tile.id);
    // Under the level root in file order, after whatever of the last level is still there: the
    // trays made so far are its last children.
    const auto index = static_cast<std::size_t>(pending.fileIndex);
    int madeAfter = 0;
    for (std::size_t i = index + 1; i < madeInFileOrder.size(); ++i) madeAfter += madeInFileOrder[i];
    madeInFileOrder[index] = 1;
    if (madeAfter > 0) tray->transform().SetSiblingIndex(levelRoot->childCount() - 1 - madeAfter);
    tray->transform().SetPosition(pending.finalPosition);
    auto* view = tray->GetComponent<Tile3DView>();
    if (!view) return;
    const bool blocked = ComputeBlockState(tile, buildingLevel->tiles);
    // Every table tray starts with its lid on; the open ones lift it once they have landed.
    view->InitTile(tile.id, tile.level, tile.unitColors, blocked, true);
    buildingViews.Set(tile.id, Ref<Tile3DView>(view));
    // Its flight starts when it would have, had it been made in the build's first frame; a frame
    // longer than kMakeAhead can only start it late.
    const double stepped = SteppedSinceBuild();
    const float wait = static_cast<float>(std::max(0.0, static_cast<double>(pending.delay) - stepped));
    view->DoInAnimation(pending.startPosition, pending.startRotation, pending.finalPosition, animTime, wait);
    flying.push_back(Ref<Tile3DView>(view));
}

void LevelVisualizer::SkipFlyIn() {
    if (!flyingIn || skipRequested) return;
    skipRequested = true;
    MakeDueTrays(-1.f);
    for (const Ref<Tile3DView>& view : flying)
        if (view) view->FinishInAnimation();
    // One landing for all of them.
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTileHitCounter();
    Haptics::LightTap();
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
        // A level built without places (BuildDocksArea called alone) takes the fixed ones.
        if (places.dockPlaces.size() != static_cast<std::size_t>(levelData.numDocks))
            places = FixedPlaces(levelData.numDocks);
        dock->transform().SetPosition(places.dockPlaces[static_cast<std::size_t>(i)]);
        dock->transform().localScale *= places.scale;

        GameObject* button = Instantiate(drawButtonTemplate, uiCavnasRoot.Get());
        if (auto* click = button->GetComponent<Button>()) {
            click->AddListener([i] {
                if (GameManager* gm = GameManager::Instance()) gm->DrawCardForDock(i);
            });
        }

        GameObject* indication = Instantiate(clearIndicationTemplate, uiCavnasRoot.Get());
        dockCanvasObjects.emplace_back(button);
        dockCanvasObjects.emplace_back(indication);

        auto* view = dock->GetComponent<Dock3DView>();
        if (view) {
            view->Initialize(i, button, indication);
            // The combo point scales with the dock.
            view->Relocate(places.dockPlaces[static_cast<std::size_t>(i)], places.scale);
            PlaceDockCanvasObjects(*view);
        }
        docks.emplace_back(view);
    }
    builtDocks = docks;
    return docks;
}

Ref<Deck3DView> LevelVisualizer::BuildDeckUI(const std::vector<TileData>& currentDeck) {
    if (!deckHolder) return nullptr;
    auto* deck = deckHolder->gameObject().GetComponent<Deck3DView>();
    if (deck) deck->InitDeckView(currentDeck, deckTileTemplate);
    deckHolder->SetPosition(places.deckPlace);
    deckHolder->localScale = Vec3(places.scale);
    return deck;
}

Vec3 LevelVisualizer::TrayPosition(const TileData& tile, int gridHeight) const {
    const float x = tile.position.x + flyOffset.x;
    const float y = (static_cast<float>(gridHeight) - 1.f - tile.position.y) + flyOffset.y;
    const float z = static_cast<float>(tile.level) * tileLevelHeight + flyOffset.z;
    return {x, y, z};
}

BoardPlaces LevelVisualizer::FixedPlaces(int numDocks) {
    BoardPlaces fixed;
    const int count = std::max(numDocks, 0);
    for (int i = 0; i < count; ++i) fixed.dockPlaces.push_back(DockPlace(i, count));
    fixed.scale = DockScale(count);
    return fixed;
}

void LevelVisualizer::PlaceBoard(const BoardPlaces& next) {
    places = next;
    const std::vector<Ref<Dock3DView>>& docks = builtDocks;
    if (deckHolder) {
        deckHolder->SetPosition(places.deckPlace);
        deckHolder->localScale = Vec3(places.scale);
    }
    for (std::size_t i = 0; i < docks.size() && i < places.dockPlaces.size(); ++i) {
        Dock3DView* dock = docks[i].Get();
        if (!dock) continue;
        dock->Relocate(places.dockPlaces[i], places.scale);
        PlaceDockCanvasObjects(*dock);
    }
}

void LevelVisualizer::PlaceDockCanvasObjects(Dock3DView& dock) const {
    // The dock's size on the canvas: the canvas point of its stand's right edge.
    const Vec3 centre = dock.transform().position();
    const float radius = kDockRadius * dock.transform().localScale.x;
    const Vec2 middle = CanvasPointOf(centre);
    const float canvasRadius = std::abs(CanvasPointOf(centre + Vec3(radius, 0.f, 0.f)).x - middle.x);
    // Buttons shrink with a dock made small, down to a size a thumb still finds.
    const float shrink =
        std::max(std::clamp(canvasRadius / LevelVisualizer::kDockCanvasRadius, 0.7f, 1.f), leastDrawButtonScale);
    // The button right under the dock, where the dock's counter room keeps a place for it; the
    // cleared indication over the dock's upper half.
    if (GameObject* button = dock.drawCardButton.Get()) {
        const Vec2 at = middle + Vec2(0.f, -canvasRadius * kDockButtonDrop - 0.5f * kDrawButtonSize * shrink);
        button->transform().localPosition = {at.x, at.y, 0.f};
        button->transform().localScale = Vec3(shrink, shrink, 1.f);
    }
    if (GameObject* indication = dock.dockClearedIndication.Get()) {
        const Vec2 at = middle + Vec2(0.f, canvasRadius * 0.5f);
        indication->transform().localPosition = {at.x, at.y, 0.f};
        // No wider than the dock's own room in the row (its stand, or its button where that is
        // wider), so neighbouring badges never touch.
        const float room = std::max(kBadgeRoom * canvasRadius, kDrawButtonSize * shrink);
        const float badge = std::min(std::max(leastBadgeScale, 1.f), std::max(room / kBadgeWidth, 1.f));
        indication->transform().localScale = {badge, badge, 1.f};
    }
}

void LevelVisualizer::ClearDockCanvasObjects() {
    for (const Ref<GameObject>& object : dockCanvasObjects)
        if (object) Destroy(object.Get());
    dockCanvasObjects.clear();
}
