// Test entry point shared by every suite: quiet log on stderr, then GoogleTest.
#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
