#pragma once
// HintView: the HUD's hint button and what it shows. A press, once the game is settled (Playing,
// nothing on its way), reads the board into the solver's model (ModelOfGame) and searches away
// from the frame (HintSearch: on a thread of its own, or where there are no threads a few
// milliseconds of each frame) within a time and a state budget, while the button's bulb pulses to
// show it is thinking; the frame loop never waits for it. Then:
// - a winning line: the first move's target is lit, a pulsing golden ring over the tray to tap or
//   over the draw button to press, until the player moves;
// - no winning line at all: a panel says so and offers to restart the level (or to play on);
// - the budget ran out first: a short note says no hint was found, and claims nothing else.
// The board changing under a search (a play, a draw, a tray added, a restart or another level)
// stops it and drops its verdict, so a light never shows for a board that has gone. A press while
// the game is busy waits for it to settle first.
//
// The hint layer (light and note) draws over the board and the HUD and takes no presses; the panel
// lies over the end screen. The World owns the view; its search's threads end with it.
#include <optional>
#include <string>

#include "app/HintSearch.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "solver/Solver.h"
#include "solver/SolverMove.h"

class Button;
class GameManager;
class Image;
class RectTransform;
class Text;
class Transform;
class UIManager;

class HintView : public Behaviour {
public:
    enum class Phase {
        Idle,
        Waiting,    // pressed while the game was busy: the search starts once it settles
        Searching,  // the bulb pulses
        Lit,        // a winning line's first move is lit
        NoLine,     // proven: no line wins from here; the panel shows
        NoHint,     // the budget ran out undecided; the note shows for a while
    };

    static constexpr const char* kNoLineTitle = "NO WINNING LINE";
    static constexpr const char* kNoLineBody = "From here, no moves\ncan clear the table.\nStart the level again?";
    static constexpr const char* kNoHintNote = "No hint found this time";
    // How long the note stays.
    static constexpr float kNoteSeconds = 2.5f;

    // Set with the scene.
    Ref<GameManager> controller;
    Ref<UIManager> ui;
    Ref<Button> button;
    Ref<RectTransform> bulb;
    Ref<Image> bulbImage;
    Ref<RectTransform> light;
    Ref<GameObject> note;
    Ref<Text> noteText;
    Ref<GameObject> panel;
    Ref<Button> restartButton;
    Ref<Button> playOnButton;
    // A hint's budget: a few seconds at most, far more states than any shipped level's line needs.
    SolveLimits limits = DefaultLimits();

    static SolveLimits DefaultLimits();

    void Update() override;
    void OnDestroy() override;

    // The button's press: a tap sound and a light haptic tap, then a search (or a wait for one).
    void Press();
    void Restart();
    void PlayOn();

    Phase CurrentPhase() const { return phase; }
    // What is lit now: a tap of a table tray or a press of a dock's draw button.
    std::optional<SolverMove> LitMove() const { return phase == Phase::Lit ? lit : std::nullopt; }
    HintSearch& Search() { return search; }

private:
    // What the board was when the search began; any change ends the hint.
    struct Board {
        int build = -1;
        int addedTiles = 0;
        std::size_t deckTiles = 0;
        // A tray that flies whole into an empty dock completes its play in the frame of the tap:
        // the count of trays on the table tells that it was played.
        std::size_t tableTrays = 0;
        bool operator==(const Board&) const = default;
    };
    Board BoardNow() const;
    bool BoardChanged() const;
    void StartSearch();
    void OnVerdict(const SolveResult& result);
    void Light(const SolverMove& move);
    bool PlaceLight();
    void ShowNote(const std::string& text);
    void Drop();
    void SetBulb(float scale, float alpha);

    Phase phase = Phase::Idle;
    HintSearch search;
    Board board;
    std::optional<SolverMove> lit;
    float phaseTime = 0.f;
};

// Builds the hint button on the HUD layer, the hint layer (light, note) under `canvasRoot` where
// it is called, and wires them; the panel is made by BuildHintPanel, later, so it lies over the end
// screen.
HintView* BuildHintButtonAndLayer(Transform& hudLayer, Transform& canvasRoot);
void BuildHintPanel(HintView& view, Transform& canvasRoot);
// What the panel's card covers and the shortest side of a touch target on it (canvas units).
Vec2 HintPanelExtent();
float HintPanelLeastTarget();
float HintPanelLeastText();
