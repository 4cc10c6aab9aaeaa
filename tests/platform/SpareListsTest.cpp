#include "platform/SpareLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A kind of its own, so that no other test's lists wait in its store.
struct Item {
    std::string name;
};
using Spares = SpareLists<Item, 2>;
}  // namespace

// A list given back serves the next Take with its room and its elements; a list that has room of
// its own keeps it; lists past the limit are not kept.
TEST(SpareLists, AGivenBackListServesTheNextTakeAndOnlyUpToTheLimitWait) {
    ASSERT_EQ(Spares::Waiting(), 0U);
    std::vector<Item> gone(3, Item{"cherry"});
    const Item* room = gone.data();
    Spares::GiveBack(gone);
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(Spares::Waiting(), 1U);

    std::vector<Item> own;
    own.reserve(1);
    Spares::Take(own);
    EXPECT_EQ(own.size(), 0U) << "a list with room of its own takes none";
    EXPECT_EQ(Spares::Waiting(), 1U);

    std::vector<Item> next;
    Spares::Take(next);
    EXPECT_EQ(next.data(), room);
    ASSERT_EQ(next.size(), 3U);
    EXPECT_EQ(next[2].name, "cherry");
    EXPECT_EQ(Spares::Waiting(), 0U);

    std::vector<Item> empty;
    Spares::GiveBack(empty);
    EXPECT_EQ(Spares::Waiting(), 0U) << "a list without room is not kept";
    for (int i = 0; i < 3; ++i) {
        std::vector<Item> list(1);
        Spares::GiveBack(list);
    }
    EXPECT_EQ(Spares::Waiting(), 2U);
    for (int i = 0; i < 2; ++i) {
        std::vector<Item> list;
        Spares::Take(list);
    }
    EXPECT_EQ(Spares::Waiting(), 0U);
}
