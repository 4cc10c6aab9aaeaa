// The hint in the real scene on the headless backend, pressed as a player presses it: over seeded
// random play its lit move always lies on a winning line (the solver, given the move, still wins
// from the board it leaves), a board with no winning line says so and offers a restart that works,
// a search that finds nothing claims nothing, and a verdict about a board that has changed since
// (a play, a restart, another level) lights nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TileView3D.h"
#include "app/Autoplay.h"
#include "app/HintView.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "solver/Solver.h"
#include "solver/SolverModel.h"
#include "support/SceneFixture.h"

namespace {

using Phase = HintView::Phase;

constexpr const char* kPlainFirstLevel =
    R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "tiles": [{"id": 1, "unitColors": [0, 1, 2]}]})";

// Nothing on the table fits the opening tray and one draw is left, which brings no tray that
// fits: the level is not over yet, but no line wins it.
constexpr const char* kNoWinningLine = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "tiles": [
    {"id": 1, "position": {"x": 1, "y": 3}, "unitColors": [0, 1, 2]},
    {"id": 2, "position": {"x": 3, "y": 3}, "unitColors": [5, 6, 7]}],
  "deckTiles": [{"id": 20, "unitColors": [3, 3, 4]}, {"id": 21, "unitColors": [0, 0, 1]}]})";

// The opening tray fits nothing on the table; the next deck tray does: the line starts with a draw.
constexpr const char* kDrawFirst = R"({"tileUnits": 3, "gridWidth": 5, "gridHeight": 8, "tiles": [
    {"id": 1, "position": {"x": 2, "y": 3}, "unitColors": [0, 0, 1]}],
  "deckTiles": [{"id": 20, "unitColors": [3, 3, 4]}, {"id": 21, "unitColors": [0, 2, 2]}]})";

// Far more than a hint's budget needs for any board of these games.
SolveLimits Thorough() {
    SolveLimits limits;
    limits.maxStates = 5'000'000;
    limits.maxTime = std::chrono::seconds(120);
    return limits;
}

bool Thinking(Phase phase) { return phase == Phase::Idle || phase == Phase::Waiting || phase == Phase::Searching; }

class HintTest : public SceneTest {
protected:
    HintView& Hint() { return *scene.hud.hint; }

    void BuildProbe(const std::string& text) {
        SceneOptions options;
        options.levels = {{"level_000.json", kPlainFirstLevel}, {"level_001.json", text}};
        options.levelIndex = 1;
        BuildGame(std::move(options));
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
    }

    // Steps while the search runs on its thread (game time stands still for it, as a player's
    // frames go on while it thinks); false if it did not end.
    bool UntilAnswered() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int frame = 0; frame < kFrameCap * 10; ++frame) {
            if (!Thinking(Hint().CurrentPhase())) return true;
            if (Hint().CurrentPhase() == Phase::Searching) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
        }
        return false;
    }

    // A press on the hint button, as a player's, and the hint it brings.
    Phase AskHint() {
        ClickButton(*scene.hud.hintButton);
        EXPECT_NE(Hint().CurrentPhase(), Phase::Idle) << "the press reached the hint";
        EXPECT_TRUE(UntilAnswered()) << "the hint never came";
        return Hint().CurrentPhase();
    }

    // The light's centre on the screen.
    Vec2 LightCentre() {
        const Rect r = RectTransformUtility::ScreenRect(*Hint().light);
        return r.center();
    }

    // The lit move is one the model allows, and the ring stands over what it names.
    void ExpectLitWhereTheMoveIs(const SolverModel& model, const SolverMove& move, const std::string& where) {
        const std::vector<SolverMove> legal = model.LegalMoves();
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << where << ToString(move) << " is not legal";
        ASSERT_TRUE(Hint().light->gameObject().activeInHierarchy()) << where << "nothing is lit";
        Rect target;
        if (move.IsTap()) {
            const Tile3DView* tray = Tray(move.value);
            ASSERT_NE(tray, nullptr) << where;
            const Vec2 centre = ScreenPointOf(tray->transform().position());
            target = {centre - Vec2(12.f), centre + Vec2(12.f)};
        } else {
            target = RectTransformUtility::ScreenRect(*Dock(move.value).drawCardButton->rectTransform());
        }
        const Vec2 c = LightCentre();
        EXPECT_TRUE(c.x >= target.min.x && c.x <= target.max.x && c.y >= target.min.y && c.y <= target.max.y)
            << where << "the ring is at " << c.x << ", " << c.y << ", away from " << ToString(move);
    }

    // A move carried out as a player makes it, then every animation it started left to end.
    void CarryOut(const SolverMove& move) {
        std::optional<Vec2> point;
        if (move.IsTap()) {
            const Tile3DView* tray = Tray(move.value);
            ASSERT_NE(tray, nullptr) << ToString(move);
            point = TapPointOf(*tray);
        } else {
            point = PressPointOf(*Dock(move.value).drawCardButton->GetComponent<Button>());
        }
        ASSERT_TRUE(point) << ToString(move) << " cannot be pressed";
        Input::InjectTap(*point);
        Step();
        ASSERT_TRUE(Settle()) << ToString(move) << ": the game did not settle";
    }
};

