#include "GameManager.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "FloatText.h"
#include "GameOverView.h"
#include "LevelRNG.h"
#include "LevelVisualizer.h"
#include "MatchingHelper.h"
#include "ModelManager.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileView.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "UIManager.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CanvasScaler.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/BlockPool.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/RectTransformUtility.h"
#include "platform/Screen.h"
#include "platform/Settings.h"

namespace {

constexpr int TARGET_FRAME_RATE = 60;
// The layout is made for a 9:16 screen; narrower screens zoom the camera out to keep the table in.
constexpr float DESIGN_ASPECT = 0.5625f;
constexpr float WIDE_SCREEN_ASPECT = 0.65f;
constexpr float BASE_ORTHOGRAPHIC_SIZE = 5.1f;
constexpr float PICK_DISTANCE = 100.f;
// Play keys of a second exchange in one play; the ids of a level stay below it.
constexpr int SECOND_MATCH_KEY_OFFSET = 1000;
// Trays added to the deck during play take ids from here, so they never collide with a level's.
constexpr int ADDED_TILE_ID_BASE = 1000;
constexpr int TUTORIAL_LEVEL = 0;
constexpr int TUTORIAL_TRAY_IDS[] = {29, 30};
constexpr int EMPTY_SLOT = -1;
// Awarded trays the deck list has room for beyond the level's own, made when the level is built.
constexpr std::size_t kAwardRoom = 16;
// Colours an award draws from, room made with the level (a level with more grows the list once).
constexpr std::size_t kAwardColorRoom = 32;
// How often a draw looks again whether the pile is complete and the awards have landed.
constexpr int WAIT_STEP_MS = 10;

void PlaySound(std::shared_ptr<AudioClip> SoundsManager::*clip) {
    SoundsManager* sounds = SoundsManager::Instance();
    if (sounds) sounds->PlayClip(sounds->*clip, 1.f, 1.f);
}

bool AllEmpty(const ColorList& colors) {
    return std::all_of(colors.begin(), colors.end(), [](int c) { return c == EMPTY_SLOT; });
}

const ColorList& ColorsOf(const Tile3DView& tray) {
    static const ColorList none;
    return tray.tileData ? *tray.tileData : none;
}

}  // namespace

const char* ToString(GameState state) {
    switch (state) {
        case GameState::Initing: return "Initing";
        case GameState::Building: return "Building";
        case GameState::Playing: return "Playing";
        case GameState::CardMovingFromDeckToDock: return "CardMovingFromDeckToDock";
        case GameState::ResolvingDock: return "ResolvingDock";
        case GameState::GameOver: return "GameOver";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Start-up and frame

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    // Draws and resolves run on this controller: none may resume once it is gone.
    levelScope.Cancel();
    if (resizeListener != -1) Screen::RemoveResizeListener(resizeListener);
    resizeListener = -1;
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    assert(modelManager && "GameManager: the scene must set modelManager");
    assert(visualizer && "GameManager: the scene must set visualizer");
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    if (canvasScaler) sceneCanvasWeight = canvasScaler->matchWidthOrHeight;
    FitCameraAndCanvas();
    Ref<GameManager> self(this);
    resizeListener = Screen::AddResizeListener([self](int, int) {
        if (self) self->OnScreenResized();
    });

    SetState(GameState::Initing);
    startupErrors = modelManager->BuildLevelsData();
    const int levelCount = modelManager->LevelCount();
    if (startupErrors.empty() && levelCount == 0) startupErrors.push_back("No levels: the catalogue holds no level file");
    if (startupErrors.empty() && levelIndex != -1 && (levelIndex < 0 || levelIndex >= levelCount))
        startupErrors.push_back("Level " + std::to_string(levelIndex) + " does not exist: the catalogue holds " +
                                std::to_string(levelCount) + " levels, 0 to " + std::to_string(levelCount - 1));
    if (!startupErrors.empty()) {
        for (const std::string& error : startupErrors) Log::Warning(error);
        return;
    }

    if (levelIndex == -1) ChooseStartLevel();
    // A catalogue read on demand reads the start level now. A file that cannot be played is passed
    // over (its message in the log) for the next that can; start-up stops only when none can.
    const int playable = PlayableLevelFrom(levelIndex);
    if (playable < 0) {
        startupErrors.push_back("No level can be played: " + modelManager->LevelError(levelIndex));
        Log::Warning(startupErrors.back());
        return;
    }
    levelIndex = playable;
    catalogueReady = true;

    // No level is built before the analytics service has finished its initialisation.
    Analytics::Instance().SubscribeInitFinished([self](bool, bool) {
        if (self) self->BuildLevel();
    });
}

void GameManager::OnScreenResized() { FitCameraAndCanvas(); }

void GameManager::FitCameraAndCanvas() {
    Camera* camera = Camera::Main();
    assert(camera && "GameManager: the scene needs a camera tagged MainCamera");
    if (!camera) return;
    const float aspect = camera->aspect();
    Log::Debug("Aspect: " + FloatToText(aspect));
    // Wide screens match the canvas to the height; a screen that turns narrow again goes back to
    // the scene's own weight.
    if (canvasScaler) canvasScaler->matchWidthOrHeight = aspect > WIDE_SCREEN_ASPECT ? 1.f : sceneCanvasWeight;

    float scaleFactor = 1.f;
    if (camera->aspect() < WIDE_SCREEN_ASPECT)
        scaleFactor = (static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height())) / DESIGN_ASPECT;
    Log::Debug("m_mainSceneScaleFactor: " + FloatToText(scaleFactor) + "1/x: " + FloatToText(1.f / scaleFactor));
    camera->orthographicSize = (1.f / scaleFactor) * BASE_ORTHOGRAPHIC_SIZE;
}

