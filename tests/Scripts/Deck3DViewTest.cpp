// The deck view: building the pile one tray at a time, drawing its top tray into a dock and sliding
// an awarded tray in just above the bottom.
#include "Deck3DView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Dock3DView.h"
#include "TileView3D.h"
#include "platform/BoxCollider.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"
#include "support/TestTemplates.h"

using namespace TestTemplates;

namespace {

class DeckViewTest : public HeadlessTest {
protected:
    Deck3DView* deck = nullptr;

    void SetUp() override {
        HeadlessTest::SetUp();
        MakeModel();
        MakeSounds();
        deck = &MakeDeck({-2.12f, -9.62f, -1.05f});
    }

    // The argument is a point on the clock, not a duration, so callers that want to wait add
    // Time::time() themselves.
    static void RunUntil(double seconds) { StepToTime(seconds); }
    static std::vector<TileData> Records(std::vector<int> ids) {
        std::vector<TileData> records;
        for (int id : ids) {
            TileData record;
            record.id = id;
            record.level = id % 3;
            // Level and first colour both follow the id, so a tray can be told from its
            // neighbours: id 1 gives level 1 and colours 1, 0, 1, while id 3 gives level 0 and
            // colours 0, 0, 1.
            record.unitColors = Colours({id % 3, 0, 1});
            records.push_back(std::move(record));
        }
        return records;
    }
    // The ids of the pile's trays, bottom first, and their local z.
    std::vector<int> PileIds() const {
        std::vector<int> ids;
        // The component is used without a null check, so each child of the deck must carry a
        // Tile3DView. Trays that wait for destruction can still be children, hence the callers
        // that clear the pile step a frame first.
        for (Transform* child : deck->transform().Children()) ids.push_back(child->gameObject().GetComponent<Tile3DView>()->tileID);
        return ids;
    }
    std::vector<float> PileZ() const {
        std::vector<float> z;
        for (Transform* child : deck->transform().Children()) z.push_back(child->localPosition.z);
        return z;
    }
    // A complete pile of `count` trays with ids 1 .. count (1 on top).
    void BuildPile(int count) {
        std::vector<int> ids;
        for (int i = 1; i <= count; ++i) ids.push_back(i);
        deck->InitDeckView(Records(ids), TrayTemplate());
        // The first tray is there at once and the others follow 0.15 s apart, so three trays need
        // 0.30 s; this waits 0.50 s. A count of 0 hands over an empty list and waits 0.02 s.
        RunUntil(Time::time() + 0.16 * count + 0.02);
    }
};

TEST_F(DeckViewTest, ThePileGrowsOneTrayPer150MsWithTheFirstRecordOnTop) {
    std::vector<TileData> records = Records({1, 2, 3});
    deck->InitDeckView(records, TrayTemplate());
    // The pile is built from the last record to the first, and the bottom tray exists before any
    // time has passed. The next two are due at 0.15 s and 0.30 s, which the steps below bracket.
    EXPECT_EQ(PileIds(), std::vector<int>{3});
    RunUntil(0.13);
    EXPECT_EQ(PileIds(), std::vector<int>{3});
    RunUntil(0.16);
    EXPECT_EQ(PileIds(), (std::vector<int>{3, 2}));
    RunUntil(0.31);
    EXPECT_EQ(PileIds(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(PileZ(), (std::vector<float>{0.f, -0.5f, -1.f}));
    RunUntil(1.0);
    EXPECT_EQ(deck->PileCount(), 3);

    Tile3DView* top = deck->GetTopDeckTile();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->tileID, 1);
    EXPECT_EQ(top->tileLevel, 1);
    EXPECT_EQ(top->tileData, records[0].unitColors) << "a deck tray shows its record's very list";
    EXPECT_TRUE(top->IsBlocked());
    EXPECT_TRUE(top->tileCover->activeSelf());
}

TEST_F(DeckViewTest, CompletingThePileMakesTheRestAtOnceAndNothingTwice) {
    deck->InitDeckView(Records({1, 2, 3, 4}), TrayTemplate());
    RunUntil(0.16);
    ASSERT_EQ(PileIds(), (std::vector<int>{4, 3}));
    EXPECT_FALSE(deck->PileBuilt());
    deck->CompletePile();
    EXPECT_EQ(PileIds(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(PileZ(), (std::vector<float>{0.f, -0.5f, -1.f, -1.5f}));
    EXPECT_TRUE(deck->PileBuilt());
    // Steps well past 0.30 s and 0.45 s, when the timed build would have added trays 2 and 1 a
    // second time.
    RunUntil(1.0);
    EXPECT_EQ(PileIds(), (std::vector<int>{4, 3, 2, 1})) << "the pile's own build went on after it was complete";
}

TEST_F(DeckViewTest, ThePileOutlivesTheRecordsItWasBuiltFrom) {
    // Draws remove records from the level's deck list while the pile is still being built.
    auto records = std::make_unique<std::vector<TileData>>(Records({4, 5, 6}));
    deck->InitDeckView(*records, TrayTemplate());
    // Just tray 6 exists here. Trays 5 and 4 are still to come, so the build has to hold its own
    // copy of the records rather than a reference to this vector.
    records.reset();
    RunUntil(0.5);
    EXPECT_EQ(PileIds(), (std::vector<int>{6, 5, 4}));
}

TEST_F(DeckViewTest, ANewPileReplacesTheOldOneAndAnEmptyListOnlyClears) {
    BuildPile(2);
    deck->InitDeckView({}, TrayTemplate());
    EXPECT_EQ(deck->PileCount(), 0) << "trays about to be destroyed are no longer in the pile";
    EXPECT_EQ(deck->GetTopDeckTile(), nullptr);
    Frames(1);
    EXPECT_EQ(deck->transform().childCount(), 0);

    // Pile, clear and new pile happen within one frame, so tray 8 may still be waiting for
    // destruction when tray 9 is made. The top must come from the new pile, not from leftover
    // children.
    deck->InitDeckView(Records({8}), TrayTemplate());
    deck->ClearAllDeckTiles();
    deck->InitDeckView(Records({9}), TrayTemplate());
    EXPECT_EQ(deck->GetTopDeckTile()->tileID, 9);
    Frames(1);
    EXPECT_EQ(PileIds(), std::vector<int>{9});
}

TEST_F(DeckViewTest, ADrawnTrayLeavesThePileAtOnceAndTheDrawEndsWithTheDocksArrival) {
    BuildPile(3);
    Dock3DView& dock = MakeDock(0, {0.f, -8.8f, -1.05f});
    Tile3DView* top = deck->GetTopDeckTile();

    Task<> draw = deck->MoveDeckCardToDock(&dock);
    EXPECT_EQ(top->transform().parent(), dock.tileHolder.Get());
    EXPECT_EQ(dock.GetDockTile(), top);
    EXPECT_EQ(deck->PileCount(), 2);
    EXPECT_EQ(deck->GetTopDeckTile()->tileID, 2);

    // No time has been stepped since the draw began, so this is also the moment the tray set off;
    // its move takes 0.5 s.
    const double start = Time::time();
    RunUntil(start + 0.48);
    EXPECT_FALSE(draw.IsCompleted());
    RunUntil(start + 0.52);
    EXPECT_TRUE(draw.IsCompleted());
}

TEST_F(DeckViewTest, DrawingFromAnEmptyPileOnlyLogs) {
    Dock3DView& dock = MakeDock();
    LogCapture log;
    Task<> draw = deck->MoveDeckCardToDock(&dock);
    EXPECT_TRUE(draw.IsCompleted());
    EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{"No deck card to move."});
    EXPECT_EQ(dock.GetDockTile(), nullptr);
}

TEST_F(DeckViewTest, AnAwardedTraySlidesInJustAboveTheBottom) {
    const struct {
        int pile;
        std::vector<int> idsAfter;  // bottom first; the award has id 1000
        std::vector<float> zAfter;
    } cases[] = {
        {0, {1000}, {0.f}},
        {1, {1, 1000}, {0.f, -0.5f}},
        {3, {3, 1000, 2, 1}, {0.f, -0.5f, -1.f, -1.5f}},
    };
    for (const auto& c : cases) {
        // Each case needs an empty world. The reset takes the deck from SetUp or from the previous
        // pass with it, so the pointer is set again before use.
        World::Reset();
        HeadlessBackend::Install();
        MakeModel();
        deck = &MakeDeck();
        BuildPile(c.pile);

        TileData award;
        award.id = 1000;
        award.unitColors = Colours({2, 2, -1});
        deck->AddNewTileToDeck(award, TrayTemplate());
        // The award goes in at index 1, above the bottom tray, or at index 0 when there is no tray
        // to lie on. With three trays, 3 stays at 0, the award takes -0.5, and 2 and 1 move up to
        // -1 and -1.5.
        Transform& added = *deck->transform().GetChild(std::min(1, c.pile));
        EXPECT_EQ(added.gameObject().GetComponent<Tile3DView>()->tileID, 1000) << c.pile;
        EXPECT_EQ(added.localPosition, Vec3(1.f, 5.f, -3.f));
        EXPECT_TRUE(added.gameObject().GetComponent<Tile3DView>()->IsBlocked());

        RunUntil(Time::time() + 2.52);
        EXPECT_EQ(PileIds(), c.idsAfter) << c.pile;
        EXPECT_EQ(PileZ(), c.zAfter) << c.pile;
        EXPECT_EQ(deck->GetTopDeckTile()->tileID, c.idsAfter.back());
    }
}

TEST_F(DeckViewTest, AnAwardedTrayTakesNoPressesUntilItRestsInThePile) {
    BuildPile(2);
    TileData award;
    award.id = 1000;
    award.unitColors = Colours({2, 2, -1});
    deck->AddNewTileToDeck(award, TrayTemplate());
    Transform& added = *deck->transform().GetChild(1);
    const auto pressable = [&added] {
        const auto boxes = added.gameObject().GetComponentsInChildren<BoxCollider>(true);
        // The test for an empty list matters: all_of is true for no elements, so a tray without
        // colliders would otherwise count as pressable.
        return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), [](BoxCollider* b) { return b->enabled(); });
    };
    // On its way in it passes over the table; a press there belongs to the trays below.
    EXPECT_FALSE(pressable());
    RunUntil(Time::time() + 1.0);
    EXPECT_FALSE(pressable());
    RunUntil(Time::time() + 1.6);
    EXPECT_TRUE(pressable());
}

TEST_F(DeckViewTest, QuickAwardsAndDrawsLeaveEveryTrayInItsPlace) {
    const auto award = [this](int id) {
        TileData record;
        record.id = id;
        record.unitColors = Colours({0, 1, 1});
        deck->AddNewTileToDeck(record, TrayTemplate());
    };
    BuildPile(3);
    award(1000);
    RunUntil(Time::time() + 0.5);
    // This one also goes in at index 1 and pushes the first award to index 2. The first set out
    // for z -0.5 and must end at -1, so its running slide has to take on the new place.
    award(1001);  // the first award is still sliding in
    RunUntil(Time::time() + 2.6);
    EXPECT_EQ(PileIds(), (std::vector<int>{3, 1001, 1000, 2, 1}));
    EXPECT_EQ(PileZ(), (std::vector<float>{0.f, -0.5f, -1.f, -1.5f, -2.f}));

    // An award onto a single tray becomes the top; drawn at once, it lands in the dock all the same.
    World::Reset();
    HeadlessBackend::Install();
    MakeModel();
    deck = &MakeDeck();
    Dock3DView& dock = MakeDock();
    BuildPile(1);
    award(1002);
    RunUntil(Time::time() + 0.3);
    // The slide into the pile has more than two seconds left. If it kept running it would pull the
    // tray away from the dock's centre, so the wait below goes beyond its end before the position
    // is checked.
    deck->MoveDeckCardToDock(&dock);
    RunUntil(Time::time() + 2.6);
    ASSERT_EQ(dock.GetDockTile()->tileID, 1002);
    EXPECT_EQ(dock.GetDockTile()->transform().localPosition, Vec3(0.f));
    EXPECT_EQ(PileZ(), std::vector<float>{0.f});
}

}  // namespace
