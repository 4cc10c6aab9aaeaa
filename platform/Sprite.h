#pragma once
// Sprite: a picture made in code, RGBA8 pixels with row 0 at the bottom (y up, like the screen and
// the canvas). Sprites are shared through std::shared_ptr<const Sprite> by the images and sprite
// renderers that show them; a sprite is not changed once it is shown. Backends cache what they
// upload by id(), which no two sprites of a run share.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class Sprite {
public:
    std::string name;
    // Size in world units of a sprite drawn by a SpriteRenderer: width / pixelsPerUnit.
    float pixelsPerUnit = 100.f;

    // A transparent picture; both sides must be at least 1.
    Sprite(int width, int height, std::string name = {});
    // A picture painted only when its pixels are first read (Pixels, GetPixel, SetPixel, Fill), for
    // one that may not show for a while (the end screen's): `paint` makes it, at this same size, and
    // runs once. The first read must not race another one on another thread.
    using Painting = std::function<std::shared_ptr<const Sprite>()>;
    Sprite(int width, int height, std::string name, Painting paint);
    // False while a picture made with a Painting has not been painted yet.
    bool Painted() const { return !painting; }

    int width() const { return w; }
    int height() const { return h; }
    std::uint64_t id() const { return serial; }
    // width * height * 4 bytes, row by row from the bottom.
    const std::vector<std::uint8_t>& Pixels() const {
        if (painting) PaintNow();
        return pixels;
    }

    // (x, y) must lie inside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void Fill(Color c);

private:
    void PaintNow() const;

    int w;
    int h;
    std::uint64_t serial;
    mutable std::vector<std::uint8_t> pixels;
    mutable Painting painting;
};