int GameManager::ResumeLevelIndex(int lastPlayedLevel, int levelCount) {
    assert(levelCount > 0 && "GameManager::ResumeLevelIndex: the catalogue must hold a level");
    // A stored value below -1 cannot come from a won level, and INT_MAX has no next level: both are
    // damaged settings, and the player starts from the beginning rather than somewhere arbitrary.
    if (lastPlayedLevel < -1 || lastPlayedLevel == INT_MAX) return 0;
    int index = lastPlayedLevel + 1;
    // Past the end the game loops over the first LOOPSIZE levels. A catalogue shorter than the loop
    // cannot hold every remainder, so the loop then wraps at the catalogue's own length.
    if (index >= levelCount) index %= LOOPSIZE;
    if (index >= levelCount) index %= levelCount;
    return index;
}

void GameManager::ChooseStartLevel() {
    levelIndex = ResumeLevelIndex(Settings::GetInt(LAST_PLAYED_LEVEL, -1), modelManager->LevelCount());
}

int GameManager::PlayableLevelFrom(int from) const {
    const int levelCount = modelManager->LevelCount();
    if (from < 0 || from >= levelCount) return -1;
    for (int step = 0; step < levelCount; ++step) {
        const int index = (from + step) % levelCount;
        if (modelManager->FindLevel(index)) return index;
    }
    return -1;
}

void GameManager::SetState(GameState next) { state = next; }

void GameManager::Update() {
    // Without a catalogue there is nothing to build, restart or win.
    if (!catalogueReady) return;

    if (Input::GetKeyUp(Key::R)) BuildLevel();
    if (Input::GetKeyUp(Key::UpArrow)) LevelUpDownRestart(true, false);
    if (Input::GetKeyUp(Key::DownArrow)) LevelUpDownRestart(false, false);
    if (Input::GetKeyUp(Key::G)) CheckGameOver(true);
    if (Input::GetKeyUp(Key::A)) AddTileToDeck();

    if (!Input::GetMouseButtonDown(0)) return;
    // A tap during the fly-in brings the trays to their places at once, and does nothing else. A
    // press on a button (the end screen's, the pause panel's restart) is the button's, even when it
    // just started a build.
    if (state == GameState::Building && visualizer && visualizer->FlyingIn() && !EventSystem::ButtonTookPressThisFrame()) {
        visualizer->SkipFlyIn();
        return;
    }
    Camera* camera = Camera::Main();
    if (!camera) return;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), hit, PICK_DISTANCE)) return;
    if (hit.gameObject == nullptr || hit.transform == nullptr) return;
    // The tap may start a play that moves the tray; the name is taken first (when it is logged).
    const bool logged = Log::DebugHeard();
    const std::string hitName = logged ? hit.gameObject->name : std::string();
    if (hit.gameObject->CompareTag("Tray")) {
        Transform* parent = hit.transform->parent();
        Tile3DView* tray = parent ? parent->gameObject().GetComponent<Tile3DView>() : nullptr;
        assert(tray && "GameManager: an object tagged Tray must sit under an object carrying a Tile3DView");
        if (tray) tray->TileClicked();
    }
    if (logged) Log::Debug(hitName);
}

void GameManager::LevelUpDownRestart(bool isUp, bool restart) {
    if (!catalogueReady) return;
    const int levelCount = modelManager->LevelCount();
    if (!restart && isUp) {
        ++levelIndex;
        if (levelIndex >= levelCount) levelIndex = 0;
    }
    if (!restart && !isUp) {
        --levelIndex;
        if (levelIndex < 0) levelIndex = levelCount - 1;
    }
    BuildLevel();
}

