// The flat board: trays, slots, dock and deck on the screen canvas.
#include <gtest/gtest.h>

#include "Assets/Scripts/DeckView.h"
#include "Assets/Scripts/DockView.h"
#include "Assets/Scripts/ModelManager.h"
#include "Assets/Scripts/TileItemView.h"
#include "Assets/Scripts/TileView.h"
#include "app/FlatTemplates.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "support/WorldFixture.h"

namespace {
// One colour number per slot, with -1 for an empty slot. Every call makes its own list, so trays
// built from equal numbers do not share data.
SharedColorList Colors3(int a, int b, int c) { return std::make_shared<ColorList>(ColorList{a, b, c}); }
}  // namespace

// Holds a canvas, under which the helpers build trays, docks and decks from the app's templates,
// and a model that supplies the cake colours.
class FlatViewsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* canvasObject = GameObject::CreateUI("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvas = &canvasObject->transform();
        GameObject* modelObject = GameObject::Create("Model");
        model = modelObject->AddComponent<ModelManager>();
        // A colour's place in this list is the number the trays use, so 0 to 5 are valid: colour 0
        // is 0x3060E0 and colour 5 is 0xF080A0.
        for (unsigned rgb : {0x3060E0u, 0xE03040u, 0xF0D040u, 0x40C080u, 0x704020u, 0xF080A0u})
            model->comboColors.push_back(ColorFromHex(rgb));
    }
    TileView& NewTray() { return *FlatTemplates::MakeTray(canvas)->GetComponent<TileView>(); }
    DockView& NewDock() {
        auto& dock = *FlatTemplates::MakeDock(canvas)->GetComponent<DockView>();
        dock.Initialize(0);
        return dock;
    }
    static Image& SlotImage(TileView& tray, int i) { return *tray.tilesContents[static_cast<std::size_t>(i)]->tileItemImage; }

    Transform* canvas = nullptr;
    ModelManager* model = nullptr;
};

TEST_F(FlatViewsTest, ATapOnABlockedFlatTrayIsStillHandedOn) {
    TileView& tray = NewTray();
    tray.InitTile(7, 1, Colors3(0, 1, 2), true, false);
    LogCapture log;
    tray.TileClicked();
    // Comparing the whole list proves that the tap logged exactly one debug line, although the
    // tray was set up as blocked.
    EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{"TileClicked"});
}

TEST_F(FlatViewsTest, SlotsShowTheirCakeColourAndEmptySlotsAreOff) {
    TileView& tray = NewTray();
    tray.InitTile(1, 0, Colors3(2, 5, -1), false, false);
    EXPECT_TRUE(SlotImage(tray, 0).enabled());
    EXPECT_TRUE(SlotImage(tray, 1).enabled());
    EXPECT_FALSE(SlotImage(tray, 2).enabled());
    EXPECT_EQ(SlotImage(tray, 0).sprite, nullptr);  // the model has no flat pictures
    // Colours 2 and 5 can be told apart: each shows its own cake colour.
    EXPECT_EQ(SlotImage(tray, 0).color, model->comboColors[2]);
    EXPECT_EQ(SlotImage(tray, 1).color, model->comboColors[5]);
    EXPECT_EQ(tray.tilesContents[2]->tileValue, -1);
    EXPECT_FALSE(tray.tileCover->gameObject().activeSelf());

    // The same tray is set up a second time, which shows that InitTile also switches a hidden
    // cover back on.
    tray.InitTile(1, 0, Colors3(0, 0, 0), false, true);  // made covered, as every table tray is
    EXPECT_TRUE(tray.tileCover->gameObject().activeSelf());
}

TEST_F(FlatViewsTest, TheLidRisesFadesAndGoesAwayAfterHalfASecond) {
    TileView& tray = NewTray();
    tray.InitTile(1, 0, Colors3(0, 1, 2), true, true);
    RectTransform& lid = *tray.tileCover->gameObject().rectTransform();
    // The starting height comes from the template, so the rise is checked relative to it.
    const float y0 = lid.anchoredPosition().y;
    tray.PlayTileOpenAnimation(0.f);
    // Frames run at 60 a second: 15 of them are half of the lid's half second, when it must still
    // be active, and the next 15 complete it.
    Frames(15);
    EXPECT_TRUE(lid.gameObject().activeSelf());
    Frames(15);
    EXPECT_NEAR(lid.anchoredPosition().y, y0 + 100.f, 1e-3f);
    EXPECT_FLOAT_EQ(tray.tileCover->color.a, 0.f);
    EXPECT_FALSE(lid.gameObject().activeSelf());
}

