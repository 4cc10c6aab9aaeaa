// The HUD as the resolve routine drives it: combo counting and its award, the floating texts, the
// plates award after the plate has landed, and what a rebuild leaves behind.
#include "UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CollectionIndicationView.h"
#include "ComboCollectionView.h"
#include "EffectView.h"
#include "GameManager.h"
#include "ModelManager.h"
#include "PlatesCollectionView.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"

namespace {

// No test here reads a text's position back, so the spot itself does not matter.
constexpr Vec3 kDock{0.f, -6.f, -1.f};

// The result has one entry per slot, so comparing it with a vector of five also checks the row's
// length. A null slot counts as dark, since the && stops before it is dereferenced.
std::vector<bool> Lit(const CollectionView& row) {
    std::vector<bool> lit;
    for (const auto& slot : row.indicationsViews) lit.push_back(slot && slot->completeIndication->activeSelf());
    return lit;
}

class UIManagerTest : public HeadlessTest {
protected:
    // The order matters: the HUD is built on the scene's canvas, and the controller must hold it
    // before a test drives an award through the two of them.
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = HudTemplates::MakeHudScene();
        hud = &HudTemplates::MakeHud(*scene.canvas);
        scene.controller->uiManager = hud;
        // A table with cakes, so that the deck award has colours to deal from.
        LevelData& level = scene.controller->CurrLevelData();
        // Three units per tray, matching the three colours given to the single tray below.
        level.tileUnits = 3;
        level.tiles.emplace_back();
        *level.tiles.back().unitColors = {0, 1, 2};
    }

    // The thresholds go into the controller's own level record before the HUD is built from it. A
    // second call within a test acts as a rebuild on the same scene.
    void StartLevel(int levelIndex, int comboThreshold, int platesThreshold) {
        LevelData& level = scene.controller->CurrLevelData();
        level.numComboForDeckTile = comboThreshold;
        level.numClearPlatesForDeckTile = platesThreshold;
        hud->InitUIManager(levelIndex, level);
        Frames(1);
    }

    // One complete match, in the resolve routine's order: count, award test, then a third of a second
    // later (the resolve effect's end point) the floating text and the row mark.
    bool Match(int colorIndex = 0) {
        // Counting comes first so that the award test sees this match included: with a threshold
        // of 5, the fifth match tests with the counter at 5.
        hud->IncreamentComboCounter();
        const bool awarded = hud->AwardComboPlateIfNeeded();
        // Because the mark comes a third of a second after the award test, an awarding match plays
        // the completion sound before the slot's own sound.
        World::Advance(1.f / 3.f);
        hud->GenerateComboEffect(kDock, colorIndex);
        hud->UpdateComboCollectionIndication();
        return awarded;
    }

    HudTemplates::HudScene scene;
    UIManager* hud = nullptr;
};

TEST_F(UIManagerTest, LevelStartSetsTheCaptionAndBuildsOneSlotPerAwardStep) {
    StartLevel(0, 5, 3);
    // Level indices count from zero and the caption from one, so 0 reads as 1 and 41 as 42.
    EXPECT_EQ(hud->levelCaption->text, "LEVEL\n<size=90>1");
    EXPECT_EQ(hud->comboCollectionView->indicationsViews.size(), 5u);
    EXPECT_EQ(hud->platesCollectedView->indicationsViews.size(), 3u);
    EXPECT_EQ(hud->comboCounter, 0);
    EXPECT_EQ(hud->platesClearedCounter, 0);

    // One row shrinks from 5 to 2 and the other grows from 3 to 4. Slots left behind would give
    // both holders 7 children.
    StartLevel(41, 2, 4);
    EXPECT_EQ(hud->levelCaption->text, "LEVEL\n<size=90>42");
    // The old slots are gone from the holder, not just from the list.
    Frames(1);
    EXPECT_EQ(hud->comboCollectionView->indicationsHolder->childCount(), 2);
    EXPECT_EQ(hud->platesCollectedView->indicationsHolder->childCount(), 4);
}