void GameManager::BuildLevel() {
    if (!catalogueReady) {
        Log::Warning("GameManager: no level can be built, the catalogue did not load");
        return;
    }
    // A level whose file cannot be played (read when it is first built, where the catalogue reads
    // on demand) is passed over for the next one that can, its message in the log.
    const int playable = PlayableLevelFrom(levelIndex);
    if (playable < 0) {
        Log::Warning("GameManager: no level can be built, no level file can be played");
        return;
    }
    levelIndex = playable;
    // Nothing of the level being left may act on the next one: its draws, its build, its resolve,
    // and (through the build count) its pending callbacks.
    levelScope.Cancel();
    levelScope = TaskScope();
    buildVisualsRountine.Stop();
    resolveRoutine.Stop();
    trayFlyingToDock = nullptr;
    awardsOnTheWay = 0;
    ++buildCount;
    // A rebuild from the end screen (R, the arrows) leaves the ended level behind, and its screen
    // with it: its button would only close itself over the new level.
    if (gameOverView) gameOverView->gameObject().SetActive(false);

    if (tutorialView) {
        if (levelIndex == TUTORIAL_LEVEL)
            tutorialView->InitTutorial();
        else
            tutorialView->HideTutorial();
    }
    showingTutorial = levelIndex == TUTORIAL_LEVEL;
    Analytics::Instance().GameStarted(levelIndex);
    addedTilesInLevel = 0;
    // The model's tile dictionary points into the copy of the level last handed over until the next
    // hand-over replaces it, however many builds start in between.
    if (!previousLevelData) previousLevelData = currLevelData;
    currLevelData = std::make_shared<LevelData>(modelManager->GetLevelData(levelIndex));
    LevelRNG::InitLevelRNG(currLevelData->seed);
    SetState(GameState::Building);
    if (currDeckView) currDeckView->ClearAllDeckTiles();
    for (const Ref<Dock3DView>& dock : currDockViews)
        if (dock) Destroy(&dock->gameObject());
    currDockViews.clear();
    // The table's trays leave with it (the builder hides them now and destroys them over the next
    // frames): none of them is the controller's any more.
    tileViewsDict.Clear();
    if (uiManager) uiManager->InitUIManager(levelIndex, *currLevelData);

    Ref<GameManager> self(this);
    const int build = buildCount;
    LevelVisualizer::ReturnedData handOver = [self, build](OrderedMap<int, TileData*> modelDict,
                                                           OrderedMap<int, Ref<Tile3DView>> viewsDict,
                                                           std::vector<Ref<Dock3DView>> docks, Ref<Deck3DView> deck) {
        if (!self || !self->IsCurrentBuild(build)) return;
        self->OnLevelBuilt(std::move(modelDict), std::move(viewsDict), std::move(docks), deck);
    };
    buildVisualsRountine = StartRoutine(*visualizer, visualizer->Build(currLevelData, std::move(handOver)));
}

void GameManager::OnLevelBuilt(OrderedMap<int, TileData*> modelDict, OrderedMap<int, Ref<Tile3DView>> viewsDict,
                               std::vector<Ref<Dock3DView>> docks, Ref<Deck3DView> deck) {
    modelManager->SetTileDict(std::move(modelDict));
    previousLevelData.reset();
    tileViewsDict = std::move(viewsDict);
    currDockViews = std::move(docks);
    currDeckView = deck;
    // Room for what the plays hand their docks (a list for each dock's tray and the two steps of
    // a play in progress) and for a few awards in the deck, so that the plays do not ask the heap.
    const auto units = static_cast<std::size_t>(std::max(0, currLevelData->tileUnits));
    const std::size_t lists = currDockViews.size() + 8;
    currLevelData->deckTiles.reserve(currLevelData->deckTiles.size() + kAwardRoom);
    awardColors.reserve(kAwardColorRoom);
    for (const SharedColorList& list : colorListPool) list->reserve(units);
    while (colorListPool.size() < lists) {
        colorListPool.push_back(std::make_shared<ColorList>());
        colorListPool.back()->reserve(units);
    }
    // A level ended by force while it was being built stays ended until the player continues.
    if (state == GameState::GameOver) return;
    SetState(GameState::Playing);
    Log::Debug("Game is now in Playing state.");
    // Every level begins by drawing the deck's top tray into dock 0; after a skipped fly-in it is
    // there at once, and the level takes taps from the next frame.
    if (visualizer && visualizer->FlyInSkipped()) {
        TaskScope::Use use(levelScope);
        DrawCardIntoDock(0, true);
    } else {
        DrawCardForDock(0);
    }
}

void GameManager::OnTileClicked(Tile3DView& tileView) {
    if (state != GameState::Playing) return;
    // Only the table's own view of a tray plays it: a dock's or the deck's tray may carry the id of
    // a table tray (a refreshed dock tray is -1, awarded trays count from 1000).
    const Ref<Tile3DView>* onTable = tileViewsDict.Find(tileView.tileID);
    if (onTable == nullptr || onTable->Get() != &tileView) {
        Log::Debug([&tileView] { return "Tray " + std::to_string(tileView.tileID) + " is not on the table."; });
        return;
    }
    TryPlayTile(tileView.tileID);
}

void GameManager::OnTileClicked(TileView& tileView) {
    if (state == GameState::Playing) TryPlayTile(tileView.tileID);
}

// ---------------------------------------------------------------------------------------------
// Tile play and dock resolution

Dock3DView* GameManager::DockAt(int dockIndex) const {
    if (dockIndex < 0 || static_cast<std::size_t>(dockIndex) >= currDockViews.size()) return nullptr;
    return currDockViews[static_cast<std::size_t>(dockIndex)].Get();
}

void GameManager::TryPlayTile(int tileID) {
    if (state != GameState::Playing) {
        Log::Debug("Game not in Playing state.");
        return;
    }
    if (trayFlyingToDock) {
        Log::Debug("A tray is still flying into a dock.");
        return;
    }
    if (!modelManager->CanPlayTile(tileID)) {
        Log::Debug([tileID] { return "Tile " + std::to_string(tileID) + " is blocked and cannot be played."; });
        return;
    }
    // The dock of lowest index that can take the tray wins, whether it is empty or offers a match.
    for (std::size_t i = 0; i < currDockViews.size(); ++i) {
        const int dockIndex = static_cast<int>(i);
        if (!TileFitsDock(tileID, dockIndex)) continue;
        SetState(GameState::ResolvingDock);
        resolveRoutine = StartRoutine(*this, ResolveDockForTile(tileID, {}, dockIndex, false, nullptr));
        return;
    }
    // No dock takes the tray: the docks shake, so the player sees where the tray would have to go.
    for (const Ref<Dock3DView>& dock : currDockViews)
        if (dock) dock->ShakeRefused();
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayTapRefused();
}