struct RandomGame {
    const char* name;
    int level;  // a shipped level, or -1 for the scenario `scenario`
    int seed;
    const char* scenario = nullptr;
    // Searched a slice a frame on the main thread, as the page without threads searches.
    bool sliced = false;
};

class HintOnRandomPlay : public HintTest, public testing::WithParamInterface<RandomGame> {};

// At random quiet moments of a seeded random game the hint is asked for. A lit move must be legal,
// lit where it is, and leave a board the solver still wins; a board said to have no winning line
// must have none. Half the time the game follows the hint, so games reach their end both ways.
TEST_P(HintOnRandomPlay, TheLitMoveLiesOnAWinningLine) {
    const RandomGame& c = GetParam();
    if (c.scenario != nullptr) {
        StartScenario(c.scenario);
    } else {
        BuildGame(c.level);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
    }
    if (HasFatalFailure()) return;
    if (c.sliced) Hint().Search().Use(HintSearch::Mode::Sliced);
    SolverModel model = ModelOfGame(Controller());
    Random rng(c.seed);
    int lit = 0;
    int noLine = 0;
    for (int moves = 0; moves < 60 && !model.IsOver(); ++moves) {
        const std::string where = std::string(c.name) + ", move " + std::to_string(moves + 1) + ": ";
        std::optional<SolverMove> next;
        if (moves == 0 || rng.Next(0, 2) == 0) {
            const Phase phase = AskHint();
            if (HasFatalFailure()) return;
            if (phase == Phase::Lit) {
                ++lit;
                const SolverMove move = *Hint().LitMove();
                ExpectLitWhereTheMoveIs(model, move, where);
                SolverModel after = model;
                after.ApplyMove(move);
                EXPECT_TRUE(after.IsWon() || Solve(after, Thorough()).Winnable())
                    << where << ToString(move) << " leaves a board that cannot be won";
                if (rng.Next(0, 2) == 0) next = move;
            } else if (phase == Phase::NoLine) {
                ++noLine;
                EXPECT_EQ(Solve(model, Thorough()).verdict, SolveResult::Verdict::Unwinnable)
                    << where << "the hint says no line wins, the solver disagrees";
                Hint().playOnButton->Click();
                Step();
            }
            if (HasFailure()) return;
        }
        if (!next) {
            const std::vector<SolverMove> legal = model.LegalMoves();
            if (legal.empty()) break;
            next = legal[static_cast<std::size_t>(rng.Next(0, static_cast<int>(legal.size())))];
        }
        model.ApplyMove(*next);
        CarryOut(*next);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(Hint().light->gameObject().activeInHierarchy())
            << where << "the light outlived " << ToString(*next) << " (phase " << static_cast<int>(Hint().CurrentPhase())
            << ")";
    }
    EXPECT_GT(lit, 0) << "no hint was lit, so none was checked";
    RecordProperty("lit", lit);
    RecordProperty("noLine", noLine);
}

