// The tutorial of the first level (levels/level_000.json), played on the real scene as a new
// player would: tap the tray it points at, draw when the hand shows, read each step's caption and
// what it lights, until the table is clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "TutorialView.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Input.h"
#include "platform/RectTransformUtility.h"
#include "platform/Text.h"
#include "solver/SolverModel.h"
#include "support/SceneFixture.h"

namespace {

constexpr int kDraw = -1;

struct TutorialStep {
    const char* caption;
    int pointedAt;                    // the tray the step is about
    int action;                       // the tray to tap, or kDraw
    std::set<int> litTraySlots;       // cakes lit on the pointed tray
    std::set<int> litDockSlots;       // cakes lit on dock 0's tray
    std::set<int> plateHighlights;    // trays whose plate is lit
    // Where the (hidden) hand is put: on the tray the step is about, except at the draw step (over
    // the draw button, shown) and the last step (parked aside).
    bool handOnTray = true;
};

// The first level: trays 27 and 28 on the top layer, 28 covering 29 (bottom layer) and 30 (middle
// layer), which covers 31 and 32. The player follows the hint and plays 29 at the third caption.
const TutorialStep kScript[] = {
    {"TAP TRAY TO MATCH 3 BLUE CAKES", 27, 27, {1}, {0, 2}, {27}},
    {"TAP TRAY TO MATCH 3 CHERRY CAKES", 28, 28, {1, 2}, {0}, {28}},
    {"GAME TRAY CLEARED\nPLAY ANY TRAY", 30, 29, {}, {}, {29, 30}},
    {"NO TRAY TO PLAY\nDRAW NEW CAKE", 30, kDraw, {}, {}, {}, false},
    {"GREAT\nMATCH 3 CAKES", 30, 30, {}, {}, {}},
    {"NICE\nKEEP GOING", 31, 31, {}, {}, {}},
    {"CLEAR THE TABLE\nTO COMPLETE THE LEVEL", 32, 32, {}, {}, {}},
};

class TutorialPlayTest : public SceneTest {
protected:
    TutorialView& Tutorial() { return *scene.hud.tutorial; }
    std::string Caption() { return Tutorial().tutorialCaption->text; }
    float OverlayAlpha() { return Tutorial().tutorialCanvas->alpha; }
    bool HandShown() { return Tutorial().tutorialHand->gameObject().activeSelf(); }
    GameObject& DrawButton() { return *Docks()[0]->drawCardButton; }

    // The tray the tutorial points at: the highest on the table, the first registered among equals.
    int HighestTray() {
        int chosen = -1;
        int level = -1;
        for (const auto& [id, view] : Controller().TileViewsDict())
            if (view && view->tileLevel > level) {
                chosen = id;
                level = view->tileLevel;
            }
        return chosen;
    }

    static bool CakeLit(const Tile3DView& tray, std::size_t slot) {
        const TileItemView3D* cake = tray.tilesContents[slot]->GetChildTileItem();
        return cake && cake->itemHighlight && cake->itemHighlight->activeSelf();
    }

    void ExpectLit(const Tile3DView& tray, const std::set<int>& lit, const std::string& what) {
        for (std::size_t slot = 0; slot < tray.tilesContents.size(); ++slot)
            EXPECT_EQ(CakeLit(tray, slot), lit.count(static_cast<int>(slot)) > 0) << what << " slot " << slot;
    }

