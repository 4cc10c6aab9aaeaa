// One collection row on its own: building, marking, darkening and the completion flash.
#include "CollectionView.h"

#include <gtest/gtest.h>

#include <vector>

#include "CollectionIndicationView.h"
#include "ComboCollectionView.h"
#include "PlatesCollectionView.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "support/HeadlessFixture.h"
#include "support/HudTemplates.h"

namespace {

// The channels are eighths-of-a-byte-free fractions of 255 (235/255 and 4/255), written out to
// float precision because the tests compare colours with exact equality.
constexpr Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};

class CollectionViewTest : public HeadlessTest {
protected:
    // The base fixture is set up first, then the canvas the row hangs on and the sounds its marks
    // play. Each test starts with four slots that are one frame old.
    void SetUp() override {
        HeadlessTest::SetUp();
        canvas = &HudTemplates::MakeCanvas();
        HudTemplates::MakeSounds();
        row = &HudTemplates::MakeComboRow(*canvas);
        row->BuildCollectionView(4);
        Frames(1);
    }

    // The index is not checked, so it must be below the current slot count. The reference is
    // fetched anew on each call, which keeps it right after a rebuild has replaced the slots.
    GameObject& Mark(int i) { return *row->indicationsViews[static_cast<std::size_t>(i)]->completeIndication; }
    Image& MarkImage(int i) { return *Mark(i).GetComponent<Image>(); }
    // Reads each mark's own active flag in row order. Comparing the result with a whole vector
    // therefore checks the number of slots as well as which are lit.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 0; i < static_cast<int>(row->indicationsViews.size()); ++i) lit.push_back(Mark(i).activeSelf());
        return lit;
    }

    RectTransform* canvas = nullptr;
    ComboCollectionView* row = nullptr;
};

// A mark doubles the scale at once and has settled back to 1 by 0.3 s. Marking index 2 after index
// 1 must restart that pop on slot 0 too, not only on the newly lit slot.
TEST_F(CollectionViewTest, MarkingLightsEverySlotUpToTheIndexAndLitSlotsPopAgain) {
    row->MarkIndication(1, true);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Mark(0).transform().localScale, Vec3(2.f));
    World::Advance(0.3f);
    EXPECT_EQ(Mark(0).transform().localScale, Vec3(1.f));

    row->MarkIndication(2, true);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Mark(0).transform().localScale, Vec3(2.f)) << "a lit slot pops again";
    EXPECT_EQ(MarkImage(2).color, Colors::White);
    // The list has grown since the test began: two marks gave two names, so a mark plays one sound
    // for its index and not one per lit slot.
    EXPECT_EQ(Sounds().PlayedNames(), (std::vector<std::string>{"collection1", "collection2"}));

    row->ClearAllIndications();
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
}

TEST_F(CollectionViewTest, AnIndexBeyondTheRowLightsTheWholeRowAndNoMore) {
    row->MarkIndication(9, true);
    EXPECT_EQ(Lit(), std::vector<bool>(4, true));
}

// A combo row's sound carries the index and -1 is silent, while a plate row plays the same sound
// for any index tried here, -1 included.
TEST_F(CollectionViewTest, TheRowsSoundsDependOnTheKindOfRow) {
    const struct {
        int index;
        bool isCombo;
        std::vector<std::string> want;
    } cases[] = {
        {0, true, {"collection0"}},
        {-1, true, {}},
        {2, false, {"plateCollected"}},
        {-1, false, {"plateCollected"}},
    };
    for (const auto& c : cases) {
        // Clearing first keeps the names of the previous case out of the comparison.
        Sounds().ClearPlayed();
        row->MarkIndication(c.index, c.isCombo);
        Frames(1);
        EXPECT_EQ(Sounds().PlayedNames(), c.want) << c.index << " " << c.isCombo;
    }
}

TEST_F(CollectionViewTest, CompletionFlashesTheSlotsInTurnThenDarkensTheRow) {
    row->MarkIndication(3, true);
    // Lets the pop from marking end and drops its sound, so that what follows comes from the
    // completion alone.
    World::Advance(0.3f);
    Sounds().ClearPlayed();
    row->CollectionComplete();
    EXPECT_EQ(HapticTaps().Taps(), std::vector<HapticTap>{HapticTap::Medium});
    EXPECT_EQ(Sounds().PlayedNames(), std::vector<std::string>{"collectionComplete"});

    // Slot i starts 0.15 i later and takes 0.25 to turn yellow.
    World::Advance(0.27f);
    // At 0.27 s slot 0 has finished (0.25) and slot 2 has not begun (0.30). At 0.57 s slot 2 has
    // finished too (0.30 + 0.25 = 0.55).
    EXPECT_EQ(MarkImage(0).color, kYellow);
    EXPECT_EQ(MarkImage(2).color, Colors::White) << "slot 2 waits 0.3";
    World::Advance(0.3f);
    EXPECT_EQ(MarkImage(2).color, kYellow);
    // After its fade the slot is white and unscaled again.
    World::Advance(0.2f);
    EXPECT_EQ(MarkImage(0).color, Colors::White);
    EXPECT_EQ(Mark(0).transform().localScale, Vec3(1.f));
    EXPECT_EQ(Lit(), std::vector<bool>(4, true));
    // The row is still lit at 0.77 s after the completion and dark at 1.07 s, so the darkening
    // falls between the two.
    World::Advance(0.3f);
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
}

