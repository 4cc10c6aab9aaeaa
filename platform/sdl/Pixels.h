#pragma once
// SdlPixels: a frame read back from the GPU, RGBA8 with rows from the top (as a PNG stores them).
// Plain data that the caller owns; screenshots write it and tests look into it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SdlPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return rgba.empty(); }
    // Channel 0..3 (r, g, b, a) of the pixel at column x, row y counted from the top.
    std::uint8_t Channel(int x, int y, int channel) const {
        const auto index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u +
                           static_cast<std::size_t>(channel);
        return rgba[index];
    }
};