    void ExpectStepShows(const TutorialStep& step) {
        EXPECT_EQ(Caption(), step.caption);
        EXPECT_FLOAT_EQ(OverlayAlpha(), 1.f);
        EXPECT_EQ(HighestTray(), step.pointedAt);
        Tile3DView* pointed = Tray(step.pointedAt);
        ASSERT_NE(pointed, nullptr);
        ExpectLit(*pointed, step.litTraySlots, "pointed tray");
        ExpectLit(*Docks()[0]->docksTileView, step.litDockSlots, "dock tray");
        // Cakes of a level built over since are gone from the board, and so from the count.
        const auto lit = std::count_if(Tutorial().highlightedTiles.begin(), Tutorial().highlightedTiles.end(),
                                       [](const Ref<TileItemView3D>& cake) { return static_cast<bool>(cake); });
        EXPECT_EQ(static_cast<std::size_t>(lit), step.litTraySlots.size() + step.litDockSlots.size());
        for (const auto& [id, view] : Controller().TileViewsDict())
            EXPECT_EQ(view->plateHighlight->activeSelf(), step.plateHighlights.count(id) > 0) << "plate of tray " << id;

        const bool drawStep = step.action == kDraw;
        EXPECT_EQ(HandShown(), drawStep);
        EXPECT_EQ(DrawButton().activeInHierarchy(), drawStep) << "the tutorial shows the draw button only to draw";
        if (drawStep) {
            // The hand points at the button it asks for.
            const Rect hand = RectTransformUtility::ScreenRect(*Tutorial().tutorialHand);
            const Rect button = RectTransformUtility::ScreenRect(*DrawButton().rectTransform());
            const bool overlap = hand.min.x <= button.max.x && button.min.x <= hand.max.x &&
                                 hand.min.y <= button.max.y && button.min.y <= hand.max.y;
            EXPECT_TRUE(overlap) << "the hand is away from the draw button";
        } else if (step.handOnTray) {
            const Vec2 at = Controller().WorldToRect(pointed->transform().position());
            EXPECT_LT(glm::length(Vec2(Tutorial().tutorialHand->localPosition) - at), 1e-3f);
        }
    }
};

TEST_F(TutorialPlayTest, TheFirstLevelIsWonByFollowingTheTutorial) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    for (std::size_t i = 0; i < std::size(kScript); ++i) {
        const TutorialStep& step = kScript[i];
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(Tutorial().tutorialIndex, static_cast<int>(i) + 1) << "one step per finished play or draw";
        ExpectStepShows(step);
        if (step.action == kDraw) {
            // Nothing on the table fits the dock: the tutorial had the deck's top tray made to fit.
            EXPECT_TRUE(Logs().Contains("No More Moves"));
            EXPECT_EQ(*Controller().GetDeckTop()->tileData, (ColorList{0, 1, 2}));
            ClickButton(*DrawButton().GetComponent<Button>());
            EXPECT_EQ(Controller().currentState(), GameState::CardMovingFromDeckToDock);
        } else {
            const ColorList& dock = *Docks()[0]->docksTileView->tileData;
            const bool dockCleared = std::all_of(dock.begin(), dock.end(), [](int c) { return c == -1; });
            TapTray(step.action);
            ASSERT_EQ(Logs().Count("TileClicked" + std::to_string(step.action)), 1);
            // A tray played into a cleared dock flies in whole: its play is over at once.
            EXPECT_EQ(Controller().currentState() == GameState::ResolvingDock, !dockCleared);
        }
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
    EXPECT_TRUE(Logs().Contains("Game Over! Won"));
    EXPECT_TRUE(Controller().TileViewsDict().Empty());
}

// Every line of play that the first level allows while its tutorial runs (the solver's model lists
// them; they are few, since the first captions leave one tray to play), carried out on the real
// scene: after each move the game has shown the step the model expects, its dock and draw button
// stand as the model's, and the draw step deals the tray the model deals.
TEST_F(TutorialPlayTest, EveryLineOfTheFirstLevelPlaysItsStepsAsTheSolverDoes) {
    std::vector<std::vector<SolverMove>> lines;
    std::vector<SolverMove> line;
    std::function<void(const SolverModel&)> collect = [&](const SolverModel& m) {
        if (m.IsOver()) {
            lines.push_back(line);
            return;
        }
        for (const SolverMove& move : m.LegalMoves()) {
            SolverModel next = m;
            next.ApplyMove(move);
            line.push_back(move);
            collect(next);
            line.pop_back();
        }
    };
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    const SolverModel start(Model().Level(0), true);
    collect(start);
    ASSERT_GE(lines.size(), 2u);
    ASSERT_LE(lines.size(), 40u) << "a longer walk belongs in the solver's tests alone";

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<SolverMove>& moves = lines[i];
        std::string name = "line";
        for (const SolverMove& move : moves) name += " " + ToString(move);
        SCOPED_TRACE(name);
        // The level is built again for each line, as the restart key does.
        if (i > 0) PressKey(Key::R);
        ASSERT_TRUE(RunUntilPlaying());
        ASSERT_TRUE(Settle());
        SolverModel model = start;
        for (const SolverMove& move : moves) {
            if (move.IsDraw()) {
                ASSERT_TRUE(DrawButton().activeInHierarchy());
                ASSERT_EQ(*Controller().GetDeckTop()->tileData, model.Pile().back().colors);
                ClickButton(*DrawButton().GetComponent<Button>());
            } else {
                TapTray(move.value);
            }
            model.ApplyMove(move);
            ASSERT_TRUE(Settle());
            ASSERT_EQ(Tutorial().tutorialIndex, model.TutorialIndex()) << "after " << ToString(move);
            if (model.IsOver()) break;
            EXPECT_EQ(*Docks()[0]->docksTileView->tileData, model.DockLists()[0]) << "after " << ToString(move);
            EXPECT_EQ(DrawButton().activeInHierarchy(), model.DrawButtonShown(0)) << "after " << ToString(move);
        }
        EXPECT_EQ(Controller().currentState(), GameState::GameOver);
        EXPECT_EQ(Logs().Count("Game Over! Won"), static_cast<int>(i) + 1);
    }
}

