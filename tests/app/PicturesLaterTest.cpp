#include <gtest/gtest.h>

#include <memory>

#include "app/Pictures.h"

namespace {

constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};

// A painting that counts its runs and fills the picture with one colour.
Sprite::Painting Counted(int& runs, int width, int height, Color color) {
    return [&runs, width, height, color] {
        ++runs;
        auto painted = std::make_shared<Sprite>(width, height);
        painted->Fill(color);
        return std::shared_ptr<const Sprite>(painted);
    };
}

TEST(PicturesLaterTest, APictureIsPaintedAtItsFirstReadAndOnlyThen) {
    int runs = 0;
    const std::shared_ptr<Sprite> later = Pictures::PaintLater(4, 2, "later", Counted(runs, 4, 2, kRed));
    EXPECT_EQ(later->width(), 4);
    EXPECT_EQ(later->name, "later");
    EXPECT_FALSE(later->Painted());
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(later->GetPixel(3, 1), kRed);
    EXPECT_TRUE(later->Painted());
    EXPECT_EQ(later->Pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(runs, 1);
    // Written over after its painting, it keeps what was written.
    later->SetPixel(0, 0, kBlue);
    EXPECT_EQ(later->GetPixel(0, 0), kBlue);
    EXPECT_EQ(later->GetPixel(1, 0), kRed);
    EXPECT_EQ(runs, 1);
}

TEST(PicturesLaterTest, WaitingPicturesArePaintedOneAtATime) {
    Pictures::PaintDeferred();
    int firstRuns = 0, secondRuns = 0, readRuns = 0, deadRuns = 0;
    const auto first = Pictures::PaintLater(2, 2, "first", Counted(firstRuns, 2, 2, kRed));
    const auto second = Pictures::PaintLater(2, 2, "second", Counted(secondRuns, 2, 2, kRed));
    const auto read = Pictures::PaintLater(2, 2, "read", Counted(readRuns, 2, 2, kRed));
    Pictures::PaintLater(2, 2, "dead", Counted(deadRuns, 2, 2, kRed));
    read->Pixels();
    EXPECT_TRUE(Pictures::PaintNextDeferred());
    EXPECT_EQ(firstRuns + secondRuns, 1);
    EXPECT_TRUE(Pictures::PaintNextDeferred());
    EXPECT_EQ(firstRuns + secondRuns, 2);
    // The one already read and the one nobody holds any more are not painted (again).
    EXPECT_FALSE(Pictures::PaintNextDeferred());
    EXPECT_EQ(readRuns, 1);
    EXPECT_EQ(deadRuns, 0);
    EXPECT_TRUE(first->Painted() && second->Painted());
}

// A painting of the wrong size cannot fill the picture: it stays transparent, whole.
TEST(PicturesLaterTest, APaintingOfAnotherSizeLeavesThePictureTransparent) {
    int runs = 0;
    const auto later = Pictures::PaintLater(3, 3, "odd", Counted(runs, 5, 3, kRed));
    EXPECT_EQ(later->GetPixel(2, 2), Color(0.f));
    EXPECT_EQ(later->Pixels().size(), 3u * 3u * 4u);
    EXPECT_EQ(runs, 1);
}

}  // namespace
