#pragma once
// MipChain: the smaller levels of a picture, made on the CPU so that uploading a texture never asks
// the GL driver to generate them (a software driver compiles shaders of its own for that, which
// costs more at start-up than drawing the whole first frame). Pixels are premultiplied RGBA8.
#include <cstdint>
#include <vector>

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The next level: each side halved and rounded down, at least 1, as GL counts its levels; every
// texel is the rounded mean of the 2 x 2 (or, along an odd side's last row or column, up to 3 x 3)
// texels it covers, so nothing at an odd edge is dropped. An empty or mis-sized picture gives an
// empty level.
MipLevel HalveRgba(int width, int height, const std::uint8_t* rgba);
// The same into `level`, whose pixels' room is reused.
void HalveRgbaInto(int width, int height, const std::uint8_t* rgba, MipLevel& level);

// Every level below the picture itself, down to 1 x 1, largest first.
std::vector<MipLevel> MipLevelsBelow(int width, int height, const std::uint8_t* rgba);
// The same into `levels`, whose levels' room is reused (and which keeps levels past the last one
// written, for their room): the first `count` returned are the chain.
std::size_t MipLevelsInto(int width, int height, const std::uint8_t* rgba, std::vector<MipLevel>& levels);
