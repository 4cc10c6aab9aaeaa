// The first level's tutorial script as the controller drives it: captions, lit cakes and trays, the
// hand over the draw button, the fade-in delays, and the end of the script.
#include "TutorialView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Deck3DView.h"
#include "Dock3DView.h"
#include "GameManager.h"
#include "LevelVisualizer.h"
#include "ModelManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "platform/CanvasGroup.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"
#include "support/TestTemplates.h"

namespace {

// Where the controller would point the hand. Most steps use it as given, but the draw step places
// the hand over the dock's draw button instead.
constexpr Vec3 kHand{120.f, 340.f, 0.f};

// Drives the tutorial by hand on a small made-up table: trays 29, 30 and 7 on layers 2, 1 and 0,
// and one dock. Each ShowPileTap shows the step in tutorialIndex and moves the index on, so a test
// can jump to a step by setting the index first.
class TutorialViewTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = HudTemplates::MakeHudScene();
        tutorial = &HudTemplates::MakeTutorial(*scene.canvas);
        GameManager& controller = *scene.controller;
        controller.tutorialView = tutorial;
        controller.showingTutorial = true;
        // The ids matter: the script looks up trays 29 and 30 by number, while 7 stands for a tray
        // it does not know. They must be in the controller's dictionary to be found.
        for (Tile3DView* tray : {&HudTemplates::MakeTray(29, 2, {0, 0, 1}), &HudTemplates::MakeTray(30, 1, {1, 1, 0}),
                                 &HudTemplates::MakeTray(7, 0, {2, 2, 2})})
            controller.TileViewsDict().Set(tray->tileID, tray);
        dockTray = &HudTemplates::MakeTray(-1, 0, {0, 1, 0});
        dock = &HudTemplates::MakeDock(0, dockTray);
        controller.CurrDockViews().emplace_back(dock);
        tutorial->InitTutorial();
    }

    // The tray must still be on the table, as the result of Find is used without a check. After a
    // test has erased an id it may not ask for that tray here.
    Tile3DView& Tray(int id) { return **scene.controller->TileViewsDict().Find(id); }
    // Needs a cake in the slot, so it cannot be used on a slot of colour -1.
    static bool CakeLit(Tile3DView& tray, std::size_t slot) {
        return tray.tilesContents[slot]->GetChildTileItem()->itemHighlight->activeSelf();
    }
    static std::vector<bool> Lit(Tile3DView& tray) {
        std::vector<bool> lit;
        for (std::size_t i = 0; i < tray.tilesContents.size(); ++i) lit.push_back(CakeLit(tray, i));
        return lit;
    }
    bool DrawButtonShown() const { return dock->drawCardButton->activeSelf(); }
    bool HandShown() const { return tutorial->tutorialHand->gameObject().activeSelf(); }
    float Alpha() const { return tutorial->tutorialCanvas->alpha; }

    HudTemplates::HudScene scene;
    TutorialView* tutorial = nullptr;
    Tile3DView* dockTray = nullptr;
    Dock3DView* dock = nullptr;
};

// Runs the script from step 0 to step 7, hiding the overlay between steps as a play does. The last
// two steps share one caption, so it is the index that tells them apart. Step 3 is the draw step,
// the one step that shows the hand and the draw button.
TEST_F(TutorialViewTest, EachStepShowsItsCaptionAndAdvances) {
    const char* const captions[] = {
        "TAP TRAY TO MATCH 3 BLUE CAKES",
        "TAP TRAY TO MATCH 3 CHERRY CAKES",
        "GAME TRAY CLEARED\nPLAY ANY TRAY",
        "NO TRAY TO PLAY\nDRAW NEW CAKE",
        "GREAT\nMATCH 3 CAKES",
        "NICE\nKEEP GOING",
        "CLEAR THE TABLE\nTO COMPLETE THE LEVEL",
        "CLEAR THE TABLE\nTO COMPLETE THE LEVEL",
    };
    for (int step = 0; step < 8; ++step) {
        tutorial->ShowPileTap(kHand, &Tray(29));
        EXPECT_EQ(tutorial->tutorialCaption->text, captions[step]) << "step " << step;
        EXPECT_EQ(tutorial->tutorialIndex, step + 1);
        EXPECT_FALSE(tutorial->dockHighlight->activeSelf());
        EXPECT_EQ(HandShown(), step == 3) << "step " << step;
        EXPECT_EQ(DrawButtonShown(), step == 3) << "step " << step;
        // Long enough for the draw step too, which waits a second before it fades in; the other
        // steps have finished their fade long before.
        World::Advance(1.5f);
        tutorial->HideTutorial();
        World::Advance(0.2f);
    }
}

