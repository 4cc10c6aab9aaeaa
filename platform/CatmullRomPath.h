#pragma once
// CatmullRomPath: a smooth curve through every one of its points, in order, measured by arc length
// so that a mover can travel it at constant speed. The ends get a mirrored neighbour, so the curve
// leaves its first point heading for the second and arrives at the last from the one before.
// The path owns its points and its length table; moving the first point re-measures in place,
// without touching the heap, which lets a tween build the path when it is created and fix its start
// only when its delay has elapsed. A path can be built in the storage of one that is done with
// (ReleaseStorage), so that a user who keeps such storage makes paths without the heap.
#include <cstddef>
#include <vector>

#include "platform/Math.h"

class CatmullRomPath {
  public:
    CatmullRomPath() = default;
    // At least one point; each segment is measured with `subdivisionsPerSegment` chords (at least 1).
    CatmullRomPath(std::vector<Vec3> points, int subdivisionsPerSegment);
    // The same, with the length table in `lengthStorage` (its contents are dropped, its room kept).
    CatmullRomPath(std::vector<Vec3> points, int subdivisionsPerSegment, std::vector<float> lengthStorage);

    // Hands over the points and the length table, emptied but with their room, and leaves the path
    // empty.
    void ReleaseStorage(std::vector<Vec3>& pointStorage, std::vector<float>& lengthStorage);

    void SetFirstPoint(Vec3 point);

    const std::vector<Vec3>& Points() const { return points; }
    std::size_t SegmentCount() const { return points.size() - 1; }
    // Length along the curve, as the sum of the chords that measure it.
    float Length() const { return cumulative.empty() ? 0.f : cumulative.back(); }

    // The point `distance` along the curve, clamped to [0, Length()]; exactly the path's points at
    // their own distances, and exactly the last point at the end.
    Vec3 PointAtDistance(float distance) const;
    // The point at parameter u in [0, 1] of segment `segment` (from point segment to segment + 1).
    Vec3 PointOnSegment(std::size_t segment, float u) const;
    // Distance along the curve at which point `index` lies.
    float DistanceAtPoint(std::size_t index) const;

  private:
    void Measure();
    std::vector<Vec3> points;
    std::vector<float> cumulative;  // length up to each chord end, subdivisions per segment
    int subdivisions = 1;
};
