#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

// A line put together on demand is put together only for someone who reads it, and then reads as
// the text it was made into.
TEST(LogTest, ALineMadeOnDemandIsMadeOnlyWhenSomeoneReadsIt) {
    int made = 0;
    const auto line = [&made] {
        ++made;
        return "Tile " + std::to_string(42) + " played. Returning to Playing state.";
    };
    // The test program keeps stderr quiet and, here, nothing is listening.
    ASSERT_FALSE(Log::DebugHeard());
    Log::Debug(line);
    EXPECT_EQ(made, 0);

    const LogCapture capture;
    EXPECT_TRUE(Log::DebugHeard());
    Log::Debug(line);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(capture.Contains("Tile 42 played. Returning to Playing state."));
}