bool GameManager::TileFitsDock(int stackTileID, int dockIndex) {
    const Ref<Tile3DView>* found = tileViewsDict.Find(stackTileID);
    // Said once, as the check that lists the rest says it.
    if (found == nullptr || !*found) return CheckTileMatchesDock(stackTileID, dockIndex).has_value();
    const Dock3DView* dock = DockAt(dockIndex);
    if (dock == nullptr) return false;
    const ColorList& tray = ColorsOf(**found);
    const Tile3DView* dockTray = dock->docksTileView.Get();
    if (dockTray == nullptr || ColorsOf(*dockTray).empty() || AllEmpty(ColorsOf(*dockTray))) return true;
    return MatchingHelper::CompletesATray(tray, ColorsOf(*dockTray));
}

std::optional<ColorList> GameManager::CheckTileMatchesDock(int stackTileID, int dockIndex) {
    const Ref<Tile3DView>* found = tileViewsDict.Find(stackTileID);
    if (found == nullptr || !*found) {
        Log::Warning("Stack tile view not found for tileID: " + std::to_string(stackTileID));
        return std::nullopt;
    }
    const Dock3DView* dock = DockAt(dockIndex);
    if (dock == nullptr) return std::nullopt;
    const ColorList& tray = ColorsOf(**found);
    // A dock without a tray of its own takes a played tray whole, as an empty one does.
    const Tile3DView* dockTray = dock->docksTileView.Get();
    if (dockTray == nullptr || ColorsOf(*dockTray).empty() || AllEmpty(ColorsOf(*dockTray))) return tray;

    ColorList merged = tray;
    const ColorList& dockColors = ColorsOf(*dockTray);
    merged.insert(merged.end(), dockColors.begin(), dockColors.end());
    const auto n = static_cast<std::ptrdiff_t>(tray.size());
    for (auto it = merged.begin(); it != merged.end(); ++it) {
        const int color = *it;
        if (color == EMPTY_SLOT || std::find(merged.begin(), it, color) != it) continue;
        if (std::count(merged.begin(), merged.end(), color) < n) continue;
        ColorList rest;
        std::ptrdiff_t removed = 0;
        for (const int c : merged) {
            if (c == color && removed < n) {
                ++removed;
                continue;
            }
            rest.push_back(c);
        }
        return rest;
    }
    return std::nullopt;
}

std::pair<bool, int> GameManager::TryToResolve(int tileIDToResolve, Ref<Tile3DView> clickedTileView, int dockID,
                                               float tileToResolveAnimationTime, ColorList& dockEndData) {
    Dock3DView* dock = DockAt(dockID);
    Tile3DView* dockTray = dock ? dock->docksTileView.Get() : nullptr;
    // Copied into the list's own room: a list that has held a tray before needs no heap.
    if (dockTray)
        dockEndData.assign(ColorsOf(*dockTray).begin(), ColorsOf(*dockTray).end());
    else
        dockEndData.clear();
    if (dock == nullptr || dock->IsCurrentDeckTileEmpty() || !clickedTileView || !clickedTileView->tileData)
        return {false, -1};
    Tile3DView& played = *clickedTileView;
    ColorList& playedColors = *played.tileData;
    const ColorList& dockColors = ColorsOf(*dockTray);
    if (playedColors.size() != dockColors.size()) return {false, -1};
    const std::optional<MatchingHelper::Match> match = MatchingHelper::FindMatch(playedColors, dockColors);
    if (!match) return {false, -1};

    PlaySound(&SoundsManager::_tileFlyUpShort);
    const auto slotOf = [](const Tile3DView& tray, std::size_t index) -> TileItem3DView* {
        if (index >= tray.tilesContents.size()) return nullptr;
        return tray.tilesContents[index].Get();
    };
    // The cakes of one complete tray take the item positions 0 to n - 1 between them: the played
    // tray's first, then the dock's.
    int position = 0;
    MatchingHelper::ForEachSlotOf(playedColors, match->color, match->fromFirst, [&](std::size_t s) {
        TileItem3DView* cakeSlot = slotOf(played, s);
        if (cakeSlot) dock->MoveToTileResolveAnimationArea(tileIDToResolve, *cakeSlot, position,
                                                        tileToResolveAnimationTime, 0.f, false, false);
        ++position;
        if (cakeSlot) cakeSlot->tileValue = EMPTY_SLOT;
        playedColors[s] = EMPTY_SLOT;
    });
    if (played.IsTileEmpty()) played.ShowHidePlate(false);
    MatchingHelper::ForEachSlotOf(dockColors, match->color, match->fromSecond, [&](std::size_t s) {
        TileItem3DView* cakeSlot = slotOf(*dockTray, s);
        if (cakeSlot) dock->MoveToTileResolveAnimationArea(tileIDToResolve, *cakeSlot, position,
                                                        tileToResolveAnimationTime, 0.f, true, false);
        ++position;
        if (cakeSlot) cakeSlot->tileValue = EMPTY_SLOT;
        dockEndData[s] = EMPTY_SLOT;
    });
    return {match->fromFirst + match->fromSecond == playedColors.size(), match->color};
}

