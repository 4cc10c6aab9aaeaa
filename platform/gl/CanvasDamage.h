#pragma once
// CanvasDamage: where the canvas's picture changed between two frames, so that a window which
// keeps its last picture draws the canvas again only there. The canvas is a list of triangles
// drawn in order over the 3D view; a pixel shows the same colour in both frames when the same
// triangles, in the same order and with the same textures, cover it over the same 3D picture. So
// the triangles that the two lists share at their start and at their end change nothing, and of
// the rest each pair that differs (or, where the lists differ in length, every triangle) gives its
// box on screen, in the old frame and in the new.
//
// Keeps the last frame's list (its own copy) and its per-triangle textures; once grown, a frame
// allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/gl/FrameDamage.h"
#include "platform/gl/QuadBatch.h"

class CanvasDamage {
public:
    // Compares `now` (drawn through `toClip` into a width x height target) with the list given
    // the last time, marks the pixels that can differ in `out` (each differing triangle's box on
    // its own, so that far-apart changes do not bring in what lies between them), and keeps `now`
    // for the next call.
    // After Forget, or with a new matrix or size, everything the canvas covers in either frame
    // is added.
    void Compare(const QuadBatch& now, const Mat4& toClip, int width, int height, DamageMask& out);
    void Forget();

private:
    struct Triangle {
        TexVertex v[3];
        TextureRef::Kind kind;
        std::uint64_t texture;
    };
    static void Flatten(const QuadBatch& batch, std::vector<Triangle>& out);
    static bool Same(const Triangle& a, const Triangle& b);
    PixelRect OnScreen(const Triangle& t) const;

    std::vector<Triangle> last;
    std::vector<Triangle> now;
    Mat4 toClip{1.f};
    int width = 0;
    int height = 0;
    bool valid = false;
};
