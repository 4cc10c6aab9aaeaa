#pragma once
// Autoplay: `cakedock --autoplay`. A behaviour on its own scene object that plays the game the way a
// patient player would: it waits until the game has settled (state Playing, nothing pending), asks
// the solver for the level's winning line when the level reaches Playing, and carries each move
// out through the game's own pointer input (a press where the camera shows the tray, a press on the
// dock's draw button, a press on the end screen's button once it takes presses). It
// keeps the solver's pure model of the level in step with the game and compares the two after
// every move, so a disagreement between the rules as the solver knows them and the game shows up
// as a diagnostic line instead of a mysterious loss.
//
// Output, one line per level played: "level N: won in M moves (D draws)" or
// "level N: lost after M moves" (N is the level index as played, M counts the player's moves, not
// the level's opening draw). A level the solver cannot win (or gives up on) is played on with a
// simple greedy choice and reported as lost if it is. A lost level is retried by the game; autoplay
// moves on to the next level with the HUD's next-level button instead.
//
// With hints (`--autoplay --hints`) autoplay follows no line of its own: before every move it
// presses the HUD's hint button, waits for the hint, and presses what the hint lights, through the
// same pointer input. A hint that finds nothing in its budget is asked again, a few times; a hint
// that proves no line is left ends the level as lost.
//
// The run plays `count` levels from the one the game starts at, following the game from one level
// to the next (after the catalogue's last level the game goes on at level 0); without a count it
// plays up to the catalogue's last level. When it is done it asks the application to quit.
//
// The World owns the behaviour; the scene's objects it reads are looked up through checked refs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Data.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "solver/Solver.h"
#include "solver/SolverModel.h"
#include "solver/SolverMove.h"

class Button;
class GameManager;
class GameOverView;
class HintView;
class Tile3DView;
struct Scene;

// What the player can see of a level at a quiet moment, in the solver model's terms, so the game
// and the model can be compared field by field.
struct BoardSnapshot {
    struct Tray {
        int id = 0;
        bool onTable = false;
        bool open = false;
        ColorList colors;
        bool operator==(const Tray&) const = default;
    };
    using DeckTray = SolverModel::DeckTray;
    // Every table tray of the level, played or not, in file order, with its record's colours.
    std::vector<Tray> table;
    // Each dock's colour list; a dock that holds no tray has an empty list.
    std::vector<ColorList> docks;
    std::vector<bool> drawButtons;
    // Bottom first; back() is the next tray drawn.
    std::vector<DeckTray> pile;
    int deckListLength = 0;
    int comboCounter = 0;
    int platesClearedCounter = 0;
    int addedTilesInLevel = 0;
    bool won = false;
    bool lost = false;
};

// The game as its controller, model, docks, deck and HUD stand now.
BoardSnapshot SnapshotOfGame(GameManager& controller);
BoardSnapshot SnapshotOfModel(const SolverModel& model);
// One entry per field that differs, naming the field and both values, e.g.
// "dock 0: game [0, 1, -1], model [0, -1, -1]"; empty when the two agree.
std::vector<std::string> Differences(const BoardSnapshot& game, const BoardSnapshot& model);

// The solver's model standing where the game stands now, built from the live game (the layout of
// the level in play, the records' colours, the docks, the pile, the counters, the level's generator
// and the tutorial's step), for a hint. Meaningful at a quiet moment only (Playing, nothing moving,
// no award on its way); throws std::invalid_argument when the game holds no level the model can run.
SolverModel ModelOfGame(GameManager& controller);

// "[0, 1, -1]".
std::string ToString(const ColorList& colors);

// Where a press picks this tray, as a player taps what they see: the tray's centre when the camera
// sees the tray there, else the nearest point of it that the ray pick reaches (a tray several layers
// up may hide part of an open tray on the screen without covering it on the table). None when other
// trays hide all of it.
std::optional<Vec2> TapPointOf(const Tile3DView& tray);
// The button that a press at this screen point would reach (the canvas's topmost target or the
// nearest button above it), or null.
const Button* ButtonUnder(Vec2 screenPoint);
// Where a press reaches this button: the centre of its screen rectangle, else the nearest point of
// it that no other canvas object hides. None when it cannot be pressed anywhere.
std::optional<Vec2> PressPointOf(const Button& button);