SharedColorList GameManager::TakeColorList() {
    for (const SharedColorList& list : colorListPool)
        if (list.use_count() == 1) return list;
    colorListPool.push_back(std::make_shared<ColorList>());
    colorListPool.back()->reserve(static_cast<std::size_t>(std::max(0, currLevelData->tileUnits)));
    return colorListPool.back();
}

Routine GameManager::ResolveDockForTile(int tileID, ColorList /*dockEndData*/, int dockID, bool deckCardDrawn,
                                        Callback done) {
    const int build = buildCount;
    HideTutorialTap();
    const float tileToResolveAnimationTime = 0.5f;
    const float tileFlyToResolveTime = 0.35f;
    bool anyMatchHappened = false;
    Ref<Dock3DView> dock = DockAt(dockID);
    Ref<Tile3DView> played;
    if (const Ref<Tile3DView>* found = tileViewsDict.Find(tileID)) played = *found;
    // The level may be rebuilt, or the tray or the dock destroyed, while the routine waits. After a
    // rebuild the new level owns the state; a play that lost its tray or dock otherwise still ends,
    // so that the game does not stay in ResolvingDock.
    const auto lost = [&](bool needsTray) {
        if (IsCurrentBuild(build) && dock && (played || !needsTray)) return false;
        if (IsCurrentBuild(build)) CompleteTilePlay(tileID);
        return true;
    };

    if (!deckCardDrawn) {
        if (lost(true)) co_return;
        played->MarkResolved();

        bool tileCompleteMatch = false;
        int tileContentMatchedIndex = -1;
        // Shared, so that the dock tray holds this very list once it is installed.
        SharedColorList dockModelData = TakeColorList();
        std::tie(tileCompleteMatch, tileContentMatchedIndex) =
            TryToResolve(played->tileID, played, dockID, tileFlyToResolveTime, *dockModelData);
        bool haveAnotherMatch = false;
        if (const Tile3DView* dockTray = dock->docksTileView.Get()) {
            const ColorList& dockColors = ColorsOf(*dockTray);
            const ColorList& playedColors = ColorsOf(*played);
            haveAnotherMatch = playedColors.size() == dockColors.size() &&
                               MatchingHelper::FindMatch(playedColors, dockColors).has_value();
        }

        if (tileCompleteMatch) {
            anyMatchHappened = true;
            co_await WaitSeconds(tileFlyToResolveTime);
            if (lost(true)) co_return;
            DoResolveDockAnimation(played->tileID, dockID, tileToResolveAnimationTime, true, tileContentMatchedIndex);
            dock->UpdateDockTileModelOnly(dockModelData);
            if (uiManager) uiManager->IncreamentComboCounter();
            if (haveAnotherMatch) {
                co_await WaitSeconds(tileToResolveAnimationTime * 0.5f);
                if (lost(true)) co_return;
            }
            if (uiManager) uiManager->AwardComboPlateIfNeeded(dock->compoundPosition);
        }

        dockModelData = TakeColorList();
        std::tie(tileCompleteMatch, tileContentMatchedIndex) =
            TryToResolve(played->tileID + SECOND_MATCH_KEY_OFFSET, played, dockID, tileFlyToResolveTime, *dockModelData);
        if (tileCompleteMatch) {
            anyMatchHappened = true;
            co_await WaitSeconds(tileFlyToResolveTime);
            if (lost(true)) co_return;
            DoResolveDockAnimation(played->tileID + SECOND_MATCH_KEY_OFFSET, dockID, tileToResolveAnimationTime, true,
                                   tileContentMatchedIndex);
            if (uiManager) uiManager->IncreamentComboCounter();
            dock->UpdateDockTileModelOnly(dockModelData);
            if (uiManager) uiManager->AwardComboPlateIfNeeded(dock->compoundPosition);
        }

        if (anyMatchHappened) {
            // The played tray's cakes left over (GetFullTileItems' cells), walked in place: nothing
            // here changes the tray's cells.
            for (std::size_t c = 0; c < played->tilesContents.size(); ++c) {
                TileItem3DView* item = played->tilesContents[c].Get();
                if (item == nullptr || item->GetTileItemValue() == EMPTY_SLOT) continue;
                const int j = dock->GetFirstEmptyItemContentsIndex();
                if (j == -1 || static_cast<std::size_t>(j) >= dockModelData->size()) {
                    Log::Debug("Bug in dock resolve");
                    continue;
                }
                PlaySound(&SoundsManager::_tileFlyUpShort);
                (*dockModelData)[static_cast<std::size_t>(j)] = item->tileValue;
                dock->MoveRemainingTileItemsToDockTile(*item, j, Dock3DView::TILE_CONTENTS_MOVE_TIME, [] {});
                dock->UpdateDockTileModelOnly(dockModelData);
                played->ShowHidePlate(false);
            }
            // The emptied tray stays where it lay, but it must not take the presses meant for the
            // trays it covered, which open when this play completes.
            played->gameObject().ForEachComponentInChildren<BoxCollider>([](BoxCollider* box) { box->SetEnabled(false); }, true);
            co_await WaitSeconds(Dock3DView::TILE_CONTENTS_MOVE_TIME);
            if (lost(false)) co_return;
            dock->SetCurrentDockTileData(dockModelData);
        } else {
            // Nothing matched, so the dock was empty: the tray flies in whole.
            Ref<GameManager> self(this);
            const Ref<Tile3DView> dockTrayBefore = dock->docksTileView;
            // A tween's callback: the flight with its landing asks no heap.
            TweenCallback onLanding = [self, build, dock, played, dockTrayBefore] {
                if (!self || !self->IsCurrentBuild(build)) return;
                if (self->trayFlyingToDock == played) self->trayFlyingToDock = nullptr;
                if (!dock || !played) return;
                const bool adopted = dock->docksTileView == played;
                // Only a dock still holding the tray it had when the flight began takes the cakes.
                if (adopted || (dockTrayBefore && dock->docksTileView == dockTrayBefore)) {
                    dock->ShowDockPlate();
                    dock->SetCurrentDockTileData(played->tileData);
                }
                if (adopted) return;
                played->ShowHidePlate(false);
                Destroy(&played->gameObject());
            };
            trayFlyingToDock = played;
            if (dock->docksTileView)
                dock->TileFlyingToDock(*played, std::move(onLanding));
            else
                dock->AdoptTile(*played, std::move(onLanding));
            PlaySound(&SoundsManager::_tileFlyUp);
            dock->UpdateDockTileModelOnly(played->tileData);
        }
    }

    if (dock && dock->IsCurrentDeckTileEmpty()) {
        dock->HideDockPlate();
        dock->ShowClearDockIndication();
        if (uiManager) {
            Ref<GameManager> self(this);
            // On the block pool: a cleared dock's play asks no heap.
            auto earnsAward = std::allocate_shared<bool>(PoolAllocator<bool>{}, false);
            // The plate leaves from the dock's tray, and its award is said over the dock.
            const Vec3 plateAt = dock->tileHolder ? dock->tileHolder->position() : dock->transform().position();
            const Vec3 awardAt = dock->compoundPosition;
            *earnsAward = uiManager->FlyPlate(1.25f, [self, build, earnsAward, awardAt] {
                if (!self || !self->IsCurrentBuild(build) || !*earnsAward) return;
                Log::Debug("dock complete");
                --self->awardsOnTheWay;
                self->AddTileToDeck(awardAt);
                if (self->uiManager) self->uiManager->ClearPlateCollection();
            }, plateAt);
            // Counted before the end of this play is tested: a level with a tray on its way to the
            // deck is not lost.
            if (*earnsAward) ++awardsOnTheWay;
        }
    }

    RunIfPresent(done);
    CompleteTilePlay(tileID);
}

