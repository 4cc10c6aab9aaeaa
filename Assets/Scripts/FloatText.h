#pragma once
// FloatText: a float as the game's log lines show it: the shortest digits that read back to the
// same float, in fixed notation from 0.0001 to below 10 million ("0.5625", "1", "0.8") and as "1.5E+09" or
// "1E-05" beyond them; "NaN", "Infinity" and "-Infinity" for the special values.
#include <string>

std::string FloatToText(float value);
