#include "MatchingHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ModelConstants.h"

using Pair = MatchingHelper::Pair;
using TrayState = MatchingHelper::TrayState;

namespace {

// The message of the std::invalid_argument that `call` throws, or "" when it throws none.
template <typename Call>
std::string InvalidArgument(Call call) {
    try {
        call();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(MatchingHelper, FindMatchingIndicesPicksTheColourTakingMostFromTheTray) {
    const struct {
        ColorList tray, dock;
        Pair want;
    } cases[] = {
        // colour 0: one cake here, three there; colour 1 has only three in all
        {{0, 1, 1, -1}, {1, 0, 0, 0}, {{0}, {1, 2, 3}}},
        // both colours take two from the tray: the earlier one wins
        {{0, 0, 1, 1}, {0, 0, 1, 1}, {{0, 1}, {0, 1}}},
        // the whole tray is one colour: nothing is taken from the dock
        {{2, 2, 2, 2}, {0, 1, 0, 1}, {{0, 1, 2, 3}, {}}},
        // colour 1 comes first but reaches only three
        {{1, 0, 0, 0}, {0, 1, 1, -1}, {{1, 2, 3}, {0}}},
        // the later colour wins when it takes more from the tray
        {{3, 1, 1}, {3, 3, 1}, {{1, 2}, {2}}},
        // only the dock's cakes are taken: a colour the tray lacks fills a tray on its own
        {{-1, -1, -1}, {4, 4, 4}, {{}, {0, 1, 2}}},
        // the dock's cakes are taken from the first slots of that colour
        {{5, -1, -1}, {5, 5, 5}, {{0}, {0, 1}}},
        // one-slot trays
        {{7}, {-1}, {{0}, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchingHelper::FindMatchingIndices(c.tray, c.dock), c.want);
        EXPECT_EQ(MatchingHelper::FindMatchingIndices(&c.tray, &c.dock), c.want);
        // The play's own form names the same colour and as many slots of each list.
        const auto match = MatchingHelper::FindMatch(c.tray, c.dock);
        ASSERT_TRUE(match.has_value());
        const int colour = c.want.first.empty() ? c.dock[static_cast<std::size_t>(c.want.second.front())]
                                                : c.tray[static_cast<std::size_t>(c.want.first.front())];
        EXPECT_EQ(*match, (MatchingHelper::Match{colour, c.want.first.size(), c.want.second.size()}));
        // The tap's question, asked without listing the slots, answers the same.
        EXPECT_TRUE(MatchingHelper::CompletesATray(c.tray, c.dock));
    }
}

TEST(MatchingHelper, FindMatchingIndicesGivesNoneWhenNoColourFillsATray) {
    const struct {
        ColorList tray, dock;
    } cases[] = {
        {{-1, -1, -1, -1}, {-1, -1, -1, -1}},
        {{}, {}},
        {{0, 1, 2}, {0, 1, 2}},
        {{0, 0, -1}, {-1, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchingHelper::FindMatchingIndices(c.tray, c.dock), std::nullopt);
        EXPECT_EQ(MatchingHelper::FindMatch(c.tray, c.dock), std::nullopt);
        EXPECT_FALSE(MatchingHelper::CompletesATray(c.tray, c.dock));
    }
}

TEST(MatchingHelper, FindMatchingIndicesRefusesMissingOrUnequalLists) {
    const ColorList three{0, 0, 0};
    const ColorList four{0, 0, 0, 0};
    EXPECT_EQ(InvalidArgument([&] { MatchingHelper::FindMatchingIndices(three, four); }),
              "Input lists must have the same length.");
    EXPECT_EQ(InvalidArgument([&] { MatchingHelper::FindMatchingIndices(nullptr, &three); }),
              "Input lists cannot be null.");
    EXPECT_EQ(InvalidArgument([&] { MatchingHelper::FindMatchingIndices(&three, nullptr); }),
              "Input lists cannot be null.");
}

TEST(MatchingHelper, CanAnyTileBePlayedAnswersForEveryOpenTrayAndDock) {
    const ColorList rainbow{0, 1, 2, 3};
    const ColorList blue{0, 0, 0, 1};
    const ColorList red{1, 1, 1, 1};
    const ColorList none{};
    const struct {
        const char* name;
        std::vector<ColorList> docks;
        std::vector<TrayState> trays;
        bool want;
    } cases[] = {
        {"every tray blocked", {{}}, {{true, &rainbow}, {true, &blue}}, false},
        {"no trays at all", {{}}, {}, false},
        {"an all-empty dock takes an open tray", {{-1, -1, -1, -1}}, {{false, &rainbow}}, true},
        {"an empty dock list takes an open tray", {{}}, {{false, &rainbow}}, true},
        {"no colour reaches four", {{0, 0, 1, 1}}, {{false, &rainbow}}, false},
        {"colour 0 reaches four", {{0, 0, 0, 1}}, {{false, &rainbow}}, true},
        {"a tray of one colour always fits", {{2, 2, 0, 3}}, {{false, &red}}, true},
        {"a blocked tray that would match does not count", {{0, 0, 1, 1}}, {{true, &blue}, {false, &rainbow}}, false},
        {"a later open tray can match", {{2, 2, 0, 3}}, {{false, &rainbow}, {false, &blue}}, true},
        {"a later dock can match", {{2, 2, 0, 3}, {3, 3, 3, 1}}, {{false, &rainbow}}, true},
        {"no docks", {}, {{false, &rainbow}}, false},
        {"the first open tray without colours stands for the table",
         {{}},
         {{true, &red}, {false, &none}, {false, &red}},
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchingHelper::CanAnyTileBePlayed(&c.docks, &c.trays), c.want) << c.name;
}

TEST(MatchingHelper, CanAnyTileBePlayedRefusesMissingLists) {
    const std::vector<ColorList> docks{{}};
    const std::vector<TrayState> trays{{false, nullptr}};
    const std::vector<TrayState> blockedWithoutList{{true, nullptr}};
    for (auto call : std::vector<std::function<void()>>{
             [&] { MatchingHelper::CanAnyTileBePlayed(nullptr, &trays); },
             [&] { MatchingHelper::CanAnyTileBePlayed(&docks, static_cast<const std::vector<TrayState>*>(nullptr)); },
             [&] { MatchingHelper::CanAnyTileBePlayed(&docks, &trays); },
         })
        EXPECT_EQ(InvalidArgument(call), "Input lists cannot be null.");
    // A blocked tray's colours are never read.
    EXPECT_FALSE(MatchingHelper::CanAnyTileBePlayed(&docks, &blockedWithoutList));
}

TEST(MatchingHelper, FlyTimeIsDistanceTimesTheCoefficient) {
    const struct {
        glm::vec2 from, to;
        float want;
    } cases[] = {
        {{0.f, 0.f}, {300.f, 400.f}, 1.f},
        {{300.f, 400.f}, {0.f, 0.f}, 1.f},
        {{5.f, -5.f}, {5.f, -5.f}, 0.f},
        {{-10.f, 0.f}, {10.f, 0.f}, 20.f * ModelConstants::DISTANCE_TO_FLY_TIME_COEFF},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(MatchingHelper::GetFlyTimeForDistance(c.from, c.to), c.want);
}

TEST(MatchingHelper, PathRunsThroughTheMidpointAtTheGivenHeight) {
    const auto path = MatchingHelper::CreatePathWithMidpoint({2.f, 4.f, 6.f}, {0.f, 0.f, 0.f}, -3.f);
    EXPECT_EQ(path[0], glm::vec3(2.f, 4.f, 6.f));
    EXPECT_EQ(path[1], glm::vec3(1.f, 2.f, -3.f));
    EXPECT_EQ(path[2], glm::vec3(0.f, 0.f, 0.f));
}