void GameManager::DoResolveDockAnimation(int tileID, int dockIndex, float resolveTime, bool matchCompleted,
                                         int matchedIndex) {
    if (matchedIndex != -1) {
        if (Dock3DView* dock = DockAt(dockIndex)) dock->DoResolveDockAnimArea(tileID, resolveTime, dockIndex, matchedIndex);
    }
    if (!matchCompleted && uiManager) uiManager->ResetComboCounter();
}

void GameManager::GenerateComboVisual(int dockIndex, int colorIndex) {
    Dock3DView* dock = DockAt(dockIndex);
    if (!uiManager || dock == nullptr) return;
    uiManager->GenerateComboEffect(dock->compoundPosition, colorIndex);
    uiManager->UpdateComboCollectionIndication();
}

void GameManager::CompleteTilePlay(int tileID) {
    modelManager->TilePlayed(tileID);
    tileViewsDict.Erase(tileID);
    UpdateUnblockedTiles();
    if (CheckGameOver(false)) {
        Log::Debug([this] { return std::string("Game Over! ") + (CheckGameOverWin() ? "Won" : "Lost"); });
        return;
    }
    SetState(GameState::Playing);
    Log::Debug([tileID] { return "Tile " + std::to_string(tileID) + " played. Returning to Playing state."; });
    if (!currLevelData->deckTiles.empty()) ShowHideAllDrawCardButtons(true);
    CheckGameStuck();
    ShowTutorialTap(false);
}

// ---------------------------------------------------------------------------------------------
// Deck draws and end of level

void GameManager::ShowHideAllDrawCardButtons(bool show) {
    // An ended level offers no draw: its buttons would show over the table behind the end screen,
    // looking as if a press there could still draw.
    if (show && state == GameState::GameOver) return;
    for (const Ref<Dock3DView>& dock : currDockViews)
        if (dock) dock->ShowHideDrawCardButton(show);
}

Task<> GameManager::DrawCardForDock(int dockIndex) {
    // Every draw belongs to the level in play, whoever asks for it (the hand-over, a draw button).
    TaskScope::Use use(levelScope);
    return DrawCardIntoDock(dockIndex);
}

