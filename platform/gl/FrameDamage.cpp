/*
 * Finds which pixels of a frame may differ from the last one and holds them as rectangles or as a
 * grid of marked cells. FrameDamage matches this frame's mesh instances with the last frame's and
 * lists the world boxes of those that came, went or changed; ProjectBox turns a world box into
 * pixels, and ShadowReach gives the boxes a caster's shadow can fall in. RectSet keeps a few
 * rectangles and joins them when that is cheap. DamageMask needs its calls in order: Reset, then
 * Add, then Finish, which builds what Area and Meets read.
 */
#include "platform/gl/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/MeshRenderer.h"

void PixelRect::Add(const PixelRect& other) {
    // An empty rectangle must not take part in the minimum and maximum, or its corner would
    // stretch the result.
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

// Empty stays empty, since growing it would make pixels out of nothing. The result can reach
// outside the target until Clipped cuts it.
PixelRect PixelRect::Grown(int by) const {
    if (Empty()) return *this;
    return {x0 - by, y0 - by, x1 + by, y1 + by};
}

PixelRect PixelRect::Clipped(int width, int height) const {
    PixelRect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    if (r.Empty()) return {};
    return r;
}

// The right and top edges are exclusive, so rectangles that only share an edge do not meet.
bool PixelRect::Meets(const PixelRect& other) const {
    return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
}

PixelRect ProjectBox(const Bounds& box, const Mat4& clipFromWorld, int width, int height) {
    const PixelRect whole = PixelRect::Whole(width, height);
    // A parallel projection keeps w at 1; anything else is not worth the bother.
    if (std::abs(clipFromWorld[0][3]) > 1e-6f || std::abs(clipFromWorld[1][3]) > 1e-6f ||
        std::abs(clipFromWorld[2][3]) > 1e-6f || std::abs(clipFromWorld[3][3] - 1.f) > 1e-6f)
        return whole;
    const Bounds clip = box.Transformed(clipFromWorld);
    const Vec3 lo = clip.min();
    const Vec3 hi = clip.max();
    // A NaN or infinity cannot be converted to int, so such a box counts as the whole target.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return whole;
    // Outside the clip square on either side: nothing of the target.
    if (hi.x < -1.f || lo.x > 1.f || hi.y < -1.f || lo.y > 1.f) return {};
    // Clamping first keeps the later conversion to int in range. On a target 800 wide, -0.5 to 0.5
    // becomes 200 to 600, and 199 to 601 with the margin below.
    const auto toPixel = [](float ndc, int size) {
        const float p = (std::clamp(ndc, -1.f, 1.f) * 0.5f + 0.5f) * static_cast<float>(size);
        return p;
    };
    // A pixel more on each side covers the rasteriser's rounding and the box's float error.
    const PixelRect r{static_cast<int>(std::floor(toPixel(lo.x, width))) - 1,
                      static_cast<int>(std::floor(toPixel(lo.y, height))) - 1,
                      static_cast<int>(std::ceil(toPixel(hi.x, width))) + 1,
                      static_cast<int>(std::ceil(toPixel(hi.y, height))) + 1};
    return r.Clipped(width, height);
}

// Fills `out` with boxes that together cover the caster's sweep along the light between the two
// depths, and returns how many it wrote. Several short boxes follow a slanting sweep more closely
// than one long one.
int ShadowReach(const Bounds& caster, Vec3 lightTravel, float nearestZ, float farthestZ, float pad,
                const Bounds& everything, Bounds out[kReachPieces]) {
    // Light that hardly moves towards greater z would make the divisions below blow up, so the
    // answer is everything.
    if (lightTravel.z <= 1e-4f) {
        out[0] = everything;
        return 1;
    }
    // The sweep from where the box's far side reaches nearestZ to where its near side passes farthestZ.
    const float from = std::max(0.f, (nearestZ - caster.max().z) / lightTravel.z);
    // A caster spanning z 0 to 1, with depths 3 to 5 and a z travel of 1, sweeps from 2 to 5. The
    // outer maximum keeps the sweep from running backwards when the caster lies beyond farthestZ.
    const float to = std::max(from, (farthestZ - caster.min().z) / lightTravel.z);
    // Pieces about as long as the box is wide, at most kReachPieces.
    const float length = (to - from) * glm::length(Vec2(lightTravel));
    // The floor keeps a box without width from dividing by zero. A sideways drift of 5 with a
    // width of 2 asks for 3 pieces; no drift still gives one.
    const float width = std::max(1e-3f, 2.f * std::max(caster.extents.x, caster.extents.y));
    const int pieces = std::clamp(static_cast<int>(std::ceil(length / width)), 1, kReachPieces);
    for (int i = 0; i < pieces; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(pieces);
        const float b = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(pieces);
        // Each piece surrounds the box at both ends of its step, and the next piece starts where
        // this one stops, so no gap opens between them.
        Bounds reach{caster.center + lightTravel * a, caster.extents};
        reach.Encapsulate(Bounds{caster.center + lightTravel * b, caster.extents});
        Vec3 lo = reach.min();
        Vec3 hi = reach.max();
        lo.z = std::max(lo.z, nearestZ);
        // Never below lo.z, so a piece outside the depth range becomes flat instead of inside out.
        // The padding comes after this cut and so reaches past the range too.
        hi.z = std::max(lo.z, std::min(hi.z, farthestZ));
        reach = Bounds::FromMinMax(lo, hi);
        reach.extents += Vec3(pad);
        out[i] = reach;
    }
    return pieces;
}

namespace {

// Two rectangles are drawn as one when the one around both has at most this share more pixels:
// two draws of the geometry they share cost more than the few pixels.
constexpr float kJoinGrowth = 1.3f;

// Overlapping pixels count twice in the sum, which favours joining. Two 10 x 10 squares side by
// side with a gap of 5 join (250 against 260); with a gap of 7 they do not (270).
bool WorthJoining(const PixelRect& a, const PixelRect& b) {
    PixelRect both = a;
    both.Add(b);
    return static_cast<float>(both.Area()) <= kJoinGrowth * static_cast<float>(a.Area() + b.Area());
}

PixelRect Joined(PixelRect a, const PixelRect& b) {
    a.Add(b);
    return a;
}

}  // namespace

void RectSet::Add(const PixelRect& rect) {
    if (rect.Empty()) return;
    // The new rectangle is stored before the limit is checked, so the array needs one slot more
    // than kMost.
    rects[count++] = rect;
    JoinTouching();
    if (count <= kMost) return;
    // One too many: join the pair whose joint rectangle adds the fewest pixels.
    int bestA = 0;
    int bestB = 1;
    // -1 means no pair yet. JoinTouching has already joined the pairs that grow little or overlap
    // heavily, so a pair still here has positive growth.
    long bestGrowth = -1;
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            const long growth = Joined(rects[a], rects[b]).Area() - rects[a].Area() - rects[b].Area();
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    rects[bestA].Add(rects[bestB]);
    // The last rectangle fills the hole. bestB is greater than bestA, so the one just grown stays
    // in place.
    rects[bestB] = rects[--count];
    JoinTouching();
}

// Starts over after each join, because the grown rectangle may now be worth joining with one
// already passed. Each join lowers the count, so the loop ends.
void RectSet::JoinTouching() {
    for (bool joined = true; joined;) {
        joined = false;
        for (int a = 0; a < count && !joined; ++a)
            for (int b = a + 1; b < count && !joined; ++b)
                if (WorthJoining(rects[a], rects[b])) {
                    rects[a].Add(rects[b]);
                    rects[b] = rects[--count];
                    joined = true;
                }
    }
}

// Pixels under two rectangles are counted twice.
long RectSet::Area() const {
    long area = 0;
    for (int i = 0; i < count; ++i) area += rects[i].Area();
    return area;
}

PixelRect RectSet::Around() const {
    PixelRect around;
    for (int i = 0; i < count; ++i) around.Add(rects[i]);
    return around;
}

bool RectSet::Meets(const PixelRect& rect) const {
    for (int i = 0; i < count; ++i)
        if (rects[i].Meets(rect)) return true;
    return false;
}

namespace {

// Where cell (row, column) of a grid `columns` wide lies in its list (both are at least 0).
std::size_t Index(int row, int column, int columns) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column);
}

}  // namespace