INSTANTIATE_TEST_SUITE_P(Games, HintOnRandomPlay,
                         testing::Values(RandomGame{"Tutorial", 0, 1}, RandomGame{"Level5", 5, 1},
                                         RandomGame{"TwoLayers", 13, 2}, RandomGame{"Awards", 25, 3},
                                         RandomGame{"TwoDocksDeepStack", 33, 1}, RandomGame{"Draws", -1, 1, "draws"},
                                         RandomGame{"TwoDocks", -1, 2, "two_docks"},
                                         RandomGame{"ComboAward", -1, 3, "combo_award"},
                                         RandomGame{"TwoLayersSliced", 13, 2, nullptr, true},
                                         RandomGame{"DrawsSliced", -1, 1, "draws", true}),
                         [](const testing::TestParamInfo<RandomGame>& game) { return std::string(game.param.name); });

// A board from which no line wins: the hint says so in words and offers a restart; the restart
// builds the level again from its start, and playing on just closes the panel.
TEST_F(HintTest, NoWinningLineSaysSoAndOffersARestartThatWorks) {
    BuildProbe(kNoWinningLine);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(Controller().currentState() == GameState::GameOver) << "the level is not over yet";
    EXPECT_EQ(AskHint(), Phase::NoLine);
    EXPECT_FALSE(Hint().light->gameObject().activeInHierarchy());
    ASSERT_TRUE(Hint().panel->activeInHierarchy());
    std::vector<std::string> words;
    for (const Text* text : Hint().panel->GetComponentsInChildren<Text>()) words.push_back(text->text);
    EXPECT_NE(std::find(words.begin(), words.end(), HintView::kNoLineTitle), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "RESTART"), words.end());
    const std::vector<std::string> sounds = PlayedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "tileCoverOpens"), sounds.end()) << "the press sounds";
    EXPECT_FALSE(Taps().empty()) << "the press taps";

    // Playing on closes the panel and leaves the level as it is.
    const int build = Controller().BuildCount();
    ClickButton(*Hint().playOnButton);
    EXPECT_FALSE(Hint().panel->activeInHierarchy());
    EXPECT_EQ(Controller().BuildCount(), build);
    EXPECT_EQ(Hint().CurrentPhase(), Phase::Idle);

    // After one draw it is still so; the restart starts the level again.
    PressDraw(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(AskHint(), Phase::NoLine);
    ClickButton(*Hint().restartButton);
    EXPECT_FALSE(Hint().panel->activeInHierarchy());
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Controller().BuildCount(), build + 1);
    EXPECT_EQ(Controller().levelIndex, 1);
    EXPECT_EQ(DockColours(0), (ColorList{3, 3, 4})) << "the opening draw again";
    EXPECT_TRUE(ButtonShown(0)) << "the deck is whole again";
}

// A line that starts with a draw lights the dock's draw button; following the hints wins.
TEST_F(HintTest, ADrawIsLitOnTheDrawButtonAndFollowingTheHintsWins) {
    BuildProbe(kDrawFirst);
    if (HasFatalFailure()) return;
    for (const SolverMove want : {SolverMove::Draw(0), SolverMove::Tap(1)}) {
        const SolverModel model = ModelOfGame(Controller());
        ASSERT_EQ(AskHint(), Phase::Lit);
        ASSERT_EQ(Hint().LitMove(), want);
        ExpectLitWhereTheMoveIs(model, want, ToString(want) + ": ");
        CarryOut(want);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Model().TileDict().Empty()) << "won";
}

// A search whose budget runs out says that no hint was found, and nothing more: no light, no
// panel, and the note goes away by itself.
TEST_F(HintTest, ASpentBudgetSaysNoHintWasFoundAndClaimsNothing) {
    BuildGame(33);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    Hint().limits.maxStates = 2;
    EXPECT_EQ(AskHint(), Phase::NoHint);
    EXPECT_TRUE(Hint().note->activeInHierarchy());
    EXPECT_EQ(Hint().noteText->text, HintView::kNoHintNote);
    EXPECT_FALSE(Hint().light->gameObject().activeInHierarchy());
    EXPECT_FALSE(Hint().panel->activeInHierarchy());
    StepFor(HintView::kNoteSeconds + 0.1f);
    EXPECT_FALSE(Hint().note->activeInHierarchy());
    EXPECT_EQ(Hint().CurrentPhase(), Phase::Idle);
}

