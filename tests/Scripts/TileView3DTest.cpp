// The tray view and its slots on the hand-built tray and cake templates: what a tray shows for its
// colour list, how its slots make and drop cake models, the lid's opening, the fly-in and taps.
#include "TileView3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ModelManager.h"
#include "SoundsManager.h"
#include "TileItem3DView.h"
#include "TileItemView3D.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"
#include "support/HeadlessFixture.h"
#include "support/TestTemplates.h"

using namespace TestTemplates;

namespace {

// Trays come from MakeTray, whose arguments after the colours are the blocked state, whether the
// tray was just created, and its id. Model and sounds are made first, because slots take their
// cakes from the model and the lid and the landing play sounds.
class TrayViewTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        MakeModel();
        MakeSounds();
    }

    // Steps whole frames until the clock has reached `seconds` since the World was reset.
    static void RunUntil(double seconds) { StepToTime(seconds); }
    static int Played(const std::string& clip) {
        const auto names = Sounds().PlayedNames();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }
    // Slots are numbered as in the tray's colour list, so slot i shows colour i. The index is not
    // checked.
    static TileItem3DView& SlotOf(Tile3DView& tray, int i) { return *tray.tilesContents[static_cast<std::size_t>(i)]; }
    // The cake model under a slot, or null.
    static GameObject* CakeUnder(TileItem3DView& slot) {
        // Looks at the first child alone, so a test that puts a second object under a slot must
        // count the children itself.
        Transform& t = slot.transform();
        return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
    }
};

// Colour -1 means an empty slot: it has the value -1, no model, and no place among the full items,
// which keep the order of the row.
TEST_F(TrayViewTest, EachSlotShowsAFreshCakeOfItsColourAndEmptySlotsShowNone) {
    auto colours = Colours({0, -1, 2});
    Tile3DView& tray = MakeTray(colours);
    Frames(1);

    EXPECT_EQ(tray.tileData, colours) << "the tray keeps the caller's very list";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotOf(tray, i).GetTileItemValue(), (*colours)[static_cast<std::size_t>(i)]);
    ASSERT_NE(CakeUnder(SlotOf(tray, 0)), nullptr);
    EXPECT_EQ(CakeUnder(SlotOf(tray, 0))->name, "Cake0");
    EXPECT_EQ(CakeUnder(SlotOf(tray, 1)), nullptr);
    EXPECT_EQ(CakeUnder(SlotOf(tray, 2))->name, "Cake2");
    EXPECT_EQ(SlotOf(tray, 2).itemObject.Get(), CakeUnder(SlotOf(tray, 2)));
    EXPECT_EQ(CakeUnder(SlotOf(tray, 2))->transform().localPosition, Vec3(0.f));

    const auto full = tray.GetFullTileItems();
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0].Get(), &SlotOf(tray, 0));
    EXPECT_EQ(full[1].Get(), &SlotOf(tray, 2));

    // A redraw replaces every model: the old one of slot 0 goes, slot 1 gets one.
    Ref<GameObject> oldCake = CakeUnder(SlotOf(tray, 0));
    // The same tray is set up again with other colours, as happens when a tray is redrawn in
    // place. The Ref to the old cake turns false once that object has been destroyed, which a
    // plain pointer could not show.
    tray.InitTile(7, 0, Colours({-1, 1, 1}), false, false);
    Frames(1);
    EXPECT_FALSE(oldCake);
    EXPECT_EQ(CakeUnder(SlotOf(tray, 0)), nullptr);
    EXPECT_EQ(SlotOf(tray, 0).GetTileItemValue(), -1);
    EXPECT_EQ(CakeUnder(SlotOf(tray, 1))->name, "Cake1");
    EXPECT_EQ(CakeUnder(SlotOf(tray, 2))->name, "Cake1");
}

