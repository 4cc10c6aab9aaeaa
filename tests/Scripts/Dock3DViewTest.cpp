// The dock view on the hand-built dock, tray and resolve-effect templates: its pool of resolve
// effects, a deck tray moving in, a played tray flying in, parking matched cakes, moving the
// remaining cakes over and refreshing the dock tray.
#include "Dock3DView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ResolveEffectView.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileView3D.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"
#include "support/TestTemplates.h"

using namespace TestTemplates;

namespace {

// The tests build a dock from the templates, hand it trays and step the clock to just before and
// just after each move should end. Cakes travel by re-parenting: from a tray's slot to a resolve
// effect, to the shared multi-dock area or to a slot of the dock's tray. The new parent is set at
// once and the motion follows, so parents are checked straight after a call and positions after a
// wait. Play keys tie the calls of one play to one effect, and a key of -1 marks an effect as
// free.
class DockViewTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MakeModel();
        MakeSounds();
    }

    static void RunUntil(double seconds) { StepToTime(seconds); }
    // Counts over the whole list of played names, so a total that stays the same later in a test
    // shows that no further sound of that name was played.
    static int Played(const std::string& clip) {
        const auto names = Sounds().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }
    // There is no range check: i must be below the tray's number of slots, and the slot must be
    // set.
    static TileItem3DView& SlotOf(Tile3DView& tray, int i) { return *tray.tilesContents[static_cast<std::size_t>(i)]; }

    // A dock that already holds an open tray of `colours`, moved in the way a draw moves it.
    static Dock3DView& DockHolding(SharedColorList colours) {
        Dock3DView& dock = MakeDock();
        Tile3DView& tray = MakeTray(std::move(colours));
        dock.SetTileToDock(&tray.transform());
        // The move takes 0.5 s, so after 0.6 s the tray is at rest and the tests that follow start
        // with no motion left over from it. The wait counts from the current time, so tests take
        // their own start time after this call.
        RunUntil(Time::time() + 0.6);
        return dock;
    }
};

TEST_F(DockViewTest, InitializeMakesFiveFreeEffectsAndHidesItsCanvasObjects) {
    Dock3DView& dock = MakeDock(3, {1.f, -8.f, -1.f});
    EXPECT_EQ(dock.dockIndex, 3);
    ASSERT_EQ(dock.resolveEffects.size(), 5u);
    for (const auto& effect : dock.resolveEffects) {
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->resolvedTileID, -1);
        EXPECT_EQ(effect->transform().parent(), &dock.transform());
    }
    EXPECT_FALSE(dock.drawCardButton->activeSelf());
    EXPECT_FALSE(dock.dockClearedIndication->activeSelf());
    EXPECT_EQ(dock.GetDockResolveAreaCompoundLocalPosition(), Vec3(1.f, -8.f, -1.f) + COMBO_POINT);
    EXPECT_TRUE(dock.IsCurrentDeckTileEmpty()) << "a dock without a tray is empty";
}

TEST_F(DockViewTest, PlayKeysClaimEffectsAndASixthKeySharesEffectZeroUnclaimed) {
    Dock3DView& dock = MakeDock();
    std::vector<ResolveEffectView*> claimed;
    for (int key : {10, 11, 1010, 12, 13}) claimed.push_back(dock.GetResolveEffect(key));
    // Free effects are handed out in list order, so the five keys get effects 0 to 4 and key 1010
    // gets effect 2.
    for (std::size_t i = 0; i < claimed.size(); ++i) EXPECT_EQ(claimed[i], dock.resolveEffects[i].Get());

    EXPECT_EQ(dock.GetResolveEffect(1010), claimed[2]) << "the same key finds its own effect";
    // All five are taken, so key 99 is given effect 0 without being written into it. Had it been
    // written, key 10 would lose its effect, and the lookup after the release below would find 99
    // on effect 0 instead of claiming effect 3.
    EXPECT_EQ(dock.GetResolveEffect(99), claimed[0]);
    EXPECT_EQ(claimed[0]->resolvedTileID, 10) << "the shared effect keeps its claim";

    // A freed effect is claimed before effect 0 is shared.
    claimed[3]->resolvedTileID = -1;
    EXPECT_EQ(dock.GetResolveEffect(99), claimed[3]);
    EXPECT_EQ(claimed[3]->resolvedTileID, 99);
}

