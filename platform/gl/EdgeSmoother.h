#pragma once
// EdgeSmoother: takes the stair-steps off the edges of the 3D pass in one full-screen pass, for
// targets where multisampling costs too much: a software GL stores, clears and resolves every
// sample, which made four-times multisampling most of the time and memory of a screenshot. The 3D
// pass draws into the smoother's own target; Smooth writes the smoothed picture into a second
// target the smoother keeps (only the pixels asked for: the rest is still the last frame's), and
// CopyTo puts it into the frame buffer that the canvas is drawn over, so labels and images stay
// exactly as drawn.
//
// The filter follows each pixel's local edge: where the brightness changes across a pixel, it
// blends along the edge's direction (found from the brightness of the four diagonal neighbours),
// and keeps the pixel as it is where the blend would leave the range of its neighbourhood.
//
// Owns its GL objects; use it with a current context.
#include <string>

#include "platform/gl/FrameDamage.h"
#include "platform/gl/GlProgram.h"

enum class GlDialect;

class EdgeSmoother {
public:
    EdgeSmoother() = default;
    ~EdgeSmoother();
    EdgeSmoother(const EdgeSmoother&) = delete;
    EdgeSmoother& operator=(const EdgeSmoother&) = delete;

    // Makes (or remakes, for a new size) the target of the 3D pass, width x height with a depth
    // buffer, and the filter program on first use. False when the driver cannot: then draw
    // without smoothing.
    bool Prepare(GlDialect dialect, int width, int height);
    bool Ready() const { return framebuffer != 0 && program.Valid(); }
    // The 3D pass's frame buffer, once prepared.
    unsigned Framebuffer() const { return framebuffer; }

    // Smooths the pixels x..x+w-1, y..y+h-1 of the 3D picture into the smoother's kept result (a
    // draw call); the rest of the result stays as it was.
    void Smooth(int x, int y, int w, int h);
    // Copies the kept result over every pixel of `target` (width x height, the prepared size) and
    // leaves `target` bound with its full viewport. The copies are draws of a program of the
    // smoother's own (a blit where it does not build), which leave the rest of the GL state as
    // they found it.
    void CopyTo(unsigned target, int width, int height);
    // Copies only the pixels of `part` (the prepared size's coordinates) into `target`, which
    // holds the rest already, and leaves `target` bound with its full viewport. The scissor test,
    // when on, clips the copy.
    void CopyTo(unsigned target, const PixelRect& part);
    // Counts the targets made: a new count means the kept pictures are new (and undefined).
    int Generation() const { return generation; }

    void Release();
    // Frees the target and keeps the program: for a picture that is taken once in a while.
    void ReleaseTarget();

private:
    // Draws the kept result over the pixels of `part` of `target` (clipped by the scissor test
    // when it is on); false without the copy's program.
    bool DrawKept(unsigned target, const PixelRect& part);

    GlProgram program;
    // Draws the kept result into the target (CopyTo).
    GlProgram copy;
    int keptUniform = -1;
    int frameUniform = -1;
    int texelUniform = -1;
    unsigned vertices = 0;
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    unsigned resultFramebuffer = 0;
    unsigned result = 0;
    int generation = 0;
    int width = 0;
    int height = 0;
    bool programTried = false;
};