void DamageMask::Reset(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    // Rounded up, so a partly filled cell at the edge exists too: with cells of 16, 100 pixels
    // would need 7 columns.
    columns = (width + kCell - 1) / kCell;
    rows = (height + kCell - 1) / kCell;
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    // Room made with the target's size: the open list never holds more than two rows' runs, and
    // the rectangles of a busy frame are a few a row.
    constexpr std::size_t kRectsPerRow = 8;
    open.reserve(static_cast<std::size_t>(columns) + 2);
    rects.reserve(static_cast<std::size_t>(rows) * kRectsPerRow);
    rects.clear();
    // With no sums, Meets answers false until Finish has run.
    summed.clear();
    around = {};
}

void DamageMask::Add(const PixelRect& rect) {
    const PixelRect r = rect.Clipped(width, height);
    if (r.Empty()) return;
    const int c0 = r.x0 / kCell;
    // x1 is exclusive, so its last pixel picks the cell: with cells of 16, pixels 16 to 32 would
    // mark column 1 alone. Touched cells are marked whole, which rounds the damage outwards.
    const int c1 = (r.x1 - 1) / kCell;
    const int r0 = r.y0 / kCell;
    const int r1 = (r.y1 - 1) / kCell;
    for (int row = r0; row <= r1; ++row)
        std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(Index(row, c0, columns)), c1 - c0 + 1, std::uint8_t{1});
}

