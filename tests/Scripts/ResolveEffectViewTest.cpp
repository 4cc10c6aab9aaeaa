// The burst of a completed set, played by a dock's resolve effect: its timeline, the combo shown at
// its peak, and the reset that empties the effect's areas and frees it.
#include "ResolveEffectView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Dock3DView.h"
#include "GameManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "UIManager.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"
#include "support/TestTemplates.h"

using namespace TestTemplates;

namespace {

// The burst tests call ParkASet first, because `effect` stays null until then. They note the clock
// just before starting the burst and check it at times counted from that moment.
class ResolveEffectTest : public HeadlessTest {
protected:
    Dock3DView* dock = nullptr;
    ResolveEffectView* effect = nullptr;

    void SetUp() override {
        HeadlessTest::SetUp();
        MakeModel();
        MakeSounds();
        dock = &MakeDock(0, {0.f, -8.8f, -1.05f});
    }

    // Takes a time on the World's clock, not a length, so a test that has already stepped must add
    // its own `start`.
    static void RunUntil(double seconds) { StepToTime(seconds); }
    static int Played(const std::string& clip) {
        const auto names = Sounds().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }

    // Parks a set of three: two cakes of the played tray and one of the dock tray, under key 21.
    void ParkASet() {
        // The two trays exist only to supply cakes: slots 0 and 1 of the played tray and slot 0 of
        // the dock tray all hold colour 1, which makes the three of a kind.
        Tile3DView& played = MakeTray(Colours({1, 1, 0}));
        Tile3DView& dockTray = MakeTray(Colours({1, 2, 2}));
        // The first two cakes go to the area for incoming tiles and the third, passed with true,
        // to the dock tile's area. That is why the incoming area later counts 2 children and not
        // 3.
        dock->MoveToTileResolveAnimationArea(21, *played.tilesContents[0], 0, 0.35f, 0.f, false, false);
        dock->MoveToTileResolveAnimationArea(21, *played.tilesContents[1], 1, 0.35f, 0.f, false, false);
        dock->MoveToTileResolveAnimationArea(21, *dockTray.tilesContents[0], 2, 0.35f, 0.f, true, false);
        // The first claim on a fresh dock takes effect 0, so the parked set is found there.
        effect = dock->resolveEffects[0].Get();
    }
};

TEST_F(ResolveEffectTest, ANewEffectIsFree) {
    GameObject* object = Instantiate(ResolveEffectTemplate());
    EXPECT_EQ(object->GetComponent<ResolveEffectView>()->resolvedTileID, -1);
}

// Follows one burst of 0.5 s through its three moments: the start, the combo at 0.333 s and the
// reset at 0.5 s. Each moment is checked 0.02 s before and after, a little more than a sixtieth of
// a second, so that one frame of rounding cannot move a check across it.
TEST_F(ResolveEffectTest, TheBurstShowsTheComboAtTwoThirdsAndResetsAtItsEnd) {
    RectTransform& canvas = HudTemplates::MakeCanvas();
    UIManager& hud = HudTemplates::MakeHud(canvas);
    GameManager& controller = HudTemplates::MakeController(canvas);
    controller.uiManager = &hud;
    controller.CurrDockViews().emplace_back(dock);
    LogCapture log;

    ParkASet();
    // The cakes take 0.35 s to reach their areas, so at 0.4 s they have arrived and the burst
    // starts from a settled set.
    RunUntil(0.4);
    ASSERT_EQ(effect->resolvedTileID, 21);
    Transform& holder = *effect->effectHolder;
    // Taken before the burst moves and scales the holder, as the reset must bring back exactly
    // this pose.
    const Vec3 restPosition = holder.position();
    const Vec3 restEuler = holder.localEulerAngles();
    const double start = Time::time();
    const double T = 0.5;

    dock->DoResolveDockAnimArea(21, static_cast<float>(T), 0, 1);
    // The tap and the starting looks are there as soon as the call returns, while the sound is
    // looked for after one frame.
    EXPECT_EQ(HapticTaps().Taps(), std::vector<HapticTap>{HapticTap::Medium});
    EXPECT_EQ(effect->effectCircle->localScale, Vec3(0.f));
    EXPECT_EQ(effect->circleColorSprite->color, Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(effect->effectParticlesMain->main.startColor.Evaluate(0.5f), EffectColour(1));
    Frames(1);
    EXPECT_EQ(Played("matchComplete"), 1);

    RunUntil(start + T * 2 / 3 - 0.02);
    EXPECT_FALSE(log.Contains("Combo 0"));
    EXPECT_FLOAT_EQ(effect->circleColorSprite->color.a, 1.f) << "the circle fades only in the last third";

    RunUntil(start + T * 2 / 3 + 0.02);
    EXPECT_EQ(log.Count("Combo 0"), 1);
    EXPECT_LT(effect->circleColorSprite->color.a, 1.f);
    EXPECT_EQ(effect->resolvedTileID, 21);

    // At 0.48 s the key is still held and both incoming cakes are still parked, so nothing else
    // can claim the effect before the burst is over.
    RunUntil(start + T - 0.02);
    EXPECT_EQ(effect->resolvedTileID, 21);
    EXPECT_EQ(effect->tileResolveAnimationAreaIncomingTile->childCount(), 2);

    RunUntil(start + T + 0.02);
    EXPECT_EQ(log.Count("Combo 0"), 1);
    EXPECT_EQ(effect->resolvedTileID, -1) << "free for the next claim";
    EXPECT_EQ(effect->tileResolveAnimationAreaIncomingTile->childCount(), 0);
    EXPECT_EQ(effect->tileResolveAnimationAreaDockTile->childCount(), 0);
    EXPECT_NEAR(glm::distance(holder.position(), restPosition), 0.f, 1e-5f);
    EXPECT_TRUE(SameRotation(holder.localRotation, EulerToQuat(restEuler)));
    EXPECT_EQ(holder.localScale, Vec3(1.f));
    EXPECT_EQ(effect->effectCircle->localScale, Vec3(2.5f)) << "the circle stays out until the next burst";
    EXPECT_FLOAT_EQ(effect->circleColorSprite->color.a, 0.f);
    // Asking with the unused key 77 is a new claim. It gets the same effect back only because the
    // reset set its key to -1.
    EXPECT_EQ(dock->GetResolveEffect(77), effect) << "the freed effect is the first free one again";
}

TEST_F(ResolveEffectTest, TheHolderRushesForwardSwellsAndShrinks) {
    ParkASet();
    Transform& holder = *effect->effectHolder;
    const double start = Time::time();
    // Started on the effect itself, without the dock, since only the holder's movement matters
    // here.
    effect->DoResolveDockAnimArea(0.5f, 0, 0);

    // At 0.3 s the swelling, which lasts until 0.333 s, is nearly done, so the scale lies between
    // 2 and its peak of 2.25.
    RunUntil(start + 0.3);
    EXPECT_GT(holder.localScale.x, 2.f) << "swelling towards 2.25 until two thirds of the burst";
    EXPECT_LE(holder.localScale.x, 2.25f);
    RunUntil(start + 0.45);
    EXPECT_LT(holder.localScale.x, 1.f) << "shrinking towards 0.25 in the last third";
    EXPECT_NEAR(holder.position().z, -6.5f, 0.1f);
}

// With no GameManager there is nobody to show the combo, yet the timeline must still reach its
// reset, or the effect would stay claimed by key 21.
TEST_F(ResolveEffectTest, WithoutAControllerTheBurstStillEndsAndAColourBelowZeroUsesColourZero) {
    ASSERT_EQ(GameManager::Instance(), nullptr);
    ParkASet();
    const double start = Time::time();
    // Colour -1 is the value of an empty slot and cannot index a colour table, so the burst falls
    // back to colour 0.
    effect->DoResolveDockAnimArea(0.5f, 0, -1);
    EXPECT_EQ(effect->effectParticlesMain->main.startColor.Evaluate(0.5f), EffectColour(0));
    RunUntil(start + 0.55);
    EXPECT_EQ(effect->resolvedTileID, -1);
    EXPECT_EQ(effect->tileResolveAnimationAreaIncomingTile->childCount(), 0);
}

}  // namespace
