// The end screen: its title and button after a win or a loss, the unlock widget's steps and
// captions before and after the fill, the unlock sound, and the button that waits for the fade.
#include "GameOverView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelManager.h"
#include "Views/EndScreenUnlockView.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransformUtility.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"

namespace {

// Fixture that builds a fresh HUD scene with an end screen for each test. Tests open the screen
// through Open, move time forward by hand and then read the screen's and the widget's public
// fields.
class GameOverViewTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The order matters: the end screen is made on the scene's canvas, and the widget is then
        // taken from the screen.
        scene = HudTemplates::MakeHudScene();
        screen = &HudTemplates::MakeEndScreen(*scene.canvas);
        widget = screen->endScreenUnlockView.Get();
    }

    // The callback only counts, so a test can tell whether the button passed control on, and how
    // often.
    void Open(bool won, int levelIndex) {
        screen->InitEndScreen(won, levelIndex, [this] { ++continued; });
    }

    // A press on the button where the player sees it, in the next frame.
    void PressButton() {
        // The tap position comes from the button's current rectangle, so the press takes the input
        // route and is subject to the button's interactable state, unlike a direct call to
        // EndGameButtonClicked.
        const Vec2 centre = RectTransformUtility::ScreenRect(*screen->endGameButton->gameObject().rectTransform()).center();
        Input::InjectTap(centre);
        Frames(2);
    }

    HudTemplates::HudScene scene;
    GameOverView* screen = nullptr;
    EndScreenUnlockView* widget = nullptr;
    // GoogleTest makes a new fixture object for each test, so the count starts at zero every time.
    int continued = 0;
};

TEST_F(GameOverViewTest, AWinShowsTheProgressTowardsTheNextUnlock) {
    const struct {
        // The index is zero-based while the title counts from one. The step before the win is the
        // distance from the start of the current stretch: index 4 opens the stretch of 8, so it
        // has step 0 and 8 levels left before the fill, 7 after.
        int levelIndex;
        const char* title;
        int totalSteps, stepBefore;
        const char* captionBefore;
        const char* captionAfter;
        const char* picture;
        bool unlockSound;
    } cases[] = {
        {0, "TABLE CLEARED\nLEVEL 1 COMPLETE", 4, 0, "UNLOCKS IN <color=#FEF123>4</color> LEVELS",
         "UNLOCKS IN <color=#FEF123>3</color> LEVELS", "unlock0", false},
        {2, "TABLE CLEARED\nLEVEL 3 COMPLETE", 4, 2, "UNLOCKS IN <color=#FEF123>2</color> LEVELS",
         "UNLOCKS IN <color=#FEF123>1</color> LEVEL", "unlock0", false},
        {3, "TABLE CLEARED\nLEVEL 4 COMPLETE", 4, 3, "UNLOCKS IN <color=#FEF123>1</color> LEVEL",
         "UNLOCKS <color=#FEF123>NOW</color>", "unlock0", true},
        {4, "TABLE CLEARED\nLEVEL 5 COMPLETE", 8, 0, "UNLOCKS IN <color=#FEF123>8</color> LEVELS",
         "UNLOCKS IN <color=#FEF123>7</color> LEVELS", "unlock1", false},
        {28, "TABLE CLEARED\nLEVEL 29 COMPLETE", 8, 7, "UNLOCKS IN <color=#FEF123>1</color> LEVEL",
         "UNLOCKS <color=#FEF123>NOW</color>", "unlock3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        LogCapture log;
        // The sounds of the previous case must go first, or the unlock sound of index 3 would be
        // counted again for index 4.
        Sounds().ClearPlayed();
        Open(true, c.levelIndex);
        EXPECT_TRUE(screen->gameObject().activeSelf());
        EXPECT_EQ(screen->titleText->text, c.title);
        EXPECT_EQ(screen->buttonImage->sprite, screen->continueButton);
        // From the second case on, the previous win left the widget fully visible, so this also
        // proves that opening hides it again.
        EXPECT_EQ(widget->canvasGroup->alpha, 0.f);

        // The widget starts once the screen has faded in.
        World::Advance(1.05f);
        // Dropping the six letters of "unlock" leaves the picture's number, so "unlock3" expects
        // "presentIndex 3". Comparing the whole list also rules out a second debug message.
        EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{"presentIndex " + std::string(c.picture).substr(6)});
        EXPECT_EQ(widget->totalSteps, c.totalSteps);
        // The step already includes this win, although the caption below still shows the count
        // before it.
        EXPECT_EQ(widget->currentStep, c.stepBefore + 1);
        EXPECT_EQ(widget->fillImage->sprite->name, c.picture);
        EXPECT_EQ(widget->fillBGImage->sprite->name, c.picture);
        EXPECT_EQ(widget->bottomLevelsLeftText->text, c.captionBefore) << "the caption waits for the fill";
        EXPECT_FALSE(widget->backParticles->activeSelf());

        World::Advance(1.05f);
        // For index 2 the fill ends at 3 of 4 steps, 0.75.
        EXPECT_FLOAT_EQ(widget->fillImage->fillAmount, static_cast<float>(c.stepBefore + 1) / static_cast<float>(c.totalSteps));
        EXPECT_EQ(widget->bottomLevelsLeftText->text, c.captionAfter);
        EXPECT_FLOAT_EQ(widget->canvasGroup->alpha, 1.f);
        EXPECT_TRUE(widget->backParticles->activeSelf());
        const std::vector<std::string> sounds = Sounds().PlayedNames();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "newCakeUnlocked"), c.unlockSound ? 1 : 0);
        EXPECT_FALSE(screen->noMoreUnlocks);
        // Called directly to close the screen, so the next case opens it anew.
        screen->EndGameButtonClicked();
    }
}