TEST_F(DockViewTest, ADeckTrayMovesInOpensItsLidAndTheTaskEndsAfter500Ms) {
    Dock3DView& dock = MakeDock(0, {0.f, -8.8f, -1.05f});
    Tile3DView& previous = MakeTray(Colours({0, 0, 1}), false, false, 1);
    previous.transform().SetParent(dock.tileHolder.Get(), false);
    GameObject* deck = GameObject::Create("Deck");
    deck->transform().localPosition = {-2.12f, -9.62f, -1.05f};
    Tile3DView& drawn = MakeTray(Colours({2, 1, 0}), true, false, 2, 0, &deck->transform());
    drawn.transform().localPosition = {0.f, 0.f, -1.f};
    // Taken before the move: the deck's z of -1.05 plus the tray's -1 gives a world z of -2.05.
    // The dock lies elsewhere, so keeping this place under the new parent means the local position
    // has to change, and the move starts from there.
    const Vec3 world = drawn.transform().position();

    Task<> arrival = dock.SetTileToDock(&drawn.transform());
    EXPECT_EQ(drawn.transform().parent(), dock.tileHolder.Get());
    EXPECT_EQ(drawn.transform().position(), world) << "re-parenting keeps the world place";
    EXPECT_EQ(dock.GetDockTile(), &drawn);
    EXPECT_FALSE(drawn.IsBlocked());
    EXPECT_EQ(drawn.tileID, 2) << "the tray keeps what it had in the deck";

    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the plain reference to the previous tray must no longer be used.
    Ref<Tile3DView> old(previous);
    Frames(1);
    EXPECT_FALSE(old) << "the previous dock tray goes at the end of the frame";
    EXPECT_EQ(Played("tileCoverOpens"), 1) << "a blocked deck tray's lid opens at once";

    RunUntil(0.48);
    EXPECT_FALSE(arrival.IsCompleted());
    RunUntil(0.52);
    EXPECT_TRUE(arrival.IsCompleted());
    EXPECT_EQ(drawn.transform().localPosition, Vec3(0.f));

    // An open tray moves in without a lid animation.
    Tile3DView& open = MakeTray(Colours({1, 1, 2}), false, false, 3);
    dock.SetTileToDock(&open.transform());
    // More than 0.5 s after the second move began, so a lid sound anywhere along that move would
    // have raised the count.
    RunUntil(1.2);
    EXPECT_EQ(Played("tileCoverOpens"), 1);
    EXPECT_EQ(dock.GetDockTile(), &open);
}

