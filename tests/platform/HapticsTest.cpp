/*
 * Checks which taps reach the recording device, and that tapping without one is harmless.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Haptics.h"
#include "support/HeadlessFixture.h"

namespace {
class HapticsTest : public HeadlessTest {};

TEST_F(HapticsTest, TapsAreRecordedInOrderUnlessSwitchedOff) {
    Haptics::MediumTap();
    Haptics::LightTap();
    Haptics::SetEnabled(false);
    Haptics::LightTap();
    Haptics::SetEnabled(true);
    Haptics::MediumTap();
    // Four taps were made but three are listed: the light one made while haptics were off is
    // dropped, not kept for later.
    EXPECT_EQ(HapticTaps().Taps(), (std::vector<HapticTap>{HapticTap::Medium, HapticTap::Light, HapticTap::Medium}));
    HapticTaps().Clear();
    EXPECT_TRUE(HapticTaps().Taps().empty());
    // Without a device a tap goes nowhere, quietly.
    Haptics::Install(nullptr);
    Haptics::LightTap();
    EXPECT_TRUE(HapticTaps().Taps().empty());
}
}  // namespace
