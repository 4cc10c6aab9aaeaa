// Included first in every file of the web build: the few C++20 library pieces that emscripten 3.1's
// standard library lacks (std::bit_cast, floating-point to_chars and from_chars), written on the
// compiler's builtin and the C library with the same results the game relies on (shortest digits
// that read back to the same value). Nothing here exists in the desktop build.
#pragma once
#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}
#endif

namespace cakedock_compat {
// The shortest of printf's forms of `value` ("%.*g", "%.*e" or "%.*f") that reads back as `value`.
template <class F>
inline to_chars_result Shortest(char* first, char* last, F value, char conversion) {
    char text[400];
    const int most = conversion == 'f' ? 360 : 17;
    for (int precision = conversion == 'g' ? 1 : 0; precision <= most; ++precision) {
        const double wide = static_cast<double>(value);
        const int n = conversion == 'f'   ? std::snprintf(text, sizeof text, "%.*f", precision, wide)
                      : conversion == 'e' ? std::snprintf(text, sizeof text, "%.*e", precision, wide)
                                          : std::snprintf(text, sizeof text, "%.*g", precision, wide);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof text) break;
        const double back = std::strtod(text, nullptr);
        if (static_cast<F>(back) == value || precision == most) {
            if (n > last - first) return {last, errc::value_too_large};
            std::memcpy(first, text, static_cast<std::size_t>(n));
            return {first + n, errc()};
        }
    }
    return {last, errc::value_too_large};
}
}  // namespace cakedock_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return cakedock_compat::Shortest(first, last, value, 'g');
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return cakedock_compat::Shortest(first, last, value, 'g');
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return cakedock_compat::Shortest(first, last, value, format == chars_format::fixed ? 'f'
                                                         : format == chars_format::scientific ? 'e' : 'g');
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return cakedock_compat::Shortest(first, last, value, format == chars_format::fixed ? 'f'
                                                         : format == chars_format::scientific ? 'e' : 'g');
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    char text[400];
    const auto length = static_cast<std::size_t>(last - first);
    // from_chars takes no sign but '-', no spaces and no hex prefix.
    if (length == 0 || length >= sizeof text || *first == '+' || *first == ' ') return {first, errc::invalid_argument};
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text) return {first, errc::invalid_argument};
    value = parsed;
    return {first + (end - text), errc()};
}

}  // namespace std
#endif
