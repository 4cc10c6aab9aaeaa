/*
 * Stores a picture as RGBA bytes and converts them to and from float colours. A sprite made with a
 * Painting starts out transparent; the first access to its pixels goes through PaintNow, which
 * copies in the bytes of the painted picture. Ids come from one atomic counter, so sprites made on
 * different threads still get different ones.
 */
#include "platform/Sprite.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace {
// Pictures may be painted on a worker thread while the main thread makes sprites of its own.
std::atomic<std::uint64_t> nextSerial{1};

// Clamps before scaling, so a colour outside 0 to 1 cannot wrap round in the byte; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

Sprite::Sprite(int width, int height, std::string spriteName)
    : name(std::move(spriteName)), w(std::max(width, 1)), h(std::max(height, 1)), serial(nextSerial++) {
    assert(width >= 1 && height >= 1 && "Sprite: a picture needs at least one pixel on each side");
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
}

Sprite::Sprite(int width, int height, std::string spriteName, Painting paint) : Sprite(width, height, std::move(spriteName)) {
    painting = std::move(paint);
}

void Sprite::PaintNow() const {
    // Taken out first: the painting's own reads of this sprite see it painted.
    const Painting paint = std::move(painting);
    // A moved-from std::function may still hold a target, so it is emptied explicitly; otherwise
    // `if (painting)` could bring the painting's own reads back in here.
    painting = nullptr;
    const std::shared_ptr<const Sprite> painted = paint ? paint() : nullptr;
    // A painting of another size (or none) leaves the picture transparent.
    if (painted && painted->width() == w && painted->height() == h) pixels = painted->Pixels();
}

Color Sprite::GetPixel(int x, int y) const {
    if (painting) PaintNow();
    assert(x >= 0 && x < w && y >= 0 && y < h && "Sprite::GetPixel: the pixel lies outside the picture");
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    // Four bytes a pixel, row after row: in a picture 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 =
    // 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
    return Color{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]} / 255.f;
}

void Sprite::SetPixel(int x, int y, Color c) {
    if (painting) PaintNow();
    assert(x >= 0 && x < w && y >= 0 && y < h && "Sprite::SetPixel: the pixel lies outside the picture");
    // With asserts compiled out, a write outside is dropped, while GetPixel reads the nearest edge
    // pixel instead.
    if (x < 0 || x >= w || y < 0 || y >= h) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
    pixels[i] = ToByte(c.r);
    pixels[i + 1] = ToByte(c.g);
    pixels[i + 2] = ToByte(c.b);
    pixels[i + 3] = ToByte(c.a);
}

void Sprite::Fill(Color c) {
    if (painting) PaintNow();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(x, y, c);
}
