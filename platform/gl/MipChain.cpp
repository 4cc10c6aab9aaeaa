/*
 * Shrinks an RGBA8 picture by averaging blocks of texels, building each level from the one above
 * it rather than from the full picture. MipLevelsInto runs the chain by feeding every
 * HalveRgbaInto result back in as the next source. A level left without pixels means the input was
 * refused, and it ends the chain.
 */
#include "platform/gl/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace {

// The source rows or columns that destination index `i` of `count` covers: 2, or 3 for the last
// one when the source side is odd (and 1 when the source side is 1).
void Span(int i, int count, int source, int& first, int& last) {
    first = std::min(2 * i, source - 1);
    last = std::min(2 * i + 1, source - 1);
    // A source of 5 has 2 destinations: index 0 covers 0 to 1, index 1 covers 2 to 4.
    if (i == count - 1) last = source - 1;
}

}  // namespace

MipLevel HalveRgba(int width, int height, const std::uint8_t* rgba) {
    MipLevel level;
    HalveRgbaInto(width, height, rgba, level);
    return level;
}

// The source must not lie in level.rgba, which is cleared and resized before any texel is read.
void HalveRgbaInto(int width, int height, const std::uint8_t* rgba, MipLevel& level) {
    level.rgba.clear();
    level.width = level.height = 0;
    if (width <= 0 || height <= 0 || rgba == nullptr) return;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4u);
    const auto at = [&](int x, int y) { return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u; };
    std::uint8_t* out = level.rgba.data();
    for (int y = 0; y < level.height; ++y) {
        int y0 = 0, y1 = 0;
        Span(y, level.height, height, y0, y1);
        for (int x = 0; x < level.width; ++x) {
            int x0 = 0, x1 = 0;
            Span(x, level.width, width, x0, x1);
            unsigned sum[4] = {0, 0, 0, 0};
            const unsigned n = static_cast<unsigned>((y1 - y0 + 1) * (x1 - x0 + 1));
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) {
                    const std::uint8_t* p = rgba + at(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Adding half the divisor rounds to nearest: a sum of 11 over 4 texels gives 13 / 4 =
            // 3, not 2.
            for (int c = 0; c < 4; ++c) *out++ = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
}

std::vector<MipLevel> MipLevelsBelow(int width, int height, const std::uint8_t* rgba) {
    std::vector<MipLevel> levels;
    levels.resize(MipLevelsInto(width, height, rgba, levels));
    return levels;
}

std::size_t MipLevelsInto(int width, int height, const std::uint8_t* rgba, std::vector<MipLevel>& levels) {
    std::size_t count = 0;
    int w = width, h = height;
    const std::uint8_t* pixels = rgba;
    while ((w > 1 || h > 1) && pixels != nullptr) {
        // Growing the list moves the levels, but a moved vector keeps its heap block, so `pixels`
        // still points at the previous level's texels.
        if (count == levels.size()) levels.emplace_back();
        MipLevel& next = levels[count];
        HalveRgbaInto(w, h, pixels, next);
        if (next.rgba.empty()) break;
        ++count;
        w = next.width;
        h = next.height;
        pixels = next.rgba.data();
    }
    return count;
}