// The lit slots are fixed for each step. Step 0 lights slot 1 of the tray and slots 0 and 2 of the
// dock's tray, which here all hold colour 0, although slot 0 of the tray holds it as well.
TEST_F(TutorialViewTest, TheFirstTwoStepsLightTheCakesToMatch) {
    tutorial->ShowPileTap(kHand, &Tray(29));
    EXPECT_TRUE(Tray(29).plateHighlight->activeSelf());
    EXPECT_EQ(Lit(Tray(29)), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Lit(*dockTray), (std::vector<bool>{true, false, true}));

    // A tray played: the controller hides the overlay, which switches every lit cake off.
    tutorial->HideTutorial();
    EXPECT_EQ(Lit(Tray(29)), std::vector<bool>(3, false));
    EXPECT_EQ(Lit(*dockTray), std::vector<bool>(3, false));
    EXPECT_TRUE(tutorial->highlightedTiles.empty());

    // Step 1 lights slots 1 and 2 of the tray and slot 0 of the dock's tray. In this scene they
    // hold colours 1, 0 and 0, which is no set of three, so the lighting plainly goes by slot and
    // not by colour.
    tutorial->ShowPileTap(kHand, &Tray(30));
    EXPECT_TRUE(Tray(30).plateHighlight->activeSelf());
    EXPECT_EQ(Lit(Tray(30)), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Lit(*dockTray), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(tutorial->highlightedTiles.size(), 3u);
}

// The list of lit cakes must hold real cakes only, as hiding the overlay later goes through it to
// switch them off. Of the three slots of step 0, just slot 1 of tray 29 has a model here, which
// leaves one entry.
TEST_F(TutorialViewTest, MissingCakesAreSkippedWhenLighting) {
    // The dock's tray is empty in slot 0 and 2: no model there to light.
    Tile3DView& sparse = HudTemplates::MakeTray(-1, 0, {-1, 1, -1});
    dock->docksTileView = &sparse;
    tutorial->ShowPileTap(kHand, &Tray(29));
    EXPECT_EQ(tutorial->highlightedTiles.size(), 1u);
    EXPECT_TRUE(CakeLit(Tray(29), 1));
}

// Step 2 ignores the tray it is given and lights the plates of 29 and 30, so tray 7 stays dark
// although it is the one passed in. Step 3 has to look both up again, since either may have been
// played by then.
TEST_F(TutorialViewTest, StepTwoLightsTheScriptTraysAndStepThreeTurnsThemOff) {
    tutorial->tutorialIndex = 2;
    tutorial->ShowPileTap(kHand, &Tray(7));
    EXPECT_TRUE(Tray(29).plateHighlight->activeSelf());
    EXPECT_TRUE(Tray(30).plateHighlight->activeSelf());
    EXPECT_FALSE(Tray(7).plateHighlight->activeSelf());

    // Tray 30 has been played meanwhile: it is no longer on the table and is skipped.
    scene.controller->TileViewsDict().Erase(30);
    tutorial->ShowPileTap(kHand, &Tray(7));
    EXPECT_FALSE(Tray(29).plateHighlight->activeSelf());
}

// The overlay and the hand run on separate clocks: the fade-in waits a second, while the pulse
// starts after 0.25 s behind the still invisible overlay.
TEST_F(TutorialViewTest, TheDrawStepFadesInAfterASecondAndPulsesTheHandOverTheButton) {
    tutorial->tutorialIndex = 3;
    // Over dock 0's draw button, wherever the layout put it.
    dock->drawCardButton->transform().localPosition = {-250.f, -880.f, 0.f};
    tutorial->ShowPileTap(kHand, &Tray(29));
    RectTransform& hand = *tutorial->tutorialHand;
    // The hand lies 50 to the left of the button and 80 above it: -250 - 50 = -300 and -880 + 80 =
    // -800. The position passed in as kHand is not used.
    EXPECT_EQ(hand.localPosition, (Vec3{-300.f, -800.f, 0.f}));
    EXPECT_EQ(hand.localScale, Vec3(1.5f));
    EXPECT_EQ(Alpha(), 0.f);

    World::Advance(0.95f);
    EXPECT_EQ(Alpha(), 0.f) << "the overlay waits a second at this step";
    // The pulse began after 0.25 s and shrinks the hand over 1.25 s.
    EXPECT_LT(hand.localScale.x, 1.5f);
    EXPECT_GT(hand.localScale.x, 1.f);
    // Now 1.2 s after the step was shown: the wait of one second is over and the fade has ended as
    // well.
    World::Advance(0.25f);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // Each pass jumps back to 1.5 and shrinks again.
    World::Advance(0.28f);
    EXPECT_LT(hand.localScale.x, 1.1f);
    World::Advance(0.1f);
    EXPECT_GT(hand.localScale.x, 1.45f);

    tutorial->HideTutorial();
    // A copy, because `hand` is a reference and would show any later change on both sides of the
    // comparison.
    const Vec3 stopped = hand.localScale;
    World::Advance(1.f);
    EXPECT_EQ(hand.localScale, stopped) << "hiding stops the pulse";
    EXPECT_TRUE(HandShown()) << "hiding leaves the hand as it is";
    EXPECT_TRUE(DrawButtonShown()) << "hiding leaves the draw button as it is";
}

// A play hides the overlay while the draw step is still waiting to fade in, or the next step comes
// before then: the waiting fade-in is dropped, so the old caption never shows again.
TEST_F(TutorialViewTest, AFadeInStillWaitingIsDroppedByTheNextHideOrStep) {
    for (const bool nextStep : {false, true}) {
        SCOPED_TRACE(nextStep ? "next step" : "hidden");
        // Starts the script over for each case, so that the second run does not carry on from the
        // first.
        tutorial->InitTutorial();
        tutorial->tutorialIndex = 3;
        tutorial->ShowPileTap(kHand, &Tray(29));
        // Well inside the draw step's second of waiting, so its fade-in is still pending when the
        // hide or the next step arrives.
        World::Advance(0.4f);
        if (nextStep) {
            tutorial->ShowPileTap(kHand, &Tray(29));
            World::Advance(0.3f);
            // Makes sure that the new step has really faded in; otherwise the zeros below would
            // say nothing about the hide that follows.
            ASSERT_FLOAT_EQ(Alpha(), 1.f);
        }
        tutorial->HideTutorial();
        World::Advance(0.2f);
        // Until well past the draw step's second of waiting and its fade.
        for (int frame = 0; frame < 60; ++frame) {
            // The frames start 0.6 s after the draw step was shown, or 0.9 s in the case with a
            // next step, and last a second. The old fade-in would have begun at 1 s, so it falls
            // inside the watched stretch in both cases, and checking each frame would catch even a
            // short flash.
            World::Advance(1.f / 60.f);
            ASSERT_EQ(Alpha(), 0.f) << "frame " << frame;
        }
    }
}

// Goes through the draw step first, because that is what switches the hand and the button on. Step
// 4 then has something to hide.
TEST_F(TutorialViewTest, OtherStepsFadeInAtOnceAndHideTheHandAndTheDrawButton) {
    tutorial->tutorialIndex = 3;
    tutorial->ShowPileTap(kHand, &Tray(29));
    World::Advance(1.5f);
    tutorial->ShowPileTap(kHand, &Tray(29));
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(DrawButtonShown());
    // The hand is moved to the given position even though it is hidden at this step.
    EXPECT_EQ(tutorial->tutorialHand->localPosition, kHand);
    World::Advance(0.1f);
    // Halfway after 0.1 s and full after 0.2 s: this step has no wait, unlike the draw step before
    // it.
    EXPECT_GT(Alpha(), 0.f);
    EXPECT_LT(Alpha(), 1.f);
    World::Advance(0.1f);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
}

// The list is changed in place, in its first three entries. Tray 29 gives 0, 3, 2 and tray 30
// gives 0, 1, 2; another tray leaves the list alone. A list of two is too short and stays as it
// is, and in a list of four the last entry is kept.
TEST_F(TutorialViewTest, TheDrawStepRewritesTheDeckTrayAfterTrayTwentyNineOrThirty) {
    const struct {
        int pointedTray;
        ColorList deck;
        ColorList want;
    } cases[] = {
        {29, {4, 4, 4}, {0, 3, 2}},
        {30, {4, 4, 4}, {0, 1, 2}},
        {7, {4, 5, 6}, {4, 5, 6}},
        {29, {4, 4}, {4, 4}},
        {30, {4, 4, 4, 4}, {0, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        // Worked on as a copy, since the call writes to its argument and the table is constant.
        ColorList deck = c.deck;
        TutorialView::SetDrawStepColours(c.pointedTray, deck);
        EXPECT_EQ(deck, c.want) << "tray " << c.pointedTray;
    }
}

// The index stops at 8, one past the last step, so that further requests from the controller are
// harmless: they hide the overlay and leave the last caption in place. Only InitTutorial leads
// back to step 0.
TEST_F(TutorialViewTest, AfterTheLastStepEveryRequestHidesTheOverlayAndTheStepStaysAtEight) {
    tutorial->tutorialIndex = 7;
    tutorial->ShowPileTap(kHand, &Tray(29));
    World::Advance(0.3f);
    ASSERT_FLOAT_EQ(Alpha(), 1.f);
    for (int request = 0; request < 3; ++request) {
        tutorial->ShowPileTap(kHand, &Tray(29));
        EXPECT_EQ(tutorial->tutorialIndex, 8);
        World::Advance(0.3f);
        EXPECT_EQ(Alpha(), 0.f);
        EXPECT_EQ(tutorial->tutorialCaption->text, "CLEAR THE TABLE\nTO COMPLETE THE LEVEL");
        EXPECT_FALSE(DrawButtonShown()) << "the draw button is hidden on every request";
    }
    // Building level 0 again starts the script over.
    tutorial->InitTutorial();
    tutorial->ShowPileTap(kHand, &Tray(29));
    EXPECT_EQ(tutorial->tutorialCaption->text, "TAP TRAY TO MATCH 3 BLUE CAKES");
}

// Here the controller chooses the tray itself. Tray 29 is on layer 2, above 30 on layer 1 and 7 on
// layer 0, so step 0 lights its plate.
TEST_F(TutorialViewTest, TheControllerPointsAtTheHighestTrayOnTheTable) {
    scene.controller->ShowTutorialTap(false);
    EXPECT_TRUE(Tray(29).plateHighlight->activeSelf());
    EXPECT_FALSE(Tray(30).plateHighlight->activeSelf());
    EXPECT_EQ(tutorial->tutorialIndex, 1);
}

}  // namespace

// The first level built by the real controller and level builder on the small test templates: the
// tutorial's first step after the opening draw, and the draw step reading the controller's deck.
namespace {

// Reads the whole file in binary mode, so that the text reaches the level loader byte for byte. A
// file that cannot be opened gives an empty string and no error here.
std::string ReadLevelFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the real controller, level builder, deck and tutorial on the shipped first level. It
// checks what the hand-driven tests above take for granted: that the controller calls the tutorial
// at the right moment and that the script's tray numbers and slots fit the level.
class TutorialOnTheFirstLevelTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        RectTransform& canvas = HudTemplates::MakeCanvas();
        ModelManager& model = TestTemplates::MakeModel(6);
        model.levelsFromFiles.push_back(
            {"level_000.json", ReadLevelFile(std::string(CAKEDOCK_SOURCE_DIR) + "/levels/level_000.json")});
        TestTemplates::MakeSounds();

        LevelVisualizer& builder = *GameObject::Create("Builder")->AddComponent<LevelVisualizer>();
        builder.levelRoot = &GameObject::Create("LevelRoot")->transform();
        builder.uiCavnasRoot = &canvas;
        builder.tileTemplate = TestTemplates::TrayTemplate();
        builder.deckTileTemplate = TestTemplates::TrayTemplate();
        builder.dockTemplate = TestTemplates::DockTemplate();
        // The templates are functions that make an object under a given parent, so a bare UI
        // object is enough where a test does not look at the button's or the sign's parts.
        builder.drawButtonTemplate = [](Transform* parent) { return GameObject::CreateUI("DrawButton", parent); };
        builder.clearIndicationTemplate = [](Transform* parent) { return GameObject::CreateUI("Cleared", parent); };
        builder.deckHolder = &TestTemplates::MakeDeck().transform();
        builder.docksHolder = &GameObject::Create("Docks")->transform();
        builder.animTime = 0.6f;
        builder.animDelayIncrement = 0.04f;

        tutorial = &HudTemplates::MakeTutorial(canvas);
        // The controller is added last and its fields are filled before any frame runs, so it
        // finds the model, builder and tutorial in place when the frames begin.
        game = GameObject::Create("Game")->AddComponent<GameManager>();
        game->modelManager = &model;
        game->visualizer = &builder;
        game->canvasRect = &canvas;
        game->uiManager = &HudTemplates::MakeHud(canvas);
        game->tutorialView = tutorial;
        game->levelIndex = 0;
    }

    // Until the opening draw has ended and shown the first step.
    void PlayUntilTheFirstStep() {
        // Waits for the index to leave 0 instead of for a fixed time, as the length of the opening
        // draw depends on the animation settings. The limit of 1200 frames, 20 s at 60 a second,
        // keeps a script that does not start from hanging the test.
        for (int frame = 0; frame < 60 * 20 && tutorial->tutorialIndex == 0; ++frame) Frames(1);
        ASSERT_EQ(tutorial->tutorialIndex, 1) << "the first step never showed";
    }

    static bool CakeLit(Tile3DView& tray, std::size_t slot) {
        TileItemView3D* cake = tray.tilesContents[slot]->GetChildTileItem();
        // Unlike its namesake above, this accepts a slot without a cake or a cake without a
        // highlight, and reports it as not lit.
        return cake && cake->itemHighlight && cake->itemHighlight->activeSelf();
    }

    TutorialView* tutorial = nullptr;
    GameManager* game = nullptr;
};

// The slots lit by step 0 must fit the real level: slot 1 of tray 27 and slots 0 and 2 of the
// dock's tray, which both hold colour 0 after the draw.
TEST_F(TutorialOnTheFirstLevelTest, TheOpeningDrawShowsTheFirstStepOnTheHighestTray) {
    PlayUntilTheFirstStep();
    EXPECT_TRUE(game->showingTutorial);
    EXPECT_EQ(tutorial->tutorialCaption->text, "TAP TRAY TO MATCH 3 BLUE CAKES");
    // Trays 27 and 28 lie on the top layer; 27 was registered first.
    Tile3DView& pointed = **game->TileViewsDict().Find(27);
    EXPECT_TRUE(pointed.plateHighlight->activeSelf());
    EXPECT_TRUE(CakeLit(pointed, 1));
    Tile3DView& dockTray = *game->CurrDockViews()[0]->docksTileView;
    EXPECT_EQ(*dockTray.tileData, (ColorList{0, 2, 0}));
    EXPECT_TRUE(CakeLit(dockTray, 0));
    EXPECT_TRUE(CakeLit(dockTray, 2));
    EXPECT_FALSE(game->CurrDockViews()[0]->drawCardButton->activeSelf());
}

TEST_F(TutorialOnTheFirstLevelTest, TheDrawStepRewritesTheControllersDeckTopAndShowsIt) {
    PlayUntilTheFirstStep();
    Tile3DView* deckTop = game->GetDeckTop();
    ASSERT_NE(deckTop, nullptr);
    // The starting colours are checked first, because the rewrite to 0, 1, 2 changes only the last
    // entry. If the level already had that tray on top, the test could not see the rewrite.
    ASSERT_EQ(*deckTop->tileData, (ColorList{0, 1, 1}));

    tutorial->tutorialIndex = 3;
    // Pointing at tray 30 selects the colours 0, 1, 2. The hand position may be zero, since the
    // draw step takes its place from the button.
    tutorial->ShowPileTap({0.f, 0.f, 0.f}, *game->TileViewsDict().Find(30));
    EXPECT_EQ(*deckTop->tileData, (ColorList{0, 1, 2}));
    // The tray was refreshed from its rewritten list.
    EXPECT_EQ(deckTop->tilesContents[2]->GetTileItemValue(), 2);
    EXPECT_TRUE(game->CurrDockViews()[0]->drawCardButton->activeSelf());
}

}  // namespace