// The lid's opening fades its material's alpha to 0. If two trays shared one material, opening one
// lid would fade the other too, so both cakes and lids must hold copies.
TEST_F(TrayViewTest, EveryCakeAndEveryLidOwnsItsMaterials) {
    Tile3DView& a = MakeTray(Colours({0, 0, 0}));
    Tile3DView& b = MakeTray(Colours({0, 0, 0}));

    TileItemView3D* cakeA = SlotOf(a, 0).GetChildTileItem();
    TileItemView3D* cakeB = SlotOf(b, 0).GetChildTileItem();
    ASSERT_TRUE(cakeA && cakeB);
    ASSERT_EQ(cakeA->ItemMaterials().size(), 3u) << "one per direct child of the model";
    for (std::size_t i = 0; i < 3; ++i) {
        // The list of materials follows the order of the model's children, so entry i belongs to
        // the renderer of child i.
        auto* renderer = cakeA->transform().GetChild(static_cast<int>(i))->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->material, cakeA->ItemMaterials()[i]);
        EXPECT_NE(cakeA->ItemMaterials()[i], cakeB->ItemMaterials()[i]);
    }

    auto* lidRenderer = a.tileCover->GetComponent<MeshRenderer>();
    EXPECT_EQ(lidRenderer->material, a.coverMaterial);
    EXPECT_NE(a.coverMaterial, b.coverMaterial);
    // Holding on to the first material keeps its address from being used again, so that the
    // comparison below cannot be fooled by a new material in the same place.
    const auto first = a.coverMaterial;
    a.InitTile(7, 0, a.tileData, false, false);
    EXPECT_NE(a.coverMaterial, first) << "every set-up takes a new copy";
    EXPECT_EQ(lidRenderer->material, a.coverMaterial);
}

// The lid is shown if either flag is set. IsBlocked follows the first flag alone, so a tray that
// was just created can wear a lid without being blocked.
TEST_F(TrayViewTest, LidIsShownWhenBlockedOrJustCreated) {
    const struct {
        bool blocked, isCreate, lidShown;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        Tile3DView& tray = MakeTray(Colours({0, 1, 2}), c.blocked, c.isCreate);
        EXPECT_EQ(tray.tileCover->activeSelf(), c.lidShown) << "blocked " << c.blocked << " isCreate " << c.isCreate;
        EXPECT_EQ(tray.IsBlocked(), c.blocked);
        EXPECT_FALSE(tray.resolved);
    }
}

// A missing list and an empty one both count as empty. Colour 0 is a real cake, so the test for a
// full slot must be against -1 and not against zero.
TEST_F(TrayViewTest, IsTileEmptyOnlyWhenNoSlotHoldsAColour) {
    const struct {
        SharedColorList colours;
        bool empty;
    } cases[] = {
        {nullptr, true},
        {Colours({}), true},
        {Colours({-1, -1, -1}), true},
        {Colours({-1, 0, -1}), false},
        {Colours({3, 3, 3}), false},
    };
    for (const auto& c : cases) {
        // Made without InitTile and given its list directly, so that the null list and the list
        // without entries can be tried at all.
        Tile3DView& tray = *Instantiate(TrayTemplate())->GetComponent<Tile3DView>();
        tray.tileData = c.colours;
        // The message prints 99 for the null list, which has no size to print.
        EXPECT_EQ(tray.IsTileEmpty(), c.empty) << (c.colours ? c.colours->size() : 99);
    }
}

// The delay of 0.3 s passes with the lid at rest and silent; then the sound plays and the lid
// turns, moves and fades for half a second. By 0.81 s it has reached its end pose and is switched
// off.
TEST_F(TrayViewTest, LidOpensAfterItsDelayWithTheSoundAtTheStart) {
    Tile3DView& tray = MakeTray(Colours({0, 1, 2}), true, true);
    GameObject& lid = *tray.tileCover;
    tray.PlayTileOpenAnimation(0.3f);

    RunUntil(0.28);
    EXPECT_EQ(Played("tileCoverOpens"), 0);
    EXPECT_TRUE(SameRotation(lid.transform().localRotation, Quat(1.f, 0.f, 0.f, 0.f)));
    EXPECT_FLOAT_EQ(tray.coverMaterial->color.a, 1.f);

    RunUntil(0.31);
    // An assertion that stops the test, because back() on the next line needs at least one
    // recorded sound.
    ASSERT_EQ(Played("tileCoverOpens"), 1);
    EXPECT_NEAR(Sounds().Played().back().time, 0.3, 1.0 / 60.0);
    EXPECT_TRUE(lid.activeSelf());

    RunUntil(0.81);
    EXPECT_EQ(Played("tileCoverOpens"), 1);
    EXPECT_FALSE(lid.activeSelf());
    EXPECT_TRUE(SameRotation(lid.transform().localRotation, EulerToQuat({-30.f, 0.f, 0.f})));
    EXPECT_FLOAT_EQ(lid.transform().localPosition.z, LID_REST_Z - 5.f);
    EXPECT_FLOAT_EQ(tray.coverMaterial->color.a, 0.f);
    EXPECT_TRUE(tray.IsBlocked()) << "opening the lid does not unblock the tray";
}