TEST_F(UIManagerTest, WithAThresholdOfOneEveryMatchAwardsADeckTray) {
    StartLevel(0, 1, 3);
    for (int match = 1; match <= 3; ++match) {
        // A fresh capture and cleared sound and haptic records make the counts below belong to one
        // match. The controller's tray count is not cleared, so it climbs 1, 2, 3.
        LogCapture log;
        Sounds().ClearPlayed();
        HapticTaps().Clear();
        EXPECT_TRUE(Match()) << "match " << match;
        EXPECT_EQ(log.Count("AwardComboPlateIfNeeded - Deck Tile Added"), 1);
        EXPECT_EQ(scene.controller->addedTilesInLevel, match);
        EXPECT_EQ(Lit(*hud->comboCollectionView), std::vector<bool>{true});
        const std::vector<std::string> sounds = Sounds().PlayedNames();
        EXPECT_EQ(sounds, (std::vector<std::string>{"collectionComplete", "collection0"}));
        EXPECT_EQ(HapticTaps().Taps(), std::vector<HapticTap>{HapticTap::Medium});
        // With the third of a second inside Match this makes 4/3 s per round, past the row's clear
        // one second after the award, so the next match finds the slot dark.
        World::Advance(1.f);
    }
    const std::vector<std::string> texts = HudTemplates::FloatingTexts(*hud);
    // Rounds start 4/3 s apart, so texts raised at the award are about 4, 2.7 and 1.3 s old here,
    // and just the last is younger than 1.8 s.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "CAKE AWARDED"), 1) << "each text leaves after 1.8 s";
}

// The combo counter runs on past the threshold instead of restarting. Match n marks slot (n - 1)
// modulo 5: the fifth takes slot 4 and the sixth, with the counter at 6, slot 0.
TEST_F(UIManagerTest, WithAThresholdOfFiveTheFifthAwardsAndTheSixthWrapsToSlotZero) {
    StartLevel(0, 5, 3);
    for (int match = 1; match <= 4; ++match) {
        EXPECT_FALSE(Match()) << "match " << match;
        // Marks add up within a round: after match 3 the row must read lit, lit, lit, dark, dark.
        std::vector<bool> want(5, false);
        for (int i = 0; i < match; ++i) want[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Lit(*hud->comboCollectionView), want) << "match " << match;
    }
    EXPECT_EQ(scene.controller->addedTilesInLevel, 0);

    Sounds().ClearPlayed();
    EXPECT_TRUE(Match());
    EXPECT_EQ(scene.controller->addedTilesInLevel, 1);
    // The whole row is still lit a third of a second after the award, because the clear is
    // delayed.
    EXPECT_EQ(Lit(*hud->comboCollectionView), std::vector<bool>(5, true));
    EXPECT_EQ(Sounds().PlayedNames(), (std::vector<std::string>{"collectionComplete", "collection4"}));
    // The award's scheduled clear darkens the row a second after the award.
    World::Advance(0.7f);
    // Match used 1/3 s and the advance 0.7 s, so about 1.03 s have passed since the award, just
    // beyond the clear.
    EXPECT_EQ(Lit(*hud->comboCollectionView), std::vector<bool>(5, false));

    Sounds().ClearPlayed();
    EXPECT_FALSE(Match());
    EXPECT_EQ(hud->comboCounter, 6);
    EXPECT_EQ(Lit(*hud->comboCollectionView), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Sounds().PlayedNames(), std::vector<std::string>{"collection0"});
}

TEST_F(UIManagerTest, TheComboTextCountsMatchesSinceTheLastReset) {
    StartLevel(0, 5, 3);
    LogCapture log;
    Match(0);
    Match(1);
    Match(2);
    // The first match of a chain has its own wording and the number appears from the second on.
    // The three matches take one second together, so no text has expired yet.
    EXPECT_EQ(HudTemplates::FloatingTexts(*hud), (std::vector<std::string>{"GREAT", "COMBO\nx2", "COMBO\nx3"}));
    EXPECT_EQ(log.Texts(LogLevel::Debug), (std::vector<std::string>{"Combo 1", "Combo 2", "Combo 3"}));

    hud->ResetComboCounter();
    EXPECT_EQ(hud->comboCounter, 0);
    EXPECT_EQ(Lit(*hud->comboCollectionView), std::vector<bool>(5, false));
    // Two seconds outlast the 1.8 s life of the old texts, leaving just the new chain's text to
    // compare.
    World::Advance(2.f);
    Match(0);
    EXPECT_EQ(HudTemplates::FloatingTexts(*hud), std::vector<std::string>{"GREAT"});
}

TEST_F(UIManagerTest, FloatingTextsTakeTheirCallersColour) {
    StartLevel(0, 5, 3);
    hud->GenerateComboEffect(kDock, 2);
    hud->DecKCakeGiven();
    const Transform& holder = *hud->dynamicHolder;
    // Children stand in order of creation: the combo text first, then the deck cake's. The assert
    // guards the two GetChild calls that follow.
    ASSERT_EQ(holder.childCount(), 2);
    EXPECT_EQ(holder.GetChild(0)->gameObject().GetComponent<EffectView>()->comboText->color, scene.model->comboColors[2]);
    EXPECT_EQ(holder.GetChild(1)->gameObject().GetComponent<EffectView>()->comboText->color, Colors::White);
}

