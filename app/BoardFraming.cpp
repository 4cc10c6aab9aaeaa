#include "app/BoardFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "LevelVisualizer.h"
#include "app/SceneCamera.h"

namespace BoardFraming {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Rect SafeArea(const ScreenSpace& space) {
    const ScreenInsets& in = space.insets;
    return {{in.left, in.bottom}, {space.size.x - in.right, space.size.y - in.top}};
}

// The safe area between the side bars, where the board stands.
Rect BoardArea(const ScreenSpace& space) {
    Rect area = SafeArea(space);
    if (space.sideBars) {
        area.min.x = std::max(area.min.x, space.barLeft);
        area.max.x = std::max(std::min(area.max.x, space.barRight), area.min.x + 1.f);
    }
    return area;
}

// What stands in a side bar is beside the board, neither over nor under it.
bool InSideBar(const ScreenSpace& space, const Rect& r) {
    constexpr float e = 0.5f;
    return space.sideBars && (r.max.x <= space.barLeft + e || r.min.x >= space.barRight - e);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Within(const Rect& inner, const Rect& outer) {
    constexpr float e = 0.01f;
    return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e && inner.max.x <= outer.max.x + e &&
           inner.max.y <= outer.max.y + e;
}

Rect Inflate(const Rect& r, float by) { return {r.min - Vec2(by), r.max + Vec2(by)}; }

Rect Union(const Rect& a, const Rect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

Rect Shift(const Rect& r, Vec2 by) { return {r.min + by, r.max + by}; }

// The view-space extent (x and y, camera at the origin) of a box of the given corners around
// `centre`, grown into `extent`, and the nearest depth of its corners, lowered into `nearest`; the
// turn into view space given (a level's trays are framed by both, the turn worked out once).
void BoxInView(const Quat& toView, Vec3 boxMin, Vec3 boxMax, Vec3 centre, Rect& extent, float& nearest) {
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? boxMax.x : boxMin.x, (i & 2) ? boxMax.y : boxMin.y, (i & 4) ? boxMax.z : boxMin.z};
        const Vec3 v = toView * (centre + corner);
        extent.min = glm::min(extent.min, Vec2(v.x, v.y));
        extent.max = glm::max(extent.max, Vec2(v.x, v.y));
        nearest = std::min(nearest, v.z);
    }
}

// The view-space extent of a box of the given corners, turned as the camera sees it.
Rect ViewExtent(Vec3 boxMin, Vec3 boxMax, Vec3 centre) {
    Rect extent{Vec2(kInf), Vec2(-kInf)};
    float nearest = kInf;
    BoxInView(glm::conjugate(SceneCamera::Rotation()), boxMin, boxMax, centre, extent, nearest);
    return extent;
}

// The row of deck and docks at one scale, in pixels around the deck's place on the screen (the
// origin); the places' screen offsets come with it.
struct Row {
    Rect bounds;
    std::vector<float> dockX;
};

Row LayOutRow(int numDocks, int deckTrays, float unit, float canvasScale, float leastButtonScale) {
    const int pile = std::max(deckTrays, 1) + 1;
    const Vec3 pileMin{-0.5f, -0.5f, -kPileStep * static_cast<float>(pile - 1) + kTrayBoxMin.z};
    const Rect deck = ViewExtent(pileMin, kTrayBoxMax, Vec3(0.f));
    const Rect dock = ViewExtent(kDockBoxMin, kDockBoxMax, Vec3(0.f));
    const auto toPixels = [unit](const Rect& r) { return Rect{r.min * unit, r.max * unit}; };
    const float gap = 0.22f * unit;

    // The draw button under each dock, as LevelVisualizer::PlaceDockCanvasObjects puts it.
    const float radius = LevelVisualizer::kDockRadius * unit;
    const float shrink =
        std::max(std::clamp(radius / (LevelVisualizer::kDockCanvasRadius * canvasScale), 0.7f, 1.f), leastButtonScale);
    const float buttonSide = LevelVisualizer::kDrawButtonSize * shrink * canvasScale;
    const float buttonTop = -radius * LevelVisualizer::kDockButtonDrop;

    Row row;
    row.bounds = toPixels(deck);
    float left = row.bounds.max.x + gap;
    const Rect dockPixels = toPixels(dock);
    for (int i = 0; i < numDocks; ++i) {
        const float x = left - std::min(dockPixels.min.x, -0.5f * buttonSide);
        const Rect stand = Shift(dockPixels, {x, 0.f});
        const Rect button{{x - 0.5f * buttonSide, buttonTop - buttonSide}, {x + 0.5f * buttonSide, buttonTop}};
        row.bounds = Union(row.bounds, Union(stand, button));
        row.dockX.push_back(x);
        left = std::max(stand.max.x, button.max.x) + gap;
    }
    return row;
}

// The free span along one axis around `r` (given the obstacles that overlap it on the other axis).
void FreeSpan(const Rect& r, const Rect& region, const std::vector<Rect>& obstacles, bool vertical, float& low,
              float& high) {
    const int a = vertical ? 1 : 0;
    const int b = vertical ? 0 : 1;
    low = region.min[a];
    high = region.max[a];
    for (const Rect& o : obstacles) {
        if (!(o.min[b] < r.max[b] && r.min[b] < o.max[b])) continue;
        if (o.max[a] <= r.min[a] + 0.01f) low = std::max(low, o.max[a]);
        if (o.min[a] >= r.max[a] - 0.01f) high = std::min(high, o.min[a]);
    }
}

// Slides `r` towards the middle of its free span along one axis, staying clear.
Rect Centre(const Rect& r, const Rect& region, const std::vector<Rect>& obstacles, bool vertical, float target) {
    float low = 0.f;
    float high = 0.f;
    FreeSpan(r, region, obstacles, vertical, low, high);
    const int a = vertical ? 1 : 0;
    const float size = r.max[a] - r.min[a];
    if (high - low < size) return r;
    const float wanted = std::clamp(vertical ? 0.5f * (low + high) : target, low + 0.5f * size, high - 0.5f * size);
    Vec2 by{0.f};
    by[a] = wanted - 0.5f * (r.min[a] + r.max[a]);
    return Shift(r, by);
}

float OverlapArea(const Rect& a, const std::vector<Rect>& obstacles) {
    float area = 0.f;
    for (const Rect& o : obstacles) {
        const float w = std::min(a.max.x, o.max.x) - std::max(a.min.x, o.min.x);
        const float h = std::min(a.max.y, o.max.y) - std::max(a.min.y, o.min.y);
        if (w > 0.f && h > 0.f) area += w * h;
    }
    return area;
}

}  // namespace