// A verdict that arrives after the board has changed lights nothing: the search is held until
// the change is made, then let go.
TEST_F(HintTest, AVerdictAboutABoardThatHasGoneLightsNothing) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        // Tray 1 bursts with the opening tray.
        {"a play", [this] { CarryOut(SolverMove::Tap(1)); }},
        {"a draw", [this] { PressDraw(0); }},
        {"a restart", [this] { ClickButton(*scene.hud.restartButton); }},
        {"another level", [this] { ClickButton(*scene.hud.nextButton); }},
    };
    for (const HintSearch::Mode mode : {HintSearch::Mode::Threaded, HintSearch::Mode::Sliced}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == HintSearch::Mode::Sliced ? ", sliced" : ""));
            StartScenario("draws");
            if (HasFatalFailure()) return;
            Hint().Search().Use(mode);
            Hint().Search().Hold(true);
            ClickButton(*scene.hud.hintButton);
            Step();
            ASSERT_EQ(Hint().CurrentPhase(), Phase::Searching);
            // Thinking shows: the bulb dims and brightens in turn while the search runs.
            float dimmest = 1.f;
            for (int frame = 0; frame < 40; ++frame) {
                Step();
                dimmest = std::min(dimmest, Hint().bulbImage->color.a);
            }
            EXPECT_LT(dimmest, 0.6f) << "the bulb does not show that the hint is thinking";
            ASSERT_EQ(Hint().CurrentPhase(), Phase::Searching);
            c.change();
            if (HasFatalFailure()) return;
            Hint().Search().Hold(false);
            ASSERT_TRUE(RunUntilPlaying());
            ASSERT_TRUE(Settle());
            for (int frame = 0; frame < 30; ++frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Step();
                ASSERT_FALSE(Hint().light->gameObject().activeInHierarchy()) << "a stale verdict lit something";
            }
            EXPECT_EQ(Hint().CurrentPhase(), Phase::Idle);
            EXPECT_FALSE(Hint().LitMove());
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (Hint().Search().Threads() > 0 && std::chrono::steady_clock::now() < until) Step();
            EXPECT_EQ(Hint().Search().Threads(), 0u) << "the stopped search's thread is joined";
            World::Reset();
            HeadlessBackend::Install(540, 960);
        }
    }
}

// Quitting in the middle of a search (the scene torn down, as the app does on its way out) stops
// the search and joins its thread: the search here would otherwise wait for ever.
TEST_F(HintTest, QuittingDuringASearchStopsItAndJoinsItsThread) {
    StartScenario("draws");
    if (HasFatalFailure()) return;
    Hint().Search().Hold(true);
    ClickButton(*scene.hud.hintButton);
    Step();
    ASSERT_EQ(Hint().CurrentPhase(), Phase::Searching);
    ASSERT_EQ(Hint().Search().Threads(), 1u);
    World::Reset();
    EXPECT_FALSE(scene.hud.hint) << "the view went with the scene";
    HeadlessBackend::Install(540, 960);
}

// A press while a play is still resolving waits for the board to settle, then lights a move of
// the board the play left.
TEST_F(HintTest, APressDuringAPlayWaitsForTheBoardToSettle) {
    StartScenario("draws");
    if (HasFatalFailure()) return;
    SolverModel model = ModelOfGame(Controller());
    const SolverMove first = model.LegalMoves().front();
    model.ApplyMove(first);
    TapTray(first.value);
    ASSERT_NE(Controller().currentState(), GameState::Playing);
    ClickButton(*scene.hud.hintButton);
    EXPECT_EQ(Hint().CurrentPhase(), Phase::Waiting);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(UntilAnswered());
    ASSERT_EQ(Hint().CurrentPhase(), Phase::Lit);
    ExpectLitWhereTheMoveIs(model, *Hint().LitMove(), "after the play: ");
}

}  // namespace