// The lid opens on the change from blocked to free and on nothing else. Freeing a tray that was
// already free must not play the opening a second time.
TEST_F(TrayViewTest, SetBlockedStateOpensTheLidOnlyWhenABlockedTrayIsFreed) {
    const struct {
        bool blockedBefore, blocked, opens;
    } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, false}};
    for (const auto& c : cases) {
        // RunUntil counts from the last reset, so each case needs a clock at zero to reach its 0.6
        // s. The backend, model and sounds are then set up again for the new World.
        World::Reset();
        HeadlessBackend::Install();
        MakeModel();
        MakeSounds();
        // Created with the second flag set, so the lid is visible at first even in the unblocked
        // cases. A hidden lid at the end can then only mean that it was opened.
        Tile3DView& tray = MakeTray(Colours({0, 1, 2}), c.blockedBefore, true);
        tray.SetBlockedState(c.blocked, 0.f);
        EXPECT_EQ(tray.IsBlocked(), c.blocked);
        RunUntil(0.6);
        EXPECT_EQ(Played("tileCoverOpens"), c.opens ? 1 : 0) << c.blockedBefore << " -> " << c.blocked;
        EXPECT_EQ(tray.tileCover->activeSelf(), !c.opens);
    }
}

// With a delay of 0.2 s and a flight of 1 s, the tray turns from 0.7 s on and lands at 1.2 s. The
// checks at 0.68, 1.18 and 1.25 s lie just around these moments.
TEST_F(TrayViewTest, FlyInTurnsOnlyInTheSecondHalfAndLandsWithOneSoundAndTap) {
    Tile3DView& tray = MakeTray(Colours({0, 1, 2}), false, true);
    const Quat start = EulerToQuat({0.f, 90.f, 0.f});
    tray.DoInAnimation({-6.f, 1.f, -21.f}, start, {-1.f, 1.f, -1.f}, 1.f, 0.2f);
    Transform& t = tray.transform();
    // The starting pose is taken within the call and not when the delay ends, so the tray does not
    // show at its goal while it waits.
    EXPECT_EQ(t.localPosition, Vec3(-6.f, 1.f, -21.f));
    EXPECT_TRUE(SameRotation(t.localRotation, start));

    RunUntil(0.68);
    EXPECT_TRUE(SameRotation(t.localRotation, start)) << "no turn in the first half of the flight";
    EXPECT_GT(t.position().x, -6.f);
    EXPECT_EQ(Played("tileHitCounter"), 0);

    RunUntil(1.18);
    EXPECT_EQ(Played("tileHitCounter"), 0);
    // The tap belongs to the landing, as the sound does, and must not come at take-off.
    EXPECT_TRUE(HapticTaps().Taps().empty());

    RunUntil(1.25);
    EXPECT_EQ(t.position(), Vec3(-1.f, 1.f, -1.f));
    EXPECT_TRUE(SameRotation(t.localRotation, Quat(1.f, 0.f, 0.f, 0.f)));
    EXPECT_EQ(Played("tileHitCounter"), 1);
    EXPECT_EQ(HapticTaps().Taps(), std::vector<HapticTap>{HapticTap::Light});
}

// A blocked tray and a tray marked as resolved both ignore the tap without logging anything. The
// open one logs its id, 12, which tells it apart from the other two.
TEST_F(TrayViewTest, OnlyAnOpenUnplayedTrayAnswersATap) {
    LogCapture log;
    Tile3DView& blocked = MakeTray(Colours({0, 1, 2}), true, false, 5);
    Tile3DView& played = MakeTray(Colours({0, 1, 2}), false, false, 6);
    Tile3DView& open = MakeTray(Colours({0, 1, 2}), false, false, 12);
    played.MarkResolved();

    blocked.TileClicked();
    played.TileClicked();
    EXPECT_TRUE(log.Lines().empty());
    open.TileClicked();
    EXPECT_EQ(log.Texts(LogLevel::Debug), std::vector<std::string>{"TileClicked12"});
}

// The two calls are not mirror images: hiding the plate switches off the highlight as well, but
// showing it again does not bring the highlight back. Whoever wants it lit must ask for it again.
TEST_F(TrayViewTest, HidingThePlateAlsoHidesItsHighlightButShowingLeavesTheHighlight) {
    Tile3DView& tray = MakeTray(Colours({0, 1, 2}));
    tray.ShowHidePlateHighlight(true);
    tray.ShowHidePlate(false);
    EXPECT_FALSE(tray.tileFloorBG->activeSelf());
    EXPECT_FALSE(tray.plateHighlight->activeSelf());
    tray.ShowHidePlate(true);
    EXPECT_TRUE(tray.tileFloorBG->activeSelf());
    EXPECT_FALSE(tray.plateHighlight->activeSelf());
}

