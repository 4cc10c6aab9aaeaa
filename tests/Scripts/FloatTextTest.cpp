/*
 * Checks the text FloatToText gives for floats: the few digits that identify the value, without
 * trailing zeros, and fixed or exponent notation depending on its size.
 */
#include "FloatText.h"

#include <gtest/gtest.h>

#include <limits>

TEST(FloatText, ShortestDigitsFixedForEverydayMagnitudes) {
    // The rows sit on both sides of the change of notation: 0.0001 and 1234567 stay fixed, while
    // 1e-05 and 12345678 get an exponent.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5625f, "0.5625"},
        {1.f, "1"},
        {0.8f, "0.8"},
        {1.25f, "1.25"},
        {6.375f, "6.375"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {100000.f, "100000"},
        {1234567.f, "1234567"},
        {0.0001f, "0.0001"},
        {0.f, "0"},
        {1e-05f, "1E-05"},
        {1.5e9f, "1.5E+09"},
        {12345678.f, "1.2345678E+07"},
        {3.4028235e38f, "3.4028235E+38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.text;
}
