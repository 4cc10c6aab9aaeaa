#pragma once
// Painter: draws the game's pictures in code. Shapes are given by signed distance functions in
// pixels (negative inside) and laid over what is there with straight alpha, their edges smoothed
// over one pixel; the result becomes a Sprite. Coordinates are pixels, origin bottom left, y up,
// like the sprite itself. Used only while the scene is made.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Sprite.h"

class Painter {
public:
    using Distance = std::function<float(Vec2)>;
    // A shape: its distance function and the box outside which it surely covers nothing, so that
    // painting a small shape on a large picture visits only the pixels near it. Outside the shape
    // the distance must be the true one (never more, never less): the painter steps over as many
    // pixels as it says are empty, so a shape is painted at the cost of its edge and inside.
    struct Shape {
        Distance distance;
        Vec2 min{-1e9f};
        Vec2 max{1e9f};
    };

    Painter(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    Vec2 Centre() const { return {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f}; }

    // Lays `color` over the picture wherever the shape's distance is negative.
    void Fill(const Shape& shape, Color color);
    // The same with a colour that varies over the picture.
    void Fill(const Shape& shape, const std::function<Color(Vec2)>& color);

    std::shared_ptr<Sprite> ToSprite(std::string name, float pixelsPerUnit = 100.f) const;

    // Signed distances of simple shapes.
    static Shape Circle(Vec2 centre, float radius);
    static Shape Ring(Vec2 centre, float radius, float thickness);
    // A box with corners rounded to `radius`.
    static Shape RoundedBox(Vec2 centre, Vec2 halfSize, float radius);
    // A triangle through three corners (any winding).
    static Shape Triangle(Vec2 a, Vec2 b, Vec2 c);
    // A thick line between two points with round ends.
    static Shape Capsule(Vec2 a, Vec2 b, float radius);
    // Part of a ring: the points of Ring whose angle (degrees, counter-clockwise from +x) lies in
    // [fromDegrees, toDegrees].
    static Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
    // A pie slice of a disc between two angles.
    static Shape Sector(Vec2 centre, float radius, float fromDegrees, float toDegrees);
    static Shape Star(Vec2 centre, float outerRadius, float innerRadius, int points);
    static Shape Union(Shape a, Shape b);

private:
    template <class ColorAt>
    void Lay(const Shape& shape, const ColorAt& color);

    int w;
    int h;
    std::vector<Color> pixels;
};
