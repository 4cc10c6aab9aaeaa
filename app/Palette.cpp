/*
 * Builds the table of cake colours on the first call to Styles and keeps it for the rest of the
 * run. Count and Style read through Styles, so either can be that first call.
 */
#include "app/Palette.h"

#include <cassert>

namespace {

// The name is kept as a view, so the text must outlive the table; string literals do.
CakeStyle Make(std::string_view name, unsigned sponge, unsigned cream, unsigned topping, ToppingShape shape,
               unsigned combo) {
    const Color deep = ColorFromHex(topping);
    // 45% of the way to white: a channel of 0.2 becomes 0.56.
    const Color light = glm::mix(ColorFromHex(sponge), Colors::White, 0.45f);
    return {name,
            ColorFromHex(sponge),
            ColorFromHex(cream),
            deep,
            shape,
            Gradient({{light, 0.f}, {ColorFromHex(sponge), 0.5f}, {deep, 1.f}}, {{1.f, 0.f}, {1.f, 1.f}}),
            ColorFromHex(combo)};
}

}  // namespace

namespace Palette {

const std::vector<CakeStyle>& Styles() {
    static const std::vector<CakeStyle> styles = {
        Make("blueberry", 0x4F7BE0, 0xDCE6FF, 0x2B3A8F, ToppingShape::Berry, 0x6FA0FF),
        Make("cherry", 0xE0485A, 0xFFE3E6, 0xA50E26, ToppingShape::Cherry, 0xFF5C70),
        Make("lemon", 0xF2D23C, 0xFFF7CC, 0xFFE45C, ToppingShape::Slice, 0xFFE45C),
        Make("mint", 0x5CCB8F, 0xE6FFF0, 0x2E9E5B, ToppingShape::Leaves, 0x6FF0A8),
        Make("chocolate", 0x7B4A2E, 0xC9A27E, 0x3E2415, ToppingShape::Chunk, 0xD9A273),
        Make("strawberry", 0xF58DB5, 0xFFE6F0, 0xE8384F, ToppingShape::Cone, 0xFF9CC4),
        Make("orange", 0xF28C28, 0xFFE8CC, 0xFF7A00, ToppingShape::Ring, 0xFFA347),
        Make("grape", 0x8E5CC7, 0xEEE0FF, 0x5B2E91, ToppingShape::Cluster, 0xC08CFF),
    };
    return styles;
}

int Count() { return static_cast<int>(Styles().size()); }

const CakeStyle& Style(int colorIndex) {
    // Valid indices run from 0 to Count() - 1, so 0 to 7 here. The assert vanishes under NDEBUG:
    // callers must keep to the range themselves.
    assert(colorIndex >= 0 && colorIndex < Count() && "Palette::Style: no such cake colour");
    return Styles()[static_cast<std::size_t>(colorIndex)];
}

}  // namespace Palette
