#pragma once
// GameManager: the one controller of the game. It starts the game (frame rate, camera and canvas
// fitting), chooses the level from the stored progress, builds levels through the level builder,
// turns a pointer press on a tray into a play, resolves plays in the docks, draws from the deck,
// decides the end of a level and keeps the controller state that tells every other part what may
// happen now. The tray, dock and deck views are scene objects the controller only refers to; it
// owns its copy of the level in play.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Callback.h"
#include "Data.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/OrderedMap.h"
#include "platform/Routine.h"
#include "platform/Task.h"

class ModelManager;
class LevelVisualizer;
class GameOverView;
class UIManager;
class TutorialView;
class Tile3DView;
class TileView;
class Dock3DView;
class Deck3DView;
class RectTransform;
class CanvasScaler;
class Image;

enum class GameState : int {
    Initing = 0,
    Building = 1,
    Playing = 2,
    CardMovingFromDeckToDock = 3,
    ResolvingDock = 4,
    GameOver = 5,
};

const char* ToString(GameState state);

class GameManager : public Behaviour {
public:
    static constexpr int LOOPSIZE = 25;
    static constexpr const char* LAST_PLAYED_LEVEL = "LastPlayedLevel";

    static GameManager* Instance() { return instance; }

    // Set with the scene.
    Ref<ModelManager> modelManager;
    Ref<LevelVisualizer> visualizer;
    Ref<GameOverView> gameOverView;
    Ref<UIManager> uiManager;
    Ref<RectTransform> canvasRect;
    Ref<CanvasScaler> canvasScaler;
    Ref<TutorialView> tutorialView;
    Ref<Image> _handTexture;
    // -1: resume from the stored progress; any other value starts at that level.
    int levelIndex = 0;

    bool showingTutorial = false;
    int addedTilesInLevel = 0;