Rect PlayArea(const ScreenSpace& space, const Rect& counter) {
    const Rect safe = BoardArea(space);
    float top = safe.max.y;
    // A counter under a side bar stands beside the trays.
    float bottom = InSideBar(space, counter) ? safe.min.y : std::max(safe.min.y, counter.max.y);
    const float middle = 0.5f * (safe.min.y + safe.max.y);
    for (const Rect& r : space.hud) {
        if (!Overlap(r, safe) || InSideBar(space, r)) continue;
        // What sits in the lower half lies under the trays, the rest over them.
        if (r.center().y < middle)
            bottom = std::max(bottom, r.max.y);
        else
            top = std::min(top, r.min.y);
    }
    const float m = kMargin * space.canvasScale;
    Rect area{{safe.min.x + m, bottom + m}, {safe.max.x - m, top - m}};
    // A screen with no room left still gets a sliver, never an inside-out rectangle.
    area.max = glm::max(area.max, area.min + Vec2(1.f));
    return area;
}
CameraFit FitTrays(const std::vector<Vec3>& trayCentres, Rect area, Vec2 screenSize) {
    Rect extent{Vec2(kInf), Vec2(-kInf)};
    float nearest = kInf;
    const std::vector<Vec3> centres = trayCentres.empty() ? std::vector<Vec3>{Vec3(0.f)} : trayCentres;
    const Quat toView = glm::conjugate(SceneCamera::Rotation());
    for (const Vec3& c : centres) BoxInView(toView, kTrayBoxMin, kTrayBoxMax, c, extent, nearest);
    const float width = std::max(extent.width(), 1e-3f);
    const float height = std::max(extent.height(), 1e-3f);
    CameraFit fit;
    fit.rotation = SceneCamera::Rotation();
    fit.pixelsPerUnit = std::max(std::min(area.width() * kFill / width, area.height() * kFill / height), 1e-3f);
    fit.orthographicSize = screenSize.y / (2.f * fit.pixelsPerUnit);
    // The extent's middle on the area's middle.
    const Vec2 offset = (area.center() - 0.5f * screenSize) / fit.pixelsPerUnit;
    const Vec2 eye = extent.center() - offset;
    fit.position = fit.rotation * Vec3(eye.x, eye.y, nearest - SceneCamera::kDistance);
    return fit;
}

Vec2 ToScreen(const CameraFit& camera, Vec2 screenSize, Vec3 world) {
    const Vec3 v = glm::conjugate(camera.rotation) * (world - camera.position);
    return Vec2(v.x, v.y) * camera.pixelsPerUnit + 0.5f * screenSize;
}

Vec3 OnPlane(const CameraFit& camera, Vec2 screenSize, Vec2 screen, float planeZ) {
    const Vec2 v = (screen - 0.5f * screenSize) / camera.pixelsPerUnit;
    const Vec3 origin = camera.position + camera.rotation * Vec3(v.x, v.y, 0.f);
    const Vec3 forward = camera.rotation * Vec3(0.f, 0.f, 1.f);
    const float t = std::abs(forward.z) < 1e-6f ? 0.f : (planeZ - origin.z) / forward.z;
    return origin + forward * t;
}