// Marks each damaged cell and its neighbours, diagonals included, and finishes `out`. It reads one
// grid and writes another, so the growth stops after one cell; `out` must be a different mask,
// because Reset clears it.
void DamageMask::GrowInto(DamageMask& out) const {
    out.Reset(width, height);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (cells[Index(row, column, columns)] == 0) continue;
            for (int y = std::max(row - 1, 0); y <= std::min(row + 1, rows - 1); ++y)
                for (int x = std::max(column - 1, 0); x <= std::min(column + 1, columns - 1); ++x)
                    out.cells[Index(y, x, columns)] = 1;
        }
    out.Finish();
}

void DamageMask::Finish() {
    rects.clear();
    around = {};
    // Each row's runs of marked cells; a run the row above had too grows that rectangle upwards.
    open.clear();
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* line = cells.data() + Index(row, 0, columns);
        const int y0 = row * kCell;
        const int y1 = std::min(y0 + kCell, height);
        std::size_t o = 0;
        // Entries before this point belong to the row above; those pushed later belong to this
        // row.
        const std::size_t openBefore = open.size();
        for (int column = 0; column < columns;) {
            if (line[column] == 0) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && line[end] != 0) ++end;
            const int x0 = column * kCell;
            const int x1 = std::min(end * kCell, width);
            // The open rectangles are in the order of their runs: skip those left of this run.
            while (o < openBefore && rects[static_cast<std::size_t>(open[o])].x0 < x0) ++o;
            // Only a run with exactly the same ends continues a rectangle. Columns 2 to 4 in two
            // rows and 2 to 5 in the third give two rectangles, and none overlap.
            if (o < openBefore && rects[static_cast<std::size_t>(open[o])].x0 == x0 &&
                rects[static_cast<std::size_t>(open[o])].x1 == x1) {
                rects[static_cast<std::size_t>(open[o])].y1 = y1;
                open.push_back(open[o]);
                ++o;
            } else {
                open.push_back(static_cast<int>(rects.size()));
                rects.push_back({x0, y0, x1, y1});
            }
            column = end;
        }
        // Rectangles this row did not continue are closed here; a row without runs closes them
        // all.
        open.erase(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(openBefore));
    }
    for (const PixelRect& r : rects) around.Add(r);
    // Entry (r, c) counts the marked cells above row r and left of column c. The extra zero row
    // and column spare the edges a special case.
    summed.assign(static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1), 0);
    for (int row = 0; row < rows; ++row) {
        int inRow = 0;
        for (int column = 0; column < columns; ++column) {
            inRow += cells[Index(row, column, columns)];
            summed[Index(row + 1, column + 1, columns + 1)] =
                summed[Index(row, column + 1, columns + 1)] + inRow;
        }
    }
}

long DamageMask::Area() const {
    long area = 0;
    for (const PixelRect& r : rects) area += r.Area();
    return area;
}

