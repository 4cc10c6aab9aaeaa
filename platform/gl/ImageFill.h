#pragma once
// ImageFill: the triangles that show an Image's visible part, in its rectangle's local space
// (origin at the centre, canvas units) with texture coordinates as fractions of the rectangle.
// Horizontal and vertical fills cut the quad (Image::VisibleFraction); a radial fill is a fan from
// the centre sweeping clockwise from the top (counter-clockwise when reversed), with a vertex at
// every corner it passes so the rectangle's edges stay straight; its angles are measured on the
// rectangle stretched to a square, so a quarter fill shows a quarter of any rectangle and an
// eighth reaches its corner. Pure geometry, no GL.
#include <vector>

#include "platform/Math.h"

class Image;

struct FillVertex {
    Vec2 local;
    Vec2 uv;
};

// Appends three vertices per triangle for `image` on a rectangle of `size`; nothing when the
// image shows nothing (a fill of 0 or a rectangle of no area).
void AppendImageFill(const Image& image, Vec2 size, std::vector<FillVertex>& out);
