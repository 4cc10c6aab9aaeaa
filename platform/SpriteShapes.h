#pragma once
// Pictures made in code for the canvas and sprite renderers: white shapes on a transparent ground
// (the Image's or SpriteRenderer's colour tints them), with edges smoothed over one pixel.
#include <memory>

#include "platform/Sprite.h"

class SpriteShapes {
public:
    SpriteShapes() = delete;

    // A filled rectangle.
    static std::shared_ptr<Sprite> Solid(int width, int height, Color color = Colors::White);
    // A filled disc touching the picture's sides.
    static std::shared_ptr<Sprite> Circle(int diameter, Color color = Colors::White);
    // A rectangle with corners rounded to `radius` pixels (clamped to half the shorter side).
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, int radius, Color color = Colors::White);
    // A ring `thickness` pixels wide whose outer edge touches the picture's sides.
    static std::shared_ptr<Sprite> Ring(int diameter, int thickness, Color color = Colors::White);
};