// The move a player without a plan makes: a tap that bursts a cake, else a tap into an empty dock,
// else a draw, among the model's legal moves. Nothing when there is none.
std::optional<SolverMove> GreedyMove(const SolverModel& model);

class Autoplay : public Behaviour {
public:
    // The most a move, a level build or the end screen may take before the game is called hung.
    static constexpr float kSettleCapSeconds = 60.f;
    // With the tutorial's endless blinks nothing ever stops moving: the game counts as settled when
    // nothing is pending and no tween has started or ended for this long, longer than any single
    // animation of a play (the plate's flight to the HUD is the longest, 1.25 s).
    static constexpr float kQuietSeconds = 3.f;
    // No level needs more moves than this; past it the level counts as lost.
    static constexpr int kMoveCap = 2000;

    // Set before the first frame (StartAutoplay does it).
    Ref<GameManager> controller;
    Ref<GameOverView> endScreen;
    Ref<Button> nextLevelButton;
    Ref<HintView> hint;
    // Play what the hint button lights instead of the solver's own line.
    bool useHints = false;
    // A hint that found nothing is asked again this often before autoplay plays on greedily.
    static constexpr int kHintTries = 3;
    // Wall-clock seconds a hint may take before the run is called hung.
    static constexpr double kHintCapSeconds = 60.0;
    // Levels to play; none means up to the catalogue's last level.
    std::optional<int> count;
    SolveLimits limits;
    // Where the result lines and diagnostics go; stdout (flushed per line) when empty.
    std::function<void(const std::string&)> print;
    // Runs when the last level has been played; Application::Quit() when empty.
    std::function<void()> finished;

    void Update() override;

    bool Finished() const { return phase == Phase::Done; }
    int LevelsPlayed() const { return levelsPlayed; }
    int LevelsWon() const { return levelsWon; }
    // The levels the run means to play; known once the first level has been built.
    std::optional<int> LevelsWanted() const { return wanted; }
    // 0 when every level asked for was played and won, 1 otherwise.
    int ExitStatus() const;

private:
    enum class Phase {
        WaitingForLevel,  // until a new build of a level is done (Playing, or already over)
        Settling,         // after a move (or the level's start) until the game is quiet
        PressingEndButton,
        WaitingForHint,  // the hint button pressed, until the hint shows
        Done,
    };

    void BeginLevel();
    void OnSettled();
    void PlayNextMove();
    void AskHint();
    void OnHint();
    void CarryOut(const SolverMove& move);
    bool Press(const SolverMove& move);
    void EndLevel(bool won);
    void GoToNextLevel();
    void Finish();
    void Fail(const std::string& why);
    void Say(const std::string& line);
    void StartSettling();
    bool Quiet();

    Phase phase = Phase::WaitingForLevel;
    // The build of the level in play, and of the last level finished (the game's own count).
    int build = -1;
    int finishedBuild = -1;
    // A level that was lost: the game builds it again, and autoplay moves on past it.
    std::optional<int> skipLevel;
    int levelIndex = 0;
    std::optional<SolverModel> model;
    std::vector<SolverMove> plan;
    std::size_t planStep = 0;
    bool planned = false;
    int moves = 0;
    int draws = 0;
    std::optional<SolverMove> lastMove;
    std::optional<int> wanted;
    int levelsPlayed = 0;
    int levelsWon = 0;
    bool failed = false;
    // The level in play is a lost one the game built again: it is only waited for, then left.
    bool skipping = false;
    // Settling and waiting: frames since the wait began, and game times.
    int waitFrames = 0;
    double settleStart = 0.0;
    double quietSince = 0.0;
    std::size_t lastTweens = 0;
    int hintTries = 0;
    // The hint said no line wins and its panel is being closed.
    bool hintSaidNoLine = false;
    double hintAskedAt = 0.0;  // wall clock, seconds
};

// Adds an Autoplay to the scene, wired to its controller, end screen and next-level button.
// With `hints`, it plays what the HUD's hint button lights.
Ref<Autoplay> StartAutoplay(const Scene& scene, std::optional<int> count, bool hints = false);
