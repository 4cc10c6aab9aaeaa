#pragma once
// FrameDamage: what changed in the 3D view since the frame before, so that a frame which shows
// mostly what the last one showed draws again only where something changed. The renderer keeps
// the 3D pass's picture (and its depth, and the shadow map) from frame to frame; each frame it
// hands this class the frame's mesh instances, and gets back the boxes that appeared, went or
// changed (a changed renderer gives its old box and its new one). From those boxes the renderer
// works out the pixels to draw again: the boxes on screen, and for a box that casts a shadow, the
// room its shadow can fall into; and the texels of the shadow map the box covers.
//
// A renderer is known by its address together with its mesh; it is unchanged when its instance
// (transform, normals, colour, smoothness) and its kind (blended, casting) are the same bytes as in
// the frame before. The lists are reused from frame to frame: once grown, a frame allocates
// nothing.
#include <cstdint>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Math.h"
#include "platform/gl/MeshBatch.h"

// A rectangle of pixels (or of shadow-map texels): x0 <= x < x1, y0 <= y < y1, origin bottom left.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    static PixelRect Whole(int width, int height) { return {0, 0, width, height}; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
    // The smallest rectangle around both (an empty one adds nothing).
    void Add(const PixelRect& other);
    PixelRect Grown(int by) const;
    PixelRect Clipped(int width, int height) const;
    bool Meets(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// The pixels of a width x height target that `box` can cover seen through the parallel projection
// `clipFromWorld` (a camera's or the light's), with a pixel to spare on every side, clipped to the
// target. A projection with perspective (w other than 1) gives the whole target.
PixelRect ProjectBox(const Bounds& box, const Mat4& clipFromWorld, int width, int height);

// Where the shadow of `caster` can fall on what receives shadows between depths nearestZ and
// farthestZ (nearestZ < farthestZ, +z away from the camera): the part of the box swept along
// `lightTravel` that lies between them, grown by `pad` on every side, as up to kReachPieces boxes
// along the sweep (a long sweep runs aslant across the screen: pieces hug it closer than one box).
// A light that does not travel towards +z reaches everything: the result is then `everything`.
// Returns how many boxes it wrote to `out`.
constexpr int kReachPieces = 4;
int ShadowReach(const Bounds& caster, Vec3 lightTravel, float nearestZ, float farthestZ, float pad,
                const Bounds& everything, Bounds out[kReachPieces]);

// A few rectangles around what changed: a rectangle added joins another when the rectangle around
// both is hardly larger than the two, and past kMost the two whose joint rectangle grows least
// join, so far-apart changes (a tray in flight, a burst) are drawn as separate small rectangles
// rather than as one around both. The rectangles may overlap (what lies in two is drawn twice,
// the same both times).
class RectSet {
public:
    static constexpr int kMost = 8;
    void Clear() { count = 0; }
    void Add(const PixelRect& rect);
    int Count() const { return count; }
    const PixelRect& operator[](int i) const { return rects[i]; }
    long Area() const;
    PixelRect Around() const;
    bool Meets(const PixelRect& rect) const;

private:
    void JoinTouching();
    PixelRect rects[kMost + 1];
    int count = 0;
};

// The pixels to draw again, as a grid of cells of kCell x kCell pixels: a rectangle added marks
// every cell it meets. Finish() turns the marked cells into disjoint rectangles (runs of a row,
// joined with the same run of the rows above), so what is drawn again hugs what changed however
// many far-apart things changed (a tray in flight, a burst, a shadow sweeping over a layer),
// without a draw per rectangle: the renderer clears the rectangles and draws once, through a
// depth that lets nothing in elsewhere. The lists are reused from frame to frame.
class DamageMask {
public:
    static constexpr int kCell = 8;
    // An empty mask over a width x height target.
    void Reset(int width, int height);
    void Add(const PixelRect& rect);
    // The mask grown by one cell on every side, into `out` (finished).
    void GrowInto(DamageMask& out) const;
    // Builds the rectangles and what Meets reads; call it once all is added.
    void Finish();
    // After Finish: the disjoint rectangles over the marked cells (clipped to the target), their
    // pixels, the rectangle around them, and whether a rectangle meets a marked cell.
    const std::vector<PixelRect>& Rects() const { return rects; }
    long Area() const;
    PixelRect Around() const { return around; }
    bool Meets(const PixelRect& rect) const;
    bool Empty() const { return rects.empty(); }

private:
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> cells;
    // Marked cells in the rows below and columns left of each corner: (rows + 1) x (columns + 1).
    std::vector<int> summed;
    std::vector<PixelRect> rects;
    // The rectangles still open at the row above, by their index in `rects`.
    std::vector<int> open;
    PixelRect around;
};

class FrameDamage {
public:
    struct Changed {
        Bounds box;
        bool casts;
    };

    // Compares the frame's instances with the last frame's and keeps them for the next one.
    // Afterwards changed() lists the boxes that differ, and Unchanged(stream, index) says whether
    // instance `index` of `opaque` (stream 0) or `blended` (stream 1) is as it was.
    void Compare(const MeshInstances& opaque, const MeshInstances& blended);
    const std::vector<Changed>& changed() const { return changedBoxes; }
    bool Unchanged(int stream, std::size_t index) const;
    // Forgets the last frame: the next Compare finds everything new.
    void Forget();

private:
    struct Record {
        const void* renderer;
        const void* mesh;
        MeshInstance instance;
        Bounds box;
        std::uint32_t index;
        std::uint8_t stream;
        bool casts;
    };
    // A record's place in its list, under the renderer and mesh it is known by: the keys are
    // sorted, not the records, which are many times their size.
    struct Key {
        const void* renderer;
        const void* mesh;
        std::uint32_t record;
    };
    void Gather(const MeshInstances& batch, int stream);
    static bool Same(const Record& a, const Record& b);

    std::vector<Record> last;
    std::vector<Record> now;
    std::vector<Key> lastKeys;
    std::vector<Key> nowKeys;
    std::vector<Changed> changedBoxes;
    std::vector<std::uint8_t> unchanged[2];
};
