// The end screen's unlock pictures against the catalogue: the picture that fills up towards an
// unlock is the cake that the unlock level then puts on the table.
#include <gtest/gtest.h>

#include <string>

#include "CakeUnlocks.h"
#include "GameManager.h"
#include "GameOverView.h"
#include "ModelManager.h"
#include "TileView3D.h"
#include "Views/EndScreenUnlockView.h"
#include "app/Palette.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"

namespace {

class UnlockPlanTest : public SceneTest {};

TEST_F(UnlockPlanTest, TheSceneUnlocksTheCakesOfThePlan) {
    BuildGame(0);
    ASSERT_TRUE(RunUntilPlaying());
    // The expected vector is built from the plan's own range, so a changed order fails here as
    // well as a changed value.
    ASSERT_EQ(Model().UnlocksIndexList(), std::vector<int>(CakeUnlocks::LEVELS.begin(), CakeUnlocks::LEVELS.end()));
    // The loop below uses one index for both lists, so a length mismatch has to stop the test
    // before it reads past the shorter one.
    ASSERT_EQ(Model().unlockImages.size(), CakeUnlocks::COLOURS.size());
    for (std::size_t i = 0; i < CakeUnlocks::COLOURS.size(); ++i)
        EXPECT_EQ(Model().unlockImages[i]->name, std::string(Palette::Style(CakeUnlocks::COLOURS[i]).name) + " cake")
            << "unlock " << i;
}

// Winning the level before an unlock fills the picture of the cake that the next level shows.
class UnlockLevels : public UnlockPlanTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(UnlockLevels, TheLevelAfterUnlocksNowShowsTheUnlockedCake) {
    const std::size_t i = GetParam();
    const int unlockLevel = CakeUnlocks::LEVELS[i];
    // Play starts one level short of the unlock: for an unlock at level 5 the game is built at 4,
    // and the win leads to 5.
    BuildGame(unlockLevel - 1);
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(Settle());
    PressKey(Key::G);
    ASSERT_EQ(Controller().currentState(), GameState::GameOver);
    GameOverView& end = *scene.hud.gameOver;
    // The button takes a click only once it is interactable, so the test steps the game until then
    // instead of counting frames.
    ASSERT_TRUE(RunUntil([&] { return end.endGameButton->interactable; }));
    StepFor(1.5f);
    EndScreenUnlockView& widget = *end.endScreenUnlockView;
    EXPECT_EQ(widget.bottomLevelsLeftText->text, "UNLOCKS <color=#FEF123>NOW</color>");
    EXPECT_EQ(widget.fillImage->sprite, Model().unlockImages[i]);

    ClickButton(*end.endGameButton);
    ASSERT_TRUE(RunUntilPlaying());
    // Without this check a wrong level that happens to hold the same colour could pass the search
    // below.
    ASSERT_EQ(Controller().levelIndex, unlockLevel);
    bool shown = false;
    // LEVELS and COLOURS are paired by index, and one matching slot on one tray is enough.
    for (const auto& [id, tray] : Controller().TileViewsDict())
        for (int c : *tray->tileData) shown = shown || c == CakeUnlocks::COLOURS[i];
    EXPECT_TRUE(shown) << "the unlocked cake is not on the table";
}

// The end of Range is exclusive, so the parameter stays a valid index into LEVELS.
INSTANTIATE_TEST_SUITE_P(EachUnlock, UnlockLevels, testing::Range<std::size_t>(0, CakeUnlocks::LEVELS.size()),
                         [](const testing::TestParamInfo<std::size_t>& unlock) {
                             // The suffix must be unique within the suite and made of letters,
                             // digits and underscores, so two equal entries in LEVELS would clash.
                             return "level_" + std::to_string(CakeUnlocks::LEVELS[unlock.param]);
                         });

}  // namespace