Task<> GameManager::DrawCardIntoDock(int dockIndex, bool atOnce) {
    // A draw while a play resolves, a tray flies in, another draw runs, a level builds or after the
    // end would hand the dock's tray away from under it, or hand back a state that no longer holds.
    if (state != GameState::Playing || trayFlyingToDock) co_return;
    const int build = buildCount;
    Ref<Dock3DView> dock = DockAt(dockIndex);
    if (!dock) {
        Log::Warning("DrawCardForDock: there is no dock " + std::to_string(dockIndex));
        co_return;
    }
    if (uiManager) uiManager->ResetComboCounter();
    ShowHideAllDrawCardButtons(false);
    const GameState stateBefore = state;
    SetState(GameState::CardMovingFromDeckToDock);
    // The draw takes the tray a player who waited would get: the deck's first tray once the pile
    // stands complete (the opening draw can come before the last tray of a long deck is made, and
    // the pile is made from the bottom up), and an award still on its way goes in before it.
    while ((currDeckView && !currDeckView->PileBuilt()) || awardsOnTheWay > 0) {
        co_await DelayMs(WAIT_STEP_MS);
        if (!IsCurrentBuild(build)) co_return;
    }
    if (!currDeckView || currDeckView->PileCount() == 0) {
        Log::Debug("No more cards in the deck to draw.");
        SetState(stateBefore);
        // As after any draw, the end is tested: a table that is empty from the start is won.
        CheckGameOver(false);
        co_return;
    }
    std::vector<TileData>& deck = currLevelData->deckTiles;
    if (!deck.empty()) deck.erase(deck.begin());
    PlaySound(&SoundsManager::_tileFlyUpShort);

    co_await currDeckView->MoveDeckCardToDock(dock, atOnce);
    // A rebuild cancels the level's tasks; this only guards against one that slipped through.
    if (!IsCurrentBuild(build)) co_return;

    if (!currLevelData->deckTiles.empty()) ShowHideAllDrawCardButtons(true);
    // A forced end during the move stays the end.
    if (state == GameState::CardMovingFromDeckToDock) SetState(stateBefore);
    if (!CheckGameOver(false)) CheckGameStuck();
    ShowTutorialTap(false);
}