namespace {

// The counter in the lower half of `safe`.
CounterLayout LayOutCounterIn(int numDocks, int deckTrays, const ScreenSpace& space, const Rect& safe) {
    const float c = space.canvasScale;
    const float m = kMargin * c;
    // The lower half of the safe area, where the counter stands under the trays.
    const Rect region{{safe.min.x + m, safe.min.y + m}, {safe.max.x - m, 0.5f * (safe.min.y + safe.max.y)}};
    std::vector<Rect> obstacles;
    for (const Rect& r : space.hud)
        if (Overlap(r, region)) obstacles.push_back(Inflate(r, m));

    // A dock's radius of kDockCanvasRadius canvas units is the size a 9:16 screen shows.
    const float full =
        LevelVisualizer::kDockCanvasRadius * c * std::max(space.counterGrowth, 1.f) / LevelVisualizer::kDockRadius;
    const float middleX = 0.5f * (safe.min.x + safe.max.x);

    CounterLayout best;
    Row bestRow;
    bool found = false;
    float bestOverlap = kInf;
    constexpr int kSteps = 10;
    for (int step = 0; step <= kSteps && !found; ++step) {
        // From the full size down to half of it.
        const float unit = full * (1.f - 0.5f * static_cast<float>(step) / kSteps);
        const Row row = LayOutRow(numDocks, deckTrays, unit, c, space.leastDrawButtonScale);
        const Vec2 size = row.bounds.size();
        std::vector<float> lefts{region.min.x, middleX - 0.5f * size.x, region.max.x - size.x};
        std::vector<float> bottoms{region.min.y};
        for (const Rect& o : obstacles) {
            lefts.push_back(o.max.x);
            lefts.push_back(o.min.x - size.x);
            bottoms.push_back(o.max.y);
        }
        float bestScore = kInf;
        for (float left : lefts) {
            for (float bottom : bottoms) {
                Rect r{{left, bottom}, {left + size.x, bottom + size.y}};
                if (!Within(r, region)) continue;
                const float overlap = OverlapArea(r, obstacles);
                if (overlap > 0.f) {
                    // Kept in case nothing is clear even at the least size.
                    if (step == kSteps && overlap < bestOverlap) {
                        bestOverlap = overlap;
                        bestRow = row;
                        best.bounds = r;
                        best.pixelsPerUnit = unit;
                    }
                    continue;
                }
                // As low as it can stand, and in the middle of the free span it stands in.
                r = Centre(r, region, obstacles, false, middleX);
                const float score = r.min.y + 0.05f * std::abs(r.center().x - middleX);
                if (score < bestScore) {
                    bestScore = score;
                    bestRow = row;
                    best.bounds = r;
                    best.pixelsPerUnit = unit;
                    found = true;
                }
            }
        }
    }
    best.clear = found;
    if (!found && bestOverlap == kInf) {
        // No room at all: the least row, at the bottom of the safe area.
        best.pixelsPerUnit = full * 0.5f;
        bestRow = LayOutRow(numDocks, deckTrays, best.pixelsPerUnit, c, space.leastDrawButtonScale);
        best.bounds = Shift(bestRow.bounds, Vec2(middleX, region.min.y) -
                                                Vec2(bestRow.bounds.center().x, bestRow.bounds.min.y));
    }
    // The deck stands at the row's origin.
    best.deck = best.bounds.min - bestRow.bounds.min;
    for (float x : bestRow.dockX) best.docks.push_back(best.deck + Vec2(x, 0.f));
    return best;
}

}  // namespace

CounterLayout LayOutCounter(int numDocks, int deckTrays, const ScreenSpace& space) {
    const CounterLayout middle = LayOutCounterIn(numDocks, deckTrays, space, BoardArea(space));
    if (!space.sideBars || !middle.clear) return middle;
    // Under a side bar's buttons, where a thumb holds the phone, if the row stands there as large:
    // the trays then keep the whole height between the bars. The left bar first.
    for (const bool left : {true, false}) {
        Rect bar = SafeArea(space);
        if (left)
            bar.max.x = std::min(bar.max.x, space.barLeft);
        else
            bar.min.x = std::max(bar.min.x, space.barRight);
        if (bar.width() <= 1.f) continue;
        const CounterLayout side = LayOutCounterIn(numDocks, deckTrays, space, bar);
        if (side.clear && side.pixelsPerUnit >= middle.pixelsPerUnit * 0.999f && InSideBar(space, side.bounds)) return side;
    }
    return middle;
}

CounterPlaces PlaceCounter(const CounterLayout& layout, const CameraFit& camera, Vec2 screenSize) {
    CounterPlaces places;
    places.scale = layout.pixelsPerUnit / camera.pixelsPerUnit;
    places.deck = OnPlane(camera, screenSize, layout.deck, kCounterZ);
    for (const Vec2& dock : layout.docks) places.docks.push_back(OnPlane(camera, screenSize, dock, kCounterZ));
    return places;
}

}  // namespace BoardFraming