TEST_F(FlatViewsTest, ResettingASlotKeepsItsImageOnButTransparent) {
    TileView& tray = NewTray();
    tray.InitTile(1, 0, Colors3(0, 1, 2), false, false);
    TileItemView& slot = *tray.tilesContents[1];
    // Place and sibling order are both disturbed first, so the reset has something to put back:
    // index 0 must become 1 again and x must return from 40 to 0.
    slot.tileItemRect->localPosition = {40.f, 40.f, 0.f};
    slot.transform().SetSiblingIndex(0);
    slot.ResetTileItem(nullptr);
    // Differs from an empty slot after InitTile, whose image is disabled. Here the image stays
    // enabled and is hidden by its alpha alone.
    EXPECT_TRUE(slot.tileItemImage->enabled());
    EXPECT_FLOAT_EQ(slot.tileItemImage->color.a, 0.f);
    EXPECT_EQ(slot.transform().GetSiblingIndex(), 1);
    EXPECT_NEAR(slot.tileItemRect->localPosition.x, 0.f, 1e-5f);
}

// A reset in the last frames of a slot's move and colour change stays: neither tween writes its
// last step over it, and a move's completion does not come after it.
TEST_F(FlatViewsTest, AResetStopsTheSlotsOwnTweens) {
    for (int framesBeforeTheEnd : {1, 10}) {
        SCOPED_TRACE(framesBeforeTheEnd);
        TileView& tray = NewTray();
        tray.InitTile(1, 0, Colors3(0, 1, 2), false, false);
        TileItemView& slot = *tray.tilesContents[1];
        const Vec3 start = slot.tileItemRect->localPosition;
        bool moved = false;
        slot.MoveLocal({start.x + 40.f, start.y + 40.f}, 0.5f, 0.f, [&] { moved = true; });
        slot.ChangeColor(Colors::White, 0.5f, 0.f);
        // Both tweens last 0.5 s, which is 30 frames, so the reset comes after frame 29 in one
        // case and after frame 20 in the other.
        Frames(30 - framesBeforeTheEnd);
        slot.ResetTileItem(nullptr);
        // Runs five frames past the tweens' planned end, so a last step or completion that
        // survived the reset would show up in the checks.
        Frames(framesBeforeTheEnd + 5);
        EXPECT_FLOAT_EQ(slot.tileItemImage->color.a, 0.f);
        EXPECT_NEAR(glm::length(slot.tileItemRect->localPosition - start), 0.f, 1e-4f);
        EXPECT_FALSE(moved);
    }
}

TEST_F(FlatViewsTest, TheFlyInTurnsFromItsStart) {
    TileView& tray = NewTray();
    tray.DoInAnimation({-500.f, 0.f, 0.f}, EulerToQuat({0.f, 90.f, 0.f}), {0.f, 200.f, 0.f}, 1.f, 0.f);
    Frames(15);  // a quarter of the flight: the 3D tray would not have begun to turn yet
    EXPECT_FALSE(SameRotation(tray.tileRect->localRotation, EulerToQuat({0.f, 90.f, 0.f})));
    EXPECT_GT(tray.tileRect->anchoredPosition().x, -500.f);
    // Makes 61 frames in all, one more than the one-second flight needs, so rounding in the summed
    // frame times cannot leave it just short of its end.
    Frames(46);
    EXPECT_TRUE(SameRotation(tray.tileRect->localRotation, Quat(1.f, 0.f, 0.f, 0.f)));
    EXPECT_NEAR(tray.tileRect->anchoredPosition().y, 200.f, 1e-3f);
}

TEST_F(FlatViewsTest, AFreshFlatDockHoldsAnEmptyTrayAndHidesItsButton) {
    DockView& dock = NewDock();
    ASSERT_TRUE(dock.docksTileView);
    // A fresh dock does have a tray, with -1 in its three slots and the id -1. That is a different
    // state from a dock whose tray reference is null.
    EXPECT_EQ(*dock.docksTileView->tileData, (ColorList{-1, -1, -1}));
    EXPECT_TRUE(dock.IsCurrentDeckTileEmpty());
    EXPECT_EQ(dock.docksTileView->tileID, -1);
    EXPECT_FALSE(dock.drawCardButton->activeSelf());
    // The resolve area's local place, its parent's and the dock's, lifted by 50.
    EXPECT_NEAR(dock.compoundPosition.y, 180.f + 50.f, 1e-4f);
}

TEST_F(FlatViewsTest, FlightTimeFollowsTheDistance) {
    const struct {
        // The offset (300, 400) is 500 units long and takes one second. A tray already at its
        // target takes no time, so the zero distance must give 0.
        Vec2 from;
        float want;
    } cases[] = {{{300.f, 400.f}, 1.f}, {{0.f, 0.f}, 0.f}};
    for (const auto& c : cases) {
        World::Reset();
        // SetUp has to follow the reset, because canvas and model still point at objects of the
        // world before it and NewDock and NewTray build under canvas.
        SetUp();
        DockView& dock = NewDock();
        TileView& tray = NewTray();
        // Under the target area the tray's anchored position is its offset from the target, so
        // `from` sets the distance directly and arrival means zero.
        tray.transform().SetParent(dock.stackedTileTargetArea.Get(), false);
        tray.tileRect->SetAnchoredPosition(c.from);
        // One call both starts the flight and returns its duration, so it must be made once per
        // tray.
        EXPECT_NEAR(dock.TileFlyingToDock(tray), c.want, 1e-5f);
        Frames(61);
        EXPECT_NEAR(glm::length(tray.tileRect->anchoredPosition()), 0.f, 1e-3f);
        EXPECT_NEAR(tray.tileRect->localScale.x, 1.f, 1e-4f);
    }
}