// Counts the marked cells under the rectangle with four lookups, whatever its size. It answers by
// cell, so a rectangle that merely shares a cell with damage meets it.
bool DamageMask::Meets(const PixelRect& rect) const {
    if (summed.empty()) return false;
    const PixelRect r = rect.Clipped(width, height);
    if (r.Empty()) return false;
    const int c0 = r.x0 / kCell;
    // Exclusive here, unlike in Add, to suit the sums.
    const int c1 = (r.x1 - 1) / kCell + 1;
    const int r0 = r.y0 / kCell;
    const int r1 = (r.y1 - 1) / kCell + 1;
    const auto at = [&](int row, int column) { return summed[Index(row, column, columns + 1)]; };
    // With marks 1 0 over 1 1, the lower right cell alone gives 3 - 1 - 2 + 1 = 1.
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0) > 0;
}

void FrameDamage::Gather(const MeshInstances& batch, int stream) {
    for (std::size_t i = 0; i < batch.instances.size(); ++i) {
        const InstanceSource& s = batch.sources[i];
        // The key holds the record's place in `now`, so sorting moves small keys and leaves the
        // records where they are.
        nowKeys.push_back({s.renderer, s.mesh, static_cast<std::uint32_t>(now.size())});
        now.push_back({s.renderer, s.mesh, batch.instances[i], s.box, static_cast<std::uint32_t>(i),
                       static_cast<std::uint8_t>(stream), stream == 0 && s.renderer->castShadows});
    }
    // Everything counts as changed until Compare finds its equal.
    unchanged[stream].assign(batch.instances.size(), 0);
}

// The place in the batch is not compared, so an instance that only moved within the list still
// counts as the same.
bool FrameDamage::Same(const Record& a, const Record& b) {
    return a.mesh == b.mesh && a.stream == b.stream && a.casts == b.casts &&
           std::memcmp(&a.instance, &b.instance, sizeof(MeshInstance)) == 0;
}

void FrameDamage::Compare(const MeshInstances& opaque, const MeshInstances& blended) {
    now.clear();
    nowKeys.clear();
    changedBoxes.clear();
    Gather(opaque, 0);
    Gather(blended, 1);
    // std::less orders unrelated pointers consistently, which a plain < does not promise.
    const auto byRenderer = [](const Key& a, const Key& b) {
        if (a.renderer != b.renderer) return std::less<const void*>()(a.renderer, b.renderer);
        return std::less<const void*>()(a.mesh, b.mesh);
    };
    std::sort(nowKeys.begin(), nowKeys.end(), byRenderer);
    // Both lists of keys are in the same order: walk them side by side.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < nowKeys.size() || j < lastKeys.size()) {
        // The end checks come first, so neither list is read past its end. A key only in the new
        // list is something that appeared.
        if (j == lastKeys.size() || (i < nowKeys.size() && byRenderer(nowKeys[i], lastKeys[j]))) {
            const Record& n = now[nowKeys[i].record];
            changedBoxes.push_back({n.box, n.casts});
            ++i;
        } else if (i == nowKeys.size() || byRenderer(lastKeys[j], nowKeys[i])) {
            // Something that is gone still needs its old box, where whatever lay behind it now
            // shows.
            const Record& l = last[lastKeys[j].record];
            changedBoxes.push_back({l.box, l.casts});
            ++j;
        } else {
            const Record& n = now[nowKeys[i].record];
            const Record& l = last[lastKeys[j].record];
            if (Same(n, l)) {
                unchanged[n.stream][n.index] = 1;
            } else {
                // Both boxes: the old place has to be cleared and the new one drawn.
                changedBoxes.push_back({l.box, l.casts});
                changedBoxes.push_back({n.box, n.casts});
            }
            ++i;
            ++j;
        }
    }
    // Swapped together, because the keys hold indices into their own record list.
    std::swap(last, now);
    std::swap(lastKeys, nowKeys);
}

// An unknown stream or index counts as changed, which costs a redraw rather than leaving old
// pixels.
bool FrameDamage::Unchanged(int stream, std::size_t index) const {
    if (stream < 0 || stream > 1 || index >= unchanged[stream].size()) return false;
    return unchanged[stream][index] != 0;
}

// With nothing to match, the next Compare lists every instance as new; the boxes of the forgotten
// ones are not reported.
void FrameDamage::Forget() {
    last.clear();
    lastKeys.clear();
}
