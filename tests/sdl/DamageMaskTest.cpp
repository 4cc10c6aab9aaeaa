#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl/FrameDamage.h"

namespace {

constexpr int kCell = DamageMask::kCell;

// Which pixels of a width x height target the rectangles cover, and how many times.
std::vector<int> Coverage(const std::vector<PixelRect>& rects, int width, int height) {
    std::vector<int> count(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const PixelRect& r : rects)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) ++count[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return count;
}

// Whether pixel (x, y) lies in a cell that one of `added` meets.
bool InMarkedCell(const std::vector<PixelRect>& added, int x, int y, int width, int height) {
    const PixelRect cell = PixelRect{x / kCell * kCell, y / kCell * kCell, x / kCell * kCell + kCell, y / kCell * kCell + kCell}.Clipped(width, height);
    for (const PixelRect& a : added)
        if (a.Clipped(width, height).Meets(cell)) return true;
    return false;
}

// The rectangles of a mask cover exactly the cells that what was added meets, each pixel once,
// within the target; Meets and Area agree with them.
TEST(DamageMaskTest, RectanglesCoverTheMarkedCellsOnce) {
    constexpr int kWidth = 13 * kCell + 5;  // a last column and row of partial cells
    constexpr int kHeight = 9 * kCell + 3;
    const std::vector<std::pair<std::string, std::vector<PixelRect>>> cases = {
        {"nothing", {}},
        {"one pixel", {{3, 3, 4, 4}}},
        {"an L and a far box", {{0, 0, 5 * kCell, kCell}, {0, 0, kCell, 6 * kCell}, {10 * kCell + 2, 7 * kCell, 12 * kCell, 8 * kCell + 1}}},
        {"a staircase", {{0, 0, 2 * kCell, 2 * kCell}, {kCell, kCell, 3 * kCell, 3 * kCell}, {2 * kCell, 2 * kCell, 4 * kCell, 4 * kCell}}},
        {"a ring around a hole", {{kCell, kCell, 6 * kCell, 2 * kCell}, {kCell, 5 * kCell, 6 * kCell, 6 * kCell}, {kCell, kCell, 2 * kCell, 6 * kCell}, {5 * kCell, kCell, 6 * kCell, 6 * kCell}}},
        {"past the edges", {{-40, -40, 10, 10}, {kWidth - 2, kHeight - 2, kWidth + 50, kHeight + 50}}},
        {"everything", {PixelRect::Whole(kWidth, kHeight)}},
        {"off the target", {{kWidth + 1, 0, kWidth + 9, 9}, {-20, -20, -10, -10}}},
    };
    for (const auto& [name, added] : cases) {
        SCOPED_TRACE(name);
        DamageMask mask;
        mask.Reset(kWidth, kHeight);
        for (const PixelRect& r : added) mask.Add(r);
        mask.Finish();
        const std::vector<int> count = Coverage(mask.Rects(), kWidth, kHeight);
        long marked = 0;
        PixelRect around;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool want = InMarkedCell(added, x, y, kWidth, kHeight);
                ASSERT_EQ(count[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)], want ? 1 : 0) << x << ", " << y;
                if (want) {
                    ++marked;
                    around.Add({x, y, x + 1, y + 1});
                }
                EXPECT_EQ(mask.Meets({x, y, x + 1, y + 1}), want) << x << ", " << y;
            }
        EXPECT_EQ(mask.Area(), marked);
        EXPECT_EQ(mask.Around(), around);
        EXPECT_EQ(mask.Empty(), marked == 0);
        for (const PixelRect& r : mask.Rects()) EXPECT_EQ(r, r.Clipped(kWidth, kHeight));
    }
}

// A rectangle meets the mask when any of its pixels lies in a marked cell; one that only comes
// near does not.
TEST(DamageMaskTest, MeetsOnlyWhatReachesAMarkedCell) {
    DamageMask mask;
    mask.Reset(10 * kCell, 10 * kCell);
    mask.Add({4 * kCell + 1, 4 * kCell + 1, 4 * kCell + 2, 4 * kCell + 2});
    mask.Finish();
    EXPECT_TRUE(mask.Meets({0, 0, 10 * kCell, 10 * kCell}));
    EXPECT_TRUE(mask.Meets({5 * kCell - 1, 5 * kCell - 1, 6 * kCell, 6 * kCell}));
    EXPECT_FALSE(mask.Meets({5 * kCell, 0, 10 * kCell, 10 * kCell}));
    EXPECT_FALSE(mask.Meets({0, 0, 4 * kCell, 10 * kCell}));
    EXPECT_FALSE(mask.Meets({}));
    EXPECT_FALSE(mask.Meets({-30, -30, -1, -1}));
}

// Grown, a mask takes in the cells around each marked one, clipped to the target; grown
// again from nothing, it stays empty. Reset forgets what was marked.
TEST(DamageMaskTest, GrowingTakesInTheNeighbouringCells) {
    DamageMask mask;
    mask.Reset(6 * kCell, 5 * kCell);
    mask.Add({0, 0, 1, 1});
    mask.Add({3 * kCell, 2 * kCell, 3 * kCell + 1, 2 * kCell + 1});
    mask.Finish();
    DamageMask grown;
    mask.GrowInto(grown);
    EXPECT_EQ(grown.Area(), (2 * 2 + 3 * 3) * kCell * kCell);
    EXPECT_TRUE(grown.Meets({kCell, kCell, kCell + 1, kCell + 1}));
    EXPECT_TRUE(grown.Meets({4 * kCell, 3 * kCell, 4 * kCell + 1, 3 * kCell + 1}));
    EXPECT_FALSE(grown.Meets({5 * kCell, 0, 6 * kCell, kCell}));
    mask.Reset(6 * kCell, 5 * kCell);
    mask.Finish();
    EXPECT_TRUE(mask.Empty());
    mask.GrowInto(grown);
    EXPECT_TRUE(grown.Empty());
    EXPECT_EQ(grown.Area(), 0);
}

}  // namespace