TEST_F(FlatViewsTest, ParkedSlotsLineUpAndBurstUpwardsTransparent) {
    DockView& dock = NewDock();
    TileView& tray = NewTray();
    tray.InitTile(3, 0, Colors3(0, 0, 1), false, false);
    for (int k = 0; k < 3; ++k)
        dock.MoveToTileResolveAnimationArea(*tray.tilesContents[static_cast<std::size_t>(k)], k, 0.35f, 0.f, false, false);
    // The move takes 0.35 s, which is 21 frames; one more is run so that it has surely ended.
    Frames(22);
    TileItemView& third = *tray.tilesContents[2];
    // The slot leaves its tray for the resolve area, so the x of 50 below is measured from that
    // area and belongs to place k = 2.
    EXPECT_EQ(third.transform().parent(), dock.tileResolveAnimationAreaIncomingTile.Get());
    EXPECT_NEAR(third.GetLocalPosition().x, 50.f, 1e-3f);

    dock.DoResolveDockAnimArea(0.5f);
    // 30 frames are the full 0.5 s of the burst, at the end of which the slot is 100 higher and
    // transparent.
    Frames(30);
    EXPECT_NEAR(third.GetLocalPosition().y, 100.f, 1e-3f);
    EXPECT_FLOAT_EQ(third.tileItemImage->color.a, 0.f);
}

TEST_F(FlatViewsTest, TheDeckLaysItsPileOutSidewaysWithTheFirstRecordOnTop) {
    GameObject* deckObject = FlatTemplates::MakeDeck(canvas);
    auto* deck = deckObject->GetComponent<DeckView>();
    std::vector<TileData> records(3);
    for (int i = 0; i < 3; ++i) records[static_cast<std::size_t>(i)].id = 10 + i;
    deck->InitDeckView(records, FlatTemplates::TrayPrefab());
    Frames(30);
    Transform& pile = deckObject->transform();
    ASSERT_EQ(pile.childCount(), 3);
    // Children are listed from the bottom of the pile up. The last record, id 12, is child 0 at x
    // = 0, and the first record, id 10, is the last child at x = 200, which a canvas draws over
    // the others.
    const float xs[] = {0.f, 100.f, 200.f};
    const int ids[] = {12, 11, 10};
    for (int k = 0; k < 3; ++k) {
        auto* view = pile.GetChild(k)->gameObject().GetComponent<TileView>();
        EXPECT_NEAR(view->tileRect->anchoredPosition().x, xs[k], 1e-4f);
        EXPECT_EQ(view->tileID, ids[k]);
        EXPECT_TRUE(view->isBlocked);
    }
}

TEST_F(FlatViewsTest, ADrawMovesThePileTopIntoTheDockAndOpensIt) {
    GameObject* deckObject = FlatTemplates::MakeDeck(canvas);
    auto* deck = deckObject->GetComponent<DeckView>();
    std::vector<TileData> records(2);
    records[0].id = 1;
    records[0].unitColors = Colors3(0, 2, 2);
    records[1].id = 2;
    deck->InitDeckView(records, FlatTemplates::TrayPrefab());
    Frames(20);
    DockView& dock = NewDock();
    Task<> draw = deck->MoveDeckCardToDock(Ref<DockView>(dock));
    // The draw takes about a second: it is still open after 59 frames and complete after 61.
    Frames(59);
    EXPECT_FALSE(draw.IsCompleted());
    Frames(2);
    EXPECT_TRUE(draw.IsCompleted());
    ASSERT_TRUE(dock.docksTileView);
    EXPECT_EQ(dock.docksTileView->tileID, 1);
    EXPECT_FALSE(dock.docksTileView->isBlocked);
    // The drawn tray no longer counts among the pile's children, so one of the two is left.
    EXPECT_EQ(deckObject->transform().childCount(), 1);

    // The second draw takes the last tray at once, so a third finds the pile empty.
    LogCapture log;
    Task<> second = deck->MoveDeckCardToDock(Ref<DockView>(dock));
    Task<> third = deck->MoveDeckCardToDock(Ref<DockView>(dock));
    // Finished without a single frame having run: the second draw removed its tray from the pile
    // when it was called, not when it landed.
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_TRUE(log.Contains("No deck card to move."));
    Frames(61);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(dock.docksTileView->tileID, 2);
}