    GameState currentState() const { return state; }
    LevelData& CurrLevelData() { return *currLevelData; }
    std::vector<Ref<Dock3DView>>& CurrDockViews() { return currDockViews; }
    OrderedMap<int, Ref<Tile3DView>>& TileViewsDict() { return tileViewsDict; }
    Ref<Deck3DView> CurrDeckView() const { return currDeckView; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LevelUpDownRestart(bool isUp, bool restart);
    void OnTileClicked(Tile3DView& tileView);
    void OnTileClicked(TileView& tileView);

    // Tile play and dock resolution.
    void TryPlayTile(int tileID);
    std::optional<ColorList> CheckTileMatchesDock(int stackTileID, int dockIndex);
    // Whether CheckTileMatchesDock has a value, without listing what the dock would keep: the
    // question every tap asks of each dock.
    bool TileFitsDock(int stackTileID, int dockIndex);
    // One resolution step: the matched cakes of the played tray and of the dock's tray move to the
    // dock's resolve area. Gives whether the step made a whole tray and the colour matched (-1:
    // none), and writes into `dockEndData` the dock tray's colours as they are to stand after it.
    std::pair<bool, int> TryToResolve(int tileIDToResolve, Ref<Tile3DView> clickedTileView, int dockID,
                                      float tileToResolveAnimationTime, ColorList& dockEndData);
    Routine ResolveDockForTile(int tileID, ColorList dockEndData, int dockID, bool deckCardDrawn, Callback done);
    void DoResolveDockAnimation(int tileID, int dockIndex, float resolveTime, bool matchCompleted, int matchedIndex);
    void GenerateComboVisual(int dockIndex, int colorIndex);
    void CompleteTilePlay(int tileID);

    // Deck draws and end of level.
    Task<> DrawCardForDock(int dockIndex);
    // Makes a tray of the level's colours and puts it into the deck; an ended level takes none.
    // `earnedAt`: the world point of the dock whose play earned the tray, where the HUD says so;
    // without one (key A) the HUD says it over the deck.
    void AddTileToDeck(std::optional<Vec3> earnedAt = std::nullopt);
    Tile3DView* GetDeckTop();
    // Whether a press on a draw button would draw now: in Playing, no tray flying into a dock, a
    // tray in the pile.
    bool CanDrawNow() const;
    void ShowHideDrawCardButton(bool show);

    // HUD and tutorial.
    Vec2 WorldToRect(Vec3 world) const;
    void ShowTutorialTap(bool noMoves);
    void HideTutorialTap();
    void HighLightTraysTutorial(bool showHighlight);

    // The moment a player who waits for every animation sees: Playing, no tray flying into a dock,
    // no award on its way to the deck, the deck's pile made. The board then is all there is to know
    // about the game (a hint reads it at such a moment).
    bool Settled() const;

    // The number of level builds so far; callbacks of an earlier build compare it and do nothing.
    int BuildCount() const { return buildCount; }
    // Trays that cleared plates have earned and that are still on their way to the deck.
    int AwardsOnTheWay() const { return awardsOnTheWay; }

    // Why start-up stopped (a level file that cannot be played, an empty catalogue, a start level
    // outside it); empty when the game started. The app exits with status 2 when it is not empty.
    const std::vector<std::string>& StartupErrors() const { return startupErrors; }

    // Fits the camera and the canvas to the screen again; the controller also hears of every
    // resize of the screen by itself.
    void OnScreenResized();

    // The level to resume at after the level `lastPlayedLevel` was won (-1: none yet), in a
    // catalogue of `levelCount` levels (at least 1).
    static int ResumeLevelIndex(int lastPlayedLevel, int levelCount);

private:
    // Lists the checks after each play fill anew, kept so that their room stays.
    std::vector<int> unblockedIds;
    std::vector<ColorList> docksColors;
    // The colour lists a play hands to its dock's tray and those of awarded trays (each held by a
    // tray's record or view); one that only this pool holds is free to be handed out again.
    std::vector<SharedColorList> colorListPool;
    SharedColorList TakeColorList();
    // The level's colours, gathered anew for each award.
    ColorList awardColors;

    void BuildLevel();
    void OnLevelBuilt(OrderedMap<int, TileData*> modelDict, OrderedMap<int, Ref<Tile3DView>> viewsDict,
                      std::vector<Ref<Dock3DView>> docks, Ref<Deck3DView> deck);
    void UpdateUnblockedTiles();
    bool CheckGameOver(bool forceWin);
    bool CheckGameOverWin();
    bool CheckGameOverLose();
    bool CheckNoMoreMoves();
    bool CheckGameStuck();
    void ContinueAfterGameOver(bool won);
    void FitCameraAndCanvas();
    void ChooseStartLevel();
    // The first level from `from` on (wrapping round the catalogue) whose file can be played; -1
    // when none can.
    int PlayableLevelFrom(int from) const;
    void SetState(GameState next);
    // The draw itself; DrawCardForDock starts it inside the level's task scope.
    // `atOnce`: the tray lands without its flight (the opening draw of a skipped fly-in).
    Task<> DrawCardIntoDock(int dockIndex, bool atOnce = false);
    Dock3DView* DockAt(int dockIndex) const;
    void ShowHideAllDrawCardButtons(bool show);
    bool IsCurrentBuild(int build) const { return build == buildCount; }

    static inline GameManager* instance = nullptr;
    GameState state = GameState::Initing;
    OrderedMap<int, Ref<Tile3DView>> tileViewsDict;
    // Shared with the build routine. The previous copy is kept until the hand-over, since the model's
    // tile dictionary still points into it while the next level is being built.
    std::shared_ptr<LevelData> currLevelData = std::make_shared<LevelData>();
    std::shared_ptr<LevelData> previousLevelData;
    std::vector<Ref<Dock3DView>> currDockViews;
    Ref<Deck3DView> currDeckView;
    RoutineHandle resolveRoutine;
    RoutineHandle buildVisualsRountine;
    // Every task of the level in play (draws, piles, arrivals); cancelled when a level is rebuilt.
    TaskScope levelScope;
    int buildCount = 0;
    bool catalogueReady = false;
    std::vector<std::string> startupErrors;
    // The canvas scaler's weight as the scene set it: a screen that is no longer wide goes back to it.
    float sceneCanvasWeight = 0.f;
    int resizeListener = -1;
    // A played tray flying whole into a dock: until it lands the dock's slots do not show its cakes
    // yet, so no other tray and no draw may use the docks.
    Ref<Tile3DView> trayFlyingToDock;
    // Trays that cleared plates have earned and that have not reached the deck yet (a plate flies to
    // the HUD first): while one is coming the level is not lost, and a draw waits for it.
    int awardsOnTheWay = 0;
};