void GameManager::AddTileToDeck(std::optional<Vec3> earnedAt) {
    // An ended level takes no more trays: its end screen has said how it ended, and a tray in the
    // deck of a lost level would give the lie to it. A tray added while the loss is still being
    // decided (key A in the frame of the last play) keeps the level going instead.
    if (state == GameState::GameOver) {
        Log::Debug("The level is over: no tray is added to its deck.");
        return;
    }
    Log::Debug("AddTileToDeck - Deck Tile Added");
    ColorList& colors = awardColors;
    colors.clear();
    for (const TileData& tray : currLevelData->tiles) {
        if (!tray.unitColors) continue;
        for (const int c : *tray.unitColors)
            if (c != EMPTY_SLOT && std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
    }
    if (colors.empty() || currLevelData->tileUnits < 1) {
        Log::Warning("AddTileToDeck: the level has no cake colour left to make a tray from; no tray added");
        return;
    }

    TileData tray = TileData::Holding(TakeColorList());
    tray.unitColors->clear();
    tray.id = ADDED_TILE_ID_BASE + addedTilesInLevel;
    for (int i = 0; i < currLevelData->tileUnits; ++i) {
        const int k = LevelRNG::Rng().Next(0, static_cast<int>(colors.size()));
        tray.unitColors->push_back(colors[static_cast<std::size_t>(k)]);
    }
    // A tray of one colour would already be complete on its own: leave slot 0 empty.
    ColorList& made = *tray.unitColors;
    if (std::all_of(made.begin(), made.end(), [&](int c) { return c == made.front(); })) made.front() = EMPTY_SLOT;

    std::vector<TileData>& deck = currLevelData->deckTiles;
    // The deck list holds the pile top first, so it takes the award where the pile does.
    const std::size_t fromBottom = MatchingHelper::AwardPileIndex(deck.size());
    const auto where = deck.begin() + static_cast<std::ptrdiff_t>(deck.size() - fromBottom);
    const TileData& added = *deck.insert(where, std::move(tray));
    if (currDeckView) currDeckView->AddNewTileToDeck(added, visualizer->deckTileTemplate);
    ++addedTilesInLevel;
    if (uiManager) {
        if (!earnedAt && currDeckView) earnedAt = currDeckView->transform().position();
        uiManager->DecKCakeGiven(earnedAt.value_or(UIManager::kOneDockPoint));
    }
    ShowHideDrawCardButton(true);
}

bool GameManager::CanDrawNow() const {
    return state == GameState::Playing && !trayFlyingToDock && currDeckView && currDeckView->PileCount() > 0;
}

bool GameManager::Settled() const {
    return state == GameState::Playing && !trayFlyingToDock && awardsOnTheWay == 0 &&
           (!currDeckView || currDeckView->PileBuilt());
}

Tile3DView* GameManager::GetDeckTop() { return currDeckView ? currDeckView->GetTopDeckTile() : nullptr; }

void GameManager::ShowHideDrawCardButton(bool show) {
    if (show && state == GameState::GameOver) return;
    if (Dock3DView* dock = DockAt(0)) dock->ShowHideDrawCardButton(show);
}

void GameManager::UpdateUnblockedTiles() {
    std::vector<int>& ids = unblockedIds;
    ids.clear();
    ids.reserve(modelManager->TileDict().Size());
    for (const auto& [id, tile] : modelManager->TileDict()) ids.push_back(id);
    // The lids open one after another, in dictionary order.
    float delay = 0.f;
    for (const int id : ids) {
        if (!modelManager->CanPlayTile(id)) continue;
        const Ref<Tile3DView>* view = tileViewsDict.Find(id);
        if (view == nullptr || !*view || !(*view)->isBlocked) continue;
        (*view)->PlayTileOpenAnimation(delay);
        (*view)->isBlocked = false;
        delay += 0.1f;
    }
}

bool GameManager::CheckGameOver(bool forceWin) {
    // The level has ended already: a play or draw finishing later opens no second end screen. Only
    // the forced win asks for the screen again.
    if (!forceWin && state == GameState::GameOver) return true;
    bool won = CheckGameOverWin();
    const bool lost = CheckGameOverLose();
    if (forceWin) won = true;
    if (!won && !lost) return false;

    SetState(GameState::GameOver);
    ShowHideAllDrawCardButtons(false);
    PlaySound(won ? &SoundsManager::_levelComplete : &SoundsManager::_levelFail);
    Analytics::Instance().GameFinished(won, 0.0, levelIndex);
    if (gameOverView) {
        Ref<GameManager> self(this);
        const int build = buildCount;
        gameOverView->InitEndScreen(won, levelIndex, [self, build, won] {
            if (self && self->IsCurrentBuild(build)) self->ContinueAfterGameOver(won);
        });
    }
    return true;
}

bool GameManager::CheckGameOverWin() { return modelManager->TileDict().Empty(); }

bool GameManager::CheckGameOverLose() {
    if (!currLevelData->deckTiles.empty() || awardsOnTheWay > 0) return false;
    return CheckNoMoreMoves();
}

bool GameManager::CheckNoMoreMoves() {
    std::vector<ColorList>& docksData = docksColors;
    const std::size_t docks = std::min(currDockViews.size(), static_cast<std::size_t>(std::max(0, currLevelData->numDocks)));
    // Copied into the lists kept from the last check: a copy into a list as long costs no allocation.
    std::size_t n = 0;
    for (std::size_t i = 0; i < docks; ++i) {
        const Dock3DView* dock = currDockViews[i].Get();
        if (dock == nullptr) continue;
        const Tile3DView* tray = dock->docksTileView.Get();
        if (n == docksData.size()) docksData.emplace_back();
        if (tray)
            docksData[n] = ColorsOf(*tray);
        else
            docksData[n].clear();
        ++n;
    }
    docksData.resize(n);
    return !MatchingHelper::CanAnyTileBePlayed(&docksData, &tileViewsDict);
}

bool GameManager::CheckGameStuck() {
    const bool stuck = CheckNoMoreMoves();
    if (stuck) Log::Debug("No More Moves");
    return stuck;
}

void GameManager::ContinueAfterGameOver(bool won) {
    if (won) {
        Settings::SetInt(LAST_PLAYED_LEVEL, levelIndex);
        ++levelIndex;
    }
    if (levelIndex >= modelManager->LevelCount()) levelIndex = 0;
    BuildLevel();
}

// ---------------------------------------------------------------------------------------------
// HUD and tutorial

Vec2 GameManager::WorldToRect(Vec3 world) const {
    Camera* camera = Camera::Main();
    Vec2 local{0.f};
    if (camera == nullptr || !canvasRect) return local;
    const Vec3 screen = camera->WorldToScreenPoint(world);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, Vec2(screen.x, screen.y), camera, local);
    return local;
}

void GameManager::ShowTutorialTap(bool /*noMoves*/) {
    if (!showingTutorial || !tutorialView) return;
    // The highest tray on the table; among equals the one the builder registered first.
    Tile3DView* chosen = nullptr;
    for (const auto& [id, view] : tileViewsDict) {
        Tile3DView* tray = view.Get();
        if (tray != nullptr && (chosen == nullptr || tray->tileLevel > chosen->tileLevel)) chosen = tray;
    }
    if (chosen == nullptr) return;
    const Vec2 point = WorldToRect(chosen->transform().position());
    tutorialView->ShowPileTap(Vec3(point.x, point.y, 0.f), chosen);
    // The tutorial hides the draw button so that the player plays the tray it points at. A player
    // whom no tray fits (off the script, or after an award) must still be able to draw, or the
    // level would neither go on nor end.
    if (state != GameState::GameOver && !currLevelData->deckTiles.empty() && CheckNoMoreMoves())
        ShowHideDrawCardButton(true);
}

void GameManager::HideTutorialTap() {
    if (showingTutorial && tutorialView) tutorialView->HideTutorial();
}

void GameManager::HighLightTraysTutorial(bool showHighlight) {
    for (const int id : TUTORIAL_TRAY_IDS) {
        const Ref<Tile3DView>* view = tileViewsDict.Find(id);
        if (view == nullptr || !*view || !(*view)->plateHighlight) continue;
        (*view)->plateHighlight->SetActive(showHighlight);
    }
}
