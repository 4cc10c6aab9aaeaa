#include "platform/CatmullRomPath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

CatmullRomPath::CatmullRomPath(std::vector<Vec3> pathPoints, int subdivisionsPerSegment)
    : CatmullRomPath(std::move(pathPoints), subdivisionsPerSegment, std::vector<float>{}) {}

CatmullRomPath::CatmullRomPath(std::vector<Vec3> pathPoints, int subdivisionsPerSegment,
                               std::vector<float> lengthStorage)
    : points(std::move(pathPoints)), cumulative(std::move(lengthStorage)),
      subdivisions(std::max(1, subdivisionsPerSegment)) {
    assert(!points.empty() && "CatmullRomPath: a path needs at least one point");
    cumulative.clear();
    cumulative.resize(SegmentCount() * static_cast<std::size_t>(subdivisions) + 1);
    Measure();
}

void CatmullRomPath::ReleaseStorage(std::vector<Vec3>& pointStorage, std::vector<float>& lengthStorage) {
    points.clear();
    cumulative.clear();
    pointStorage = std::move(points);
    lengthStorage = std::move(cumulative);
    points.clear();
    cumulative.clear();
}

void CatmullRomPath::SetFirstPoint(Vec3 point) {
    assert(!points.empty() && "CatmullRomPath: SetFirstPoint on an empty path");
    points.front() = point;
    Measure();
}

void CatmullRomPath::Measure() {
    const auto n = static_cast<std::size_t>(subdivisions);
    cumulative[0] = 0.f;
    for (std::size_t s = 0; s < SegmentCount(); ++s) {
        Vec3 previous = points[s];
        for (std::size_t i = 1; i <= n; ++i) {
            const Vec3 p =
                i == n ? points[s + 1] : PointOnSegment(s, static_cast<float>(i) / static_cast<float>(n));
            const std::size_t k = s * n + i;
            cumulative[k] = cumulative[k - 1] + glm::length(p - previous);
            previous = p;
        }
    }
}

Vec3 CatmullRomPath::PointOnSegment(std::size_t segment, float u) const {
    assert(segment < SegmentCount() && "CatmullRomPath: segment out of range");
    const Vec3 p1 = points[segment];
    const Vec3 p2 = points[segment + 1];
    // Beyond either end, mirror the neighbour through the end point.
    const Vec3 p0 = segment > 0 ? points[segment - 1] : 2.f * p1 - p2;
    const Vec3 p3 = segment + 2 < points.size() ? points[segment + 2] : 2.f * p2 - p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

float CatmullRomPath::DistanceAtPoint(std::size_t index) const {
    assert(index < points.size() && "CatmullRomPath: point index out of range");
    return cumulative[index * static_cast<std::size_t>(subdivisions)];
}

Vec3 CatmullRomPath::PointAtDistance(float distance) const {
    if (SegmentCount() == 0 || !(distance < Length())) return points.back();
    if (!(distance > 0.f)) return points.front();
    // The chord that holds this distance: the first chord end beyond it.
    const auto chordEnd = std::upper_bound(cumulative.begin(), cumulative.end(), distance);
    const auto k = static_cast<std::size_t>(chordEnd - cumulative.begin());
    const float chord = cumulative[k] - cumulative[k - 1];
    const float want = distance - cumulative[k - 1];
    const auto n = static_cast<std::size_t>(subdivisions);
    const std::size_t segment = (k - 1) / n;
    const float step = 1.f / static_cast<float>(n);
    float lo = static_cast<float>((k - 1) % n) * step;
    if (!(want > 0.f) || !(chord > 0.f)) return PointOnSegment(segment, lo);
    // Within a chord the curve's own speed still varies (by several per cent with 10 chords a
    // segment), so rather than spreading u evenly over it, find the u whose straight distance from
    // the chord's start is the distance wanted; over so short a piece that matches the arc closely.
    const Vec3 origin = PointOnSegment(segment, lo);
    float hi = lo + step;
    float fLo = -want, fHi = chord - want;
    float u = lo;
    bool lastMovedLo = false, lastMovedHi = false;
    for (int i = 0; i < 12; ++i) {
        u = lo + (hi - lo) * fLo / (fLo - fHi);  // where the straight line through the ends crosses zero
        const float f = glm::length(PointOnSegment(segment, u) - origin) - want;
        if (std::abs(f) <= 1e-6f * chord) break;
        // Illinois step: halve the end that stays put twice in a row, so the bracket keeps shrinking.
        if (f < 0.f) {
            lo = u;
            fLo = f;
            if (lastMovedLo) fHi /= 2.f;
            lastMovedLo = true;
            lastMovedHi = false;
        } else {
            hi = u;
            fHi = f;
            if (lastMovedHi) fLo /= 2.f;
            lastMovedHi = true;
            lastMovedLo = false;
        }
    }
    return PointOnSegment(segment, u);
}