TEST_F(DockViewTest, ADrawnTrayArcsNoNearerTheCameraThanItLayInThePile) {
    // As the board's framing sets a counter up: dock and deck scaled, on the table at z -1.05, the
    // drawn tray on top of a pile of six.
    for (const float scale : {1.f, 1.82f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Dock3DView& dock = MakeDock(0, {0.21f, -12.66f, -1.05f});
        dock.transform().localScale = Vec3(scale);
        GameObject* deck = GameObject::Create("Deck");
        deck->transform().localPosition = {-2.3f, -12.66f, -1.05f};
        deck->transform().localScale = Vec3(scale);
        Tile3DView& drawn = MakeTray(Colours({2, 1, 0}), true, false, 2, 0, &deck->transform());
        drawn.transform().localPosition = {0.f, 0.f, -2.5f};
        // A smaller z is nearer the camera. Six trays put the top one at local z -2.5, so it
        // starts at -1.05 - 2.5 = -3.55 at scale 1 and at -1.05 - 4.55 = -5.6 at scale 1.82. The
        // limit scales too: the arc may reach down to about -3.75 and -5.96.
        const float startZ = drawn.transform().position().z;

        dock.SetTileToDock(&drawn.transform());
        float nearest = startZ;
        const double end = Time::time() + 0.55;
        // The arc peaks somewhere along the way, so z is sampled after each frame; looking at the
        // end alone would miss it. The loop runs 0.05 s longer than the move so that the tray has
        // arrived for the distance check.
        while (Time::time() < end) {
            World::Step(kFrame);
            nearest = std::min(nearest, drawn.transform().position().z);
        }
        // The path's curve swings a little past its middle point, a fifth of a tray's height at most.
        EXPECT_GT(nearest, startZ - 0.2f * scale) << "the arc rose " << startZ - nearest << " towards the camera";
        EXPECT_NEAR(glm::distance(drawn.transform().position(), dock.tileHolder->position()), 0.f, 1e-4f);
    }
}

TEST_F(DockViewTest, APlayedTrayFliesInHalfASecondAndCallsBackOnceOnLanding) {
    Dock3DView& dock = MakeDock();
    // Shown first, so that the check below can tell that the flight itself hides it.
    dock.ShowClearDockIndication();
    Tile3DView& played = MakeTray(Colours({0, 0, 1}), false, false, 4);
    played.transform().localPosition = {1.f, 2.f, -1.5f};
    int landed = 0;

    // The return value is the length of the whole flight in seconds. The callback holds a
    // reference to the counter, which therefore has to outlive the flight.
    EXPECT_FLOAT_EQ(dock.TileFlyingToDock(played, [&landed] { ++landed; }), 0.5f);
    EXPECT_FALSE(dock.dockClearedIndication->activeSelf());
    EXPECT_EQ(played.transform().parent(), dock.stackedTileTargetArea.Get());

    // Half-way is the turning point between the two moves: the tray is raised and enlarged to 2.25
    // here, and the second move brings position, scale and rotation back to rest under the target
    // area.
    RunUntil(0.25);
    // The way back starts from the top of the first move (expo-in barely moves at first).
    EXPECT_NEAR(glm::distance(played.transform().localPosition, Vec3(0.f, 1.5f, -5.f)), 0.f, 0.01f);
    EXPECT_NEAR(played.transform().localScale.x, 2.25f, 0.01f);
    RunUntil(0.48);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(Played("tileHitCounter"), 0);

    RunUntil(0.52);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(Played("tileHitCounter"), 1);
    EXPECT_EQ(HapticTaps().Taps(), std::vector<HapticTap>{HapticTap::Light});
    EXPECT_EQ(played.transform().localPosition, Vec3(0.f));
    EXPECT_EQ(played.transform().localScale, Vec3(1.f));
    EXPECT_TRUE(SameRotation(played.transform().localRotation, Quat(1.f, 0.f, 0.f, 0.f)));
    // Runs on for about another second to show that landing is reported once and not again.
    RunUntil(1.5);
    EXPECT_EQ(landed, 1);
}

TEST_F(DockViewTest, ParkedCakesTakeTheirPlaceAndTurnByItemIndex) {
    const struct {
        int itemIndex;
        Vec3 place;
        Vec3 euler;
    } cases[] = {
        {0, {0.013f, 0.016f, -0.285f}, {30.f, 90.f, -90.f}},
        {1, {-0.017f, 0.007f, -0.313f}, {150.f, 90.f, -90.f}},
        {2, {-0.008f, 0.044f, -0.307f}, {270.f, 90.f, -90.f}},
        {3, {0.f, 0.f, 0.f}, {390.f, 90.f, -90.f}},
    };
    // The first angle is 30 degrees plus 120 for each item index: 30, 150, 270, then 390 for index
    // 3. That last one is a full turn past 30, so rotations are compared by orientation, not by
    // angle. Index 3 has no offset of its own and parks at the centre of the area. The trays have
    // four colours so that a slot 3 exists.
    for (const auto& c : cases) {
        World::Reset();
        HeadlessBackend::Install();
        MakeModel();
        Dock3DView& dock = MakeDock();
        Tile3DView& played = MakeTray(Colours({0, 0, 0, 0}));
        TileItem3DView& slot = SlotOf(played, c.itemIndex);
        // Fetched before the call, since the cake is no longer a child of the slot afterwards.
        Transform& cake = *slot.transform().GetChild(0);

        dock.MoveToTileResolveAnimationArea(5, slot, c.itemIndex, 0.35f, 0.2f, false, false);
        ResolveEffectView& effect = *dock.resolveEffects[0];
        EXPECT_EQ(effect.resolvedTileID, 5);
        EXPECT_EQ(cake.parent(), effect.tileResolveAnimationAreaIncomingTile.Get());
        EXPECT_EQ(slot.GetTileItemValue(), 0) << "the controller changes the colours, not the dock";

        // The move lasts 0.35 s. The time is absolute, so the clock has to start over with each
        // pass for this step to cover it.
        RunUntil(0.36);
        EXPECT_NEAR(glm::distance(cake.localPosition, c.place), 0.f, 1e-5f) << c.itemIndex;
        EXPECT_TRUE(SameRotation(cake.localRotation, EulerToQuat(c.euler))) << c.itemIndex;
        EXPECT_EQ(cake.localScale, Vec3(1.96f, 2.31f, 1.96f)) << "a cake of the played tray grows";
    }
}

TEST_F(DockViewTest, ParkingChoosesTheAreaAndKeepsADockCakesScale) {
    Dock3DView& dock = DockHolding(Colours({1, 1, 2}));
    Tile3DView& dockTray = *dock.GetDockTile();
    Tile3DView& played = MakeTray(Colours({1, 0, 0}));
    Transform& dockCake = *SlotOf(dockTray, 0).transform().GetChild(0);
    Transform& playedCake = *SlotOf(played, 0).transform().GetChild(0);
    const Vec3 dockScale = dockCake.localScale;

    // The two flags choose the parking area. True and false park a cake of the dock's tray in the
    // effect's dock area, where it keeps its scale; false and true send a cake to the dock's own
    // multi-dock area; both false, as in the test above, use the effect's incoming area.
    dock.MoveToTileResolveAnimationArea(8, SlotOf(dockTray, 0), 1, 0.35f, 0.f, true, false);
    dock.MoveToTileResolveAnimationArea(8, SlotOf(played, 0), 0, 0.35f, 0.f, false, true);
    EXPECT_EQ(dockCake.parent(), dock.resolveEffects[0]->tileResolveAnimationAreaDockTile.Get());
    EXPECT_EQ(playedCake.parent(), dock.tileResolveAnimationMultiDock.Get());
    RunUntil(Time::time() + 0.4);
    EXPECT_EQ(dockCake.localScale, dockScale);

    // A slot without a cake only claims its key's effect.
    TileItem3DView& bare = SlotOf(played, 0);
    // The cake of this slot was parked by the call before, so nothing is left to move. Key 9 gets
    // effect 1, which shows that the two calls with key 8 took up no more than effect 0 between
    // them.
    dock.MoveToTileResolveAnimationArea(9, bare, 0, 0.35f, 0.f, false, false);
    EXPECT_EQ(dock.resolveEffects[1]->resolvedTileID, 9);
    EXPECT_EQ(dock.resolveEffects[1]->tileResolveAnimationAreaIncomingTile->childCount(), 0);
}

TEST_F(DockViewTest, ARemainingCakeSettlesIntoItsDockSlotAndCallsBack) {
    Dock3DView& dock = DockHolding(Colours({-1, 2, 2}));
    Tile3DView& played = MakeTray(Colours({1, -1, -1}));
    Transform& cake = *SlotOf(played, 0).transform().GetChild(0);
    int settled = 0;
    const double start = Time::time();

    EXPECT_EQ(dock.GetFirstEmptyItemContentsIndex(), 0);
    // The slot takes over colour and cake at once, before the cake has travelled. The next search
    // for an empty slot therefore returns -1 and cannot pick slot 0 again during the 0.25 s move.
    // That search goes by the slots, not by the tray's list, which still has -1 in first place.
    dock.MoveRemainingTileItemsToDockTile(SlotOf(played, 0), 0, 0.25f, [&settled] { ++settled; });
    TileItem3DView& dockSlot = SlotOf(*dock.GetDockTile(), 0);
    EXPECT_EQ(dockSlot.GetTileItemValue(), 1);
    EXPECT_EQ(cake.parent(), &dockSlot.transform());
    EXPECT_EQ(dock.GetFirstEmptyItemContentsIndex(), -1);
    EXPECT_EQ(*dock.GetDockTile()->tileData, (ColorList{-1, 2, 2})) << "the controller writes the dock's list";

    RunUntil(start + 0.23);
    EXPECT_EQ(settled, 0);
    RunUntil(start + 0.27);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(cake.localPosition, Vec3(0.f));
    EXPECT_EQ(cake.localScale, Vec3(1.4f));
    EXPECT_TRUE(SameRotation(cake.localRotation, Quat(1.f, 0.f, 0.f, 0.f)));
}

TEST_F(DockViewTest, RefreshingTheDockTrayRedrawsItFromTheListAsAnUnnamedTray) {
    Dock3DView& dock = DockHolding(Colours({0, 1, 2}));
    Tile3DView& tray = *dock.GetDockTile();
    // A cake of the dock tray parked in a resolve area stays there through the refresh: the burst
    // shows it whole and removes it when it has played.
    Ref<GameObject> parked = SlotOf(tray, 1).itemObject;
    Ref<GameObject> own = SlotOf(tray, 0).itemObject;
    dock.MoveToTileResolveAnimationArea(3, SlotOf(tray, 1), 0, 0.35f, 0.f, true, false);

    auto emptied = Colours({-1, -1, -1});
    dock.SetCurrentDockTileData(emptied);
    EXPECT_TRUE(parked);
    EXPECT_FALSE(own) << "a cake still in its slot goes at once";
    EXPECT_EQ(tray.tileID, -1);
    EXPECT_EQ(tray.tileLevel, -1);
    EXPECT_EQ(tray.tileData, emptied);
    EXPECT_FALSE(tray.IsBlocked());
    EXPECT_FALSE(tray.tileCover->activeSelf());
    // The cakes are gone already, but the slots' child counts are read after the end of the frame,
    // when destroyed objects have left the hierarchy.
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotOf(tray, i).transform().childCount(), 0) << i;
    EXPECT_TRUE(dock.IsCurrentDeckTileEmpty());
    EXPECT_EQ(dock.GetFirstEmptyItemContentsIndex(), 0);

    // One empty slot does not make the tray empty. The cake's name comes from its colour, so Cake2
    // shows that slot 0 was drawn again from the new list.
    dock.SetCurrentDockTileData(Colours({2, -1, 2}));
    EXPECT_FALSE(dock.IsCurrentDeckTileEmpty());
    EXPECT_EQ(SlotOf(tray, 0).itemObject->name, "Cake2");
}