// A slot knows its own cake through itemObject, but a dock can put another cake under the slot
// without telling it. A null template drops the slot's own cake and spares the other; a real
// template first clears everything under the slot.
TEST_F(TrayViewTest, GivingASlotACakeClearsWhatADockMovedInButGivingItNoneDoesNot) {
    Tile3DView& tray = MakeTray(Colours({0, 1, 2}));
    TileItem3DView& slot = SlotOf(tray, 0);
    Ref<GameObject> ownCake = slot.itemObject;
    // Placed under the slot without touching itemObject, just as a cake moved in by a dock would
    // be.
    Ref<GameObject> stranger = Instantiate(CakeTemplate(2), &slot.transform());

    slot.SetTileTemplate(nullptr);
    Frames(1);
    EXPECT_FALSE(ownCake);
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->transform().parent(), &slot.transform());

    slot.SetTileTemplate(ModelManager::Instance()->GetContentItemForIndex(1));
    EXPECT_FALSE(stranger) << "destroyed at once";
    // No frame has passed since the new cake was made, so the old child must already be gone at
    // this point for the count to be 1.
    ASSERT_EQ(slot.transform().childCount(), 1);
    EXPECT_EQ(CakeUnder(slot)->name, "Cake1");
}

// Covers both forms of ResetTileItem: with null the slot goes home to its tray, and with a parent
// it moves there. In both cases it takes the sibling index of its number in the row.
TEST_F(TrayViewTest, ResettingASlotRestoresItsPlaceAndOrderAndLetsAParkedCakeGo) {
    Tile3DView& tray = MakeTray(Colours({0, 1, 2}));
    TileItem3DView& slot = SlotOf(tray, 1);
    GameObject* area = GameObject::Create("ParkingArea");
    Ref<GameObject> cake = CakeUnder(slot);
    cake->transform().SetParent(&area->transform(), true);
    // Place and order are both disturbed on purpose, so that the checks after the reset cannot
    // pass by chance.
    slot.transform().localPosition = {4.f, 4.f, 4.f};
    slot.transform().SetAsLastSibling();

    slot.ResetTileItem(nullptr);
    // A cake parked elsewhere (a burst) stays there; the slot no longer calls it its own.
    EXPECT_TRUE(cake) << "a parked cake stays where it was parked";
    EXPECT_EQ(cake->transform().parent(), &area->transform());
    EXPECT_FALSE(slot.itemObject);
    EXPECT_EQ(slot.transform().parent(), tray.tilesItemsHolder.Get());
    EXPECT_EQ(slot.transform().localPosition, Vec3(SlotX(1), 0.f, -0.1f));
    EXPECT_EQ(slot.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(slot.GetTileItemValue(), 1) << "the colour is left as it was";

    // With a new parent the slot keeps its world place and takes its sibling place there.
    GameObject* other = GameObject::Create("OtherHolder");
    // The shift of 10 matters: with a holder at the origin, keeping the world position and keeping
    // the local position would look the same.
    other->transform().localPosition = {10.f, 0.f, 0.f};
    GameObject::Create("A", &other->transform());
    // With two children already there, index 1 puts the slot between A and B, whereas simply
    // appending it would give index 2.
    GameObject::Create("B", &other->transform());
    const Vec3 world = slot.transform().position();
    slot.ResetTileItem(&other->transform());
    EXPECT_EQ(slot.transform().parent(), &other->transform());
    EXPECT_EQ(slot.transform().position(), world);
    EXPECT_EQ(slot.transform().GetSiblingIndex(), 1);
}

TEST_F(TrayViewTest, AColourListShorterThanTheRowIsRefused) {
    // Debug builds stop on the caller's mistake; release builds leave the missing slots empty.
    Tile3DView& tray = *Instantiate(TrayTemplate())->GetComponent<Tile3DView>();
    // The row has three slots and the list one colour. In a debug build the call must end the
    // process with this message, which googletest checks in a child process; in a release build
    // the call simply runs and must return.
    EXPECT_DEBUG_DEATH(tray.InitTile(1, 0, Colours({0}), false, false), "shorter than the tray's row");
}

}  // namespace