TEST_F(GameOverViewTest, TheFillStartsFromTheStepBeforeThisWin) {
    Open(true, 5);  // step 1 of 8 towards the unlock at 12
    // The frame in which the screen has faded in: the widget shows, and its fill has not moved yet.
    while (!screen->endGameButton->interactable) Frames(1);
    // Index 5 is one past the stretch's start at 4, so the fill begins at 0.125 and heads for
    // 0.25.
    EXPECT_FLOAT_EQ(widget->fillImage->fillAmount, 1.f / 8.f);
    World::Advance(0.5f);
    EXPECT_GT(widget->fillImage->fillAmount, 1.f / 8.f);
    EXPECT_LT(widget->fillImage->fillAmount, 2.f / 8.f);
}

TEST_F(GameOverViewTest, PastTheLastUnlockTheWidgetStaysHiddenUntilAnUnlockLiesAheadAgain) {
    // Index 28 completes the last unlock, so 29 is the first index with nothing ahead; 40 lies
    // well beyond it.
    for (const int levelIndex : {29, 40}) {
        LogCapture log;
        widget->canvasGroup->alpha = 1.f;  // as a previous win left it
        Open(true, levelIndex);
        // Longer than the 2.1 seconds in which a win with an unlock ahead shows its widget and
        // fills it, so a late start would be caught.
        World::Advance(2.5f);
        EXPECT_TRUE(screen->noMoreUnlocks);
        EXPECT_EQ(widget->canvasGroup->alpha, 0.f);
        EXPECT_FALSE(widget->backParticles->activeSelf());
        EXPECT_FALSE(log.Contains("presentIndex ")) << levelIndex;
        screen->EndGameButtonClicked();
    }
    // The level order wrapped back to the first level: its unlock shows and advances again.
    Open(true, 0);
    World::Advance(2.2f);
    // The flag was set by the wins above and has to be cleared on a later opening, as the same
    // screen object is reused.
    EXPECT_FALSE(screen->noMoreUnlocks);
    EXPECT_EQ(widget->currentStep, 1);
    EXPECT_EQ(widget->bottomLevelsLeftText->text, "UNLOCKS IN <color=#FEF123>3</color> LEVELS");
}

TEST_F(GameOverViewTest, ALossNamesTheLevelAndNeverTouchesTheWidget) {
    LogCapture log;
    // A marker text that any caption update would overwrite.
    widget->bottomLevelsLeftText->text = "untouched";
    Open(false, 7);
    EXPECT_EQ(screen->titleText->text, "LEVEL 8 FAILED");
    EXPECT_EQ(screen->buttonImage->sprite, screen->tryAgainButton);
    World::Advance(2.5f);
    EXPECT_EQ(widget->canvasGroup->alpha, 0.f);
    EXPECT_FALSE(widget->backParticles->activeSelf());
    EXPECT_EQ(widget->bottomLevelsLeftText->text, "untouched");
    EXPECT_FALSE(log.Contains("presentIndex "));
    EXPECT_TRUE(screen->endGameButton->IsInteractable());
}

TEST_F(GameOverViewTest, TheButtonWorksOnlyOnceTheScreenHasFadedIn) {
    Open(false, 0);
    EXPECT_EQ(screen->mainCanvasGroup->alpha, 0.f);
    PressButton();
    World::Advance(0.85f);
    // The first press came at alpha 0, this one comes partway through the fade; both must be
    // ignored.
    PressButton();
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_LT(screen->mainCanvasGroup->alpha, 1.f);

    World::Advance(0.1f);
    EXPECT_FLOAT_EQ(screen->mainCanvasGroup->alpha, 1.f);
    PressButton();
    // Exactly one: the two early presses were dropped, not held back until the button became
    // interactable.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(screen->gameObject().activeSelf());

    // Opened again, the button still runs the callback once per press.
    Open(true, 1);
    World::Advance(1.05f);
    PressButton();
    // Two and not three, so the second opening replaced the first callback instead of adding to
    // it.
    EXPECT_EQ(continued, 2);
}

// Needs no scene, because ProgressText is called on the class and depends only on the number
// passed in.
TEST(EndScreenUnlockView, TheCaptionCountsTheLevelsLeft) {
    const struct {
        int left;
        const char* want;
    } cases[] = {
        {0, "UNLOCKS <color=#FEF123>NOW</color>"},
        {1, "UNLOCKS IN <color=#FEF123>1</color> LEVEL"},
        {2, "UNLOCKS IN <color=#FEF123>2</color> LEVELS"},
        {9, "UNLOCKS IN <color=#FEF123>9</color> LEVELS"},
    };
    // Zero has its own wording and one takes the singular; from two on the plural is used.
    for (const auto& c : cases) EXPECT_EQ(EndScreenUnlockView::ProgressText(c.left), c.want);
}

}  // namespace