TEST_F(DockViewTest, IsCompleteWhenEverySlotHoldsTheFirstColour) {
    const struct {
        ColorList colours;
        // Equal values are not enough: three times -1 match each other, yet stand for empty slots,
        // so the tray is not complete. In 2, -1, 2 the gap breaks the match with the first colour.
        bool complete;
    } cases[] = {{{1, 1, 1}, true}, {{1, 1, 2}, false}, {{-1, -1, -1}, false}, {{2, -1, 2}, false}};
    Dock3DView& dock = DockHolding(Colours({0, 0, 0}));
    for (const auto& c : cases) {
        dock.UpdateDockTileModelOnly(Colours(c.colours));
        EXPECT_EQ(dock.IsComplete(), c.complete) << c.colours[0] << c.colours[1] << c.colours[2];
    }
}

TEST_F(DockViewTest, PlateAndClearedIndicationSwitchAsTheControllerAsks) {
    Dock3DView& dock = DockHolding(Colours({0, 1, 2}));
    Tile3DView& tray = *dock.GetDockTile();
    dock.ShowHideDrawCardButton(true);
    // Button and highlight are switched on first, so that the checks below show them being
    // switched off.
    tray.ShowHidePlateHighlight(true);

    dock.HideDockPlate();
    dock.ShowClearDockIndication();
    EXPECT_FALSE(tray.tileFloorBG->activeSelf());
    EXPECT_FALSE(tray.plateHighlight->activeSelf());
    EXPECT_TRUE(dock.dockClearedIndication->activeSelf());
    EXPECT_FALSE(dock.drawCardButton->activeSelf());

    dock.ShowDockPlate();
    EXPECT_TRUE(tray.tileFloorBG->activeSelf());
    // Showing the plate brings back the floor but not the highlight, although it was on before the
    // plate was hidden; it has to be asked for again.
    EXPECT_FALSE(tray.plateHighlight->activeSelf());

    // A tray drawn from the deck into the cleared dock takes the badge away.
    dock.ShowClearDockIndication();
    // Checked without stepping the clock: the badge goes when the move starts, not when the tray
    // arrives.
    dock.SetTileToDock(&MakeTray(Colours({2, 2, 1}), false, false, 4).transform());
    EXPECT_FALSE(dock.dockClearedIndication->activeSelf());
}

}  // namespace