TEST_F(TutorialPlayTest, TheDrawStepFadesInASecondLateWithAPulsingHand) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    for (const int id : {27, 28, 29}) {
        TapTray(id);
        if (id != 29) {
            ASSERT_TRUE(Settle());
        }
    }
    // Tray 29 flew whole into the cleared dock: its play was over at once and asked for step 3.
    ASSERT_EQ(Caption(), kScript[3].caption);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.f);
    Frames(54);  // 0.9 s
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.f);
    Frames(18);  // 1.2 s: the delay of 1 s and the fade of 0.15 s are over
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1.f);
    // The hand shrinks from 1.5 and starts again, over and over.
    const float scale = Tutorial().tutorialHand->localScale.x;
    EXPECT_LT(scale, 1.5f);
    EXPECT_GE(scale, 1.f);
    Frames(75);
    EXPECT_NE(Tutorial().tutorialHand->localScale.x, scale);
    EXPECT_TRUE(HandShown());
}

TEST_F(TutorialPlayTest, APlayerWhomNoTrayFitsCanStillDraw) {
    // The tutorial hides the draw button so that the player plays the tray it points at; here no
    // tray fits the opening dock, and the deck holds one more tray.
    BuildGame(0, Fixture("play/tutorial_no_fit"));
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Controller().showingTutorial);
    ASSERT_EQ(Caption(), kScript[0].caption);
    ASSERT_EQ(Controller().currentState(), GameState::Playing);
    EXPECT_TRUE(ButtonShown(0)) << "no tray fits and the deck holds a tray, but the draw button is hidden";

    // The solver's model of the level shows it too.
    const SolverModel model(Model().Level(0), true);
    EXPECT_TRUE(model.DrawButtonShown(0));
    EXPECT_FALSE(model.IsOver());

    // The draw leaves the deck empty with still no tray fitting: the level is lost.
    ASSERT_NO_FATAL_FAILURE(PressDraw(0));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(DockColours(0), (ColorList{0, 0, 2}));
    EXPECT_EQ(Controller().currentState(), GameState::GameOver);
}

TEST_F(TutorialPlayTest, BuildingTheFirstLevelAgainStartsTheTutorialOver) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    TapTray(27);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Caption(), kScript[1].caption);

    Input::InjectKeyUp(Key::R);
    Step();
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Tutorial().tutorialIndex, 1);
    ExpectStepShows(kScript[0]);
}

TEST_F(TutorialPlayTest, NoStepShowsOnAnyOtherLevel) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Caption(), kScript[0].caption);

    // On to the second level with the HUD's button.
    ClickButton(*scene.hud.nextButton);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Controller().levelIndex, 1);
    EXPECT_FALSE(Controller().showingTutorial);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.f) << "the overlay faded out";
    EXPECT_EQ(Tutorial().tutorialIndex, 1) << "no step was asked for after the opening draw";
    EXPECT_TRUE(Tutorial().highlightedTiles.empty());
    EXPECT_TRUE(DrawButton().activeInHierarchy()) << "the draw button is the player's, not the tutorial's";

    int playable = -1;
    for (const auto& [id, view] : Controller().TileViewsDict())
        if (playable == -1 && !view->isBlocked && Controller().CheckTileMatchesDock(id, 0)) playable = id;
    ASSERT_NE(playable, -1);
    TapTray(playable);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Tutorial().tutorialIndex, 1);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.f);
    EXPECT_EQ(Caption(), kScript[0].caption) << "the caption is left as it was, unseen";
    for (const auto& [id, view] : Controller().TileViewsDict()) EXPECT_FALSE(view->plateHighlight->activeSelf()) << id;
}

}  // namespace
