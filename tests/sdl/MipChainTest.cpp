#include "platform/gl/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A width x height picture whose every texel is the same premultiplied colour but for the ones
// the caller sets.
std::vector<std::uint8_t> Picture(int width, int height, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), value);
}

void Set(std::vector<std::uint8_t>& rgba, int width, int x, int y, std::uint8_t value) {
    for (int c = 0; c < 4; ++c) rgba[static_cast<std::size_t>((y * width + x) * 4 + c)] = value;
}

}  // namespace

// Each level halves each side, rounded down and never below 1, down to 1 x 1, as GL counts them.
TEST(MipChain, LevelsHalveEachSideDownToOneTexel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    // The upload's list, reused from picture to picture: it keeps the levels of a larger chain
    // for their room, and only the first `count` are this picture's.
    std::vector<MipLevel> reused;
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgba = Picture(c.width, c.height, 9);
        const std::vector<MipLevel> levels = MipLevelsBelow(c.width, c.height, rgba.data());
        const std::size_t count = MipLevelsInto(c.width, c.height, rgba.data(), reused);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        ASSERT_EQ(count, c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
            // A flat picture stays flat at every level.
            for (std::uint8_t v : levels[i].rgba) ASSERT_EQ(v, 9);
            EXPECT_EQ(reused[i].width, levels[i].width);
            EXPECT_EQ(reused[i].height, levels[i].height);
            EXPECT_EQ(reused[i].rgba, levels[i].rgba);
        }
    }
}

// A texel is the rounded mean of what it covers; an odd side's last texel also takes the row or
// column that has no partner, so a lone bright texel at the edge is never dropped.
TEST(MipChain, TexelsAverageWhatTheyCoverOddEdgesIncluded) {
    std::vector<std::uint8_t> even = Picture(2, 2, 0);
    Set(even, 2, 1, 1, 255);
    const MipLevel a = HalveRgba(2, 2, even.data());
    ASSERT_EQ(a.rgba.size(), 4u);
    EXPECT_EQ(a.rgba[0], 64);  // 255 / 4, rounded

    std::vector<std::uint8_t> odd = Picture(3, 3, 0);
    Set(odd, 3, 2, 2, 180);  // the corner texel, in the last row and column
    const MipLevel b = HalveRgba(3, 3, odd.data());
    ASSERT_EQ(b.width, 1);
    ASSERT_EQ(b.height, 1);
    EXPECT_EQ(b.rgba[3], 20);  // 180 / 9
}

TEST(MipChain, NoPictureGivesNoLevels) {
    EXPECT_TRUE(HalveRgba(0, 4, nullptr).rgba.empty());
    EXPECT_TRUE(MipLevelsBelow(4, 4, nullptr).empty());
    const std::vector<std::uint8_t> rgba = Picture(4, 4, 1);
    EXPECT_TRUE(HalveRgba(-2, 4, rgba.data()).rgba.empty());
}