// With the counter back at 0 there is no last match, so the late mark has no slot to light and
// must do nothing.
TEST_F(UIManagerTest, AComboMarkAfterAResetLightsNothingAndPlaysNothing) {
    StartLevel(0, 5, 3);
    hud->IncreamentComboCounter();
    hud->AwardComboPlateIfNeeded();
    // A deck draw resets the chain before the resolve effect reaches its end point.
    hud->ResetComboCounter();
    Sounds().ClearPlayed();
    hud->GenerateComboEffect(kDock, 0);
    hud->UpdateComboCollectionIndication();
    Frames(2);
    EXPECT_EQ(Lit(*hud->comboCollectionView), std::vector<bool>(5, false));
    EXPECT_TRUE(Sounds().PlayedNames().empty());
}

// FlyPlate counts the plate and returns the award result at launch, while the callback, the row
// mark and the sound wait for the landing.
TEST_F(UIManagerTest, TheThirdPlateAwardsOnceItHasLanded) {
    StartLevel(0, 5, 3);
    std::vector<bool> results;
    int landed = 0;
    for (int plate = 1; plate <= 3; ++plate) {
        results.push_back(hud->FlyPlate(1.25f, [&] { ++landed; }));
        EXPECT_EQ(HudTemplates::FloatingTexts(*hud).back(), "GAME TRAY\nCLEARED");
        // Cleared after the launch, so that the list checked below holds just what the landing
        // plays.
        Sounds().ClearPlayed();
        // The checks at 1.2 s and 1.3 s bracket the 1.25 s flight, showing that nothing lands
        // early or late.
        World::Advance(1.2f);
        EXPECT_EQ(landed, plate - 1) << "plate " << plate << " landed early";
        std::vector<bool> before(3, false);
        for (int i = 0; i < plate - 1; ++i) before[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Lit(*hud->platesCollectedView), before);
        World::Advance(0.1f);
        EXPECT_EQ(landed, plate);
        std::vector<bool> after(3, false);
        for (int i = 0; i < plate; ++i) after[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Lit(*hud->platesCollectedView), after);
        EXPECT_EQ(Sounds().PlayedNames(), std::vector<std::string>{"plateCollected"});
    }
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(hud->platesClearedCounter, 3);

    // The controller's award: a deck tray, then the row's completion.
    hud->ClearPlateCollection();
    EXPECT_EQ(Sounds().PlayedNames().back(), "collectionComplete");
    World::Advance(1.1f);
    EXPECT_EQ(Lit(*hud->platesCollectedView), std::vector<bool>(3, false));
    // The plates counter goes on: the sixth plate is the next award.
    EXPECT_FALSE(hud->FlyPlate(1.25f, nullptr));
    EXPECT_FALSE(hud->FlyPlate(1.25f, nullptr));
    // None of these three plates has landed yet; the counter goes 4, 5, 6 at launch, and 6 is the
    // next multiple of 3. A null callback is accepted.
    EXPECT_TRUE(hud->FlyPlate(1.25f, nullptr));
}

TEST_F(UIManagerTest, APlateLandingAfterARebuildLightsNothingButStillSounds) {
    StartLevel(0, 5, 3);
    bool landed = false;
    hud->FlyPlate(1.25f, [&] { landed = true; });
    World::Advance(0.5f);
    // The text must exist before the rebuild, or the empty holder at the end would prove nothing.
    // About 1.5 s pass in all, less than its 1.8 s life, so it cannot have expired by itself.
    ASSERT_EQ(HudTemplates::FloatingTexts(*hud).size(), 1u);
    StartLevel(1, 5, 3);
    Sounds().ClearPlayed();
    World::Advance(1.f);
    EXPECT_TRUE(landed);
    EXPECT_EQ(hud->platesClearedCounter, 0);
    EXPECT_EQ(Lit(*hud->platesCollectedView), std::vector<bool>(3, false));
    EXPECT_EQ(Sounds().PlayedNames(), std::vector<std::string>{"plateCollected"});
    // The rebuild destroyed the floating text that was still in flight.
    EXPECT_EQ(hud->dynamicHolder->childCount(), 0);
}

TEST_F(UIManagerTest, AThresholdOfZeroNeverAwardsInsteadOfDividingByZero) {
    StartLevel(0, 0, 0);
    EXPECT_FALSE(Match());
    EXPECT_FALSE(hud->FlyPlate(1.25f, nullptr));
    // Longer than the 1.25 s flight, so the landing also runs against a row without slots.
    World::Advance(1.5f);
    EXPECT_EQ(scene.controller->addedTilesInLevel, 0);
    EXPECT_TRUE(hud->comboCollectionView->indicationsViews.empty());
}

}  // namespace