// An award's own mark follows it (the whole row again); a combo made within the second after the
// award starts the next round, and the row's delayed darkening leaves that round's slots lit.
TEST_F(CollectionViewTest, TheDarkeningAfterACompletionKeepsTheNextRoundsMarks) {
    // Counted from the completion: the whole row is marked again at 0.33 s, the new round marks
    // slot 0 at 0.83 s, and the check comes at 1.13 s, after the darkening. Slots 1 to 3 must be
    // dark although the mark at 0.33 s lit them again.
    row->MarkIndication(3, true);
    row->CollectionComplete();
    World::Advance(0.33f);
    row->MarkIndication(3, true);
    World::Advance(0.5f);
    row->MarkIndication(0, true);
    World::Advance(0.3f);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));
    // Without a new round the whole row goes dark, and a reset in between darkens at once.
    row->MarkIndication(3, true);
    row->CollectionComplete();
    World::Advance(0.5f);
    // The reset has to cancel this mark as well: at 1.1 s, with the delayed darkening past, slot 0
    // and slot 1 must not be kept lit for it.
    row->MarkIndication(1, true);
    row->ClearAllIndications();
    World::Advance(0.6f);
    EXPECT_EQ(Lit(), std::vector<bool>(4, false));
}

TEST_F(CollectionViewTest, ARebuildReplacesTheSlots) {
    // A copy of the references, since the rebuild replaces the row's own list. Each must read as
    // empty once its slot is destroyed.
    std::vector<Ref<CollectionIndicationView>> old = row->indicationsViews;
    row->BuildCollectionView(2);
    Frames(1);
    ASSERT_EQ(row->indicationsViews.size(), 2u);
    for (const auto& slot : old) EXPECT_FALSE(slot);
    EXPECT_EQ(row->indicationsHolder->childCount(), 2);
    // A negative count acts as zero: the old slots leave the list and no new ones are made.
    row->BuildCollectionView(-3);
    EXPECT_TRUE(row->indicationsViews.empty());
}

// The first call moves the plate to the canvas as its last child and records where it stood as the
// end of the flight. The start comes from the argument on every call.
TEST_F(CollectionViewTest, TheFlyingPlateIsLiftedOnceAndFliesToWhereItWas) {
    PlatesCollectionView& plates = HudTemplates::MakePlatesRow(*canvas);
    RectTransform& plate = *plates.flyingPlate;
    plates.InitFlyingPlate({-100.f, -700.f});
    EXPECT_EQ(plate.parent(), canvas);
    EXPECT_EQ(plate.GetSiblingIndex(), canvas->childCount() - 1);
    EXPECT_EQ(plates.endPosition, (Vec3{40.f, 80.f, 0.f}));
    EXPECT_EQ(plates.startPosition, (Vec3{-100.f, -700.f, 0.f}));

    // Later levels keep the measured place.
    plate.localPosition = {500.f, 500.f, 0.f};
    plates.InitFlyingPlate({-50.f, -600.f});
    EXPECT_EQ(plates.endPosition, (Vec3{40.f, 80.f, 0.f}));
    EXPECT_EQ(plate.parent(), canvas);

    bool landed = false;
    // Half of 1.25 s is 0.625 s, so at 0.6 s the fade has not begun, and at 1.3 s the flight is
    // over and its callback has run.
    plates.FlyPlateToCollection(1.25f, [&] { landed = true; });
    EXPECT_EQ(plate.localPosition, (Vec3{-50.f, -600.f, 0.f}));
    EXPECT_EQ(plates.flyingPlateCanvas->alpha, 1.f);
    World::Advance(0.6f);
    EXPECT_EQ(plates.flyingPlateCanvas->alpha, 1.f) << "it fades in the second half only";
    World::Advance(0.7f);
    EXPECT_TRUE(landed);
    EXPECT_EQ(plate.localPosition, plates.endPosition);
    EXPECT_EQ(plate.localScale, (Vec3{0.25f, 0.25f, 0.f}));
    EXPECT_EQ(plates.flyingPlateCanvas->alpha, 0.f);
}

}  // namespace
