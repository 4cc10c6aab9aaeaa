#include "FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// Decimal exponents in [-4, 7) are written out in full; a float carries about seven significant
// digits, so beyond that a fixed text would only show made-up zeros.
constexpr int kFixedExponentMin = -4;
constexpr int kFixedExponentEnd = 7;

}  // namespace

std::string FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.f ? "Infinity" : "-Infinity";
    if (value == 0.f) return std::signbit(value) ? "-0" : "0";

    char buffer[64];
    // Shortest round-trip digits in scientific form, e.g. "5.625e-01", to learn the exponent.
    const auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, sci.ptr);
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    if (exponent >= kFixedExponentMin && exponent < kFixedExponentEnd) {
        const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, fixed.ptr);
    }
    // "1.5e+09" -> "1.5E+09": an upper-case E and at least two exponent digits.
    const int magnitude = std::abs(exponent);
    std::string text = scientific.substr(0, e) + (exponent < 0 ? "E-" : "E+");
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}
