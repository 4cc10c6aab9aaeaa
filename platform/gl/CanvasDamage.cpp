/*
 * Flattens each canvas batch into triangles that carry their own texture, trims what the new list
 * shares with the kept one at both ends, and adds the screen boxes of the rest to the mask. The
 * matrix and size members describe the last frame until its triangles are projected. The lists
 * swap at the end, so the new frame is what the next call compares with.
 */
#include "platform/gl/CanvasDamage.h"

#include <algorithm>
#include <cstring>

void CanvasDamage::Flatten(const QuadBatch& batch, std::vector<Triangle>& out) {
    out.clear();
    for (const QuadBatch::Range& range : batch.ranges) {
        const std::size_t end = std::min<std::size_t>(batch.vertices.size(), std::size_t{range.first} + range.count);
        // An incomplete triangle at the end is dropped: first 6, count 7 over 12 vertices gives
        // the triangles at 6 and 9.
        for (std::size_t i = range.first; i + 3 <= end; i += 3) {
            Triangle t;
            std::memcpy(t.v, &batch.vertices[i], sizeof t.v);
            t.kind = range.texture.kind;
            t.texture = range.texture.id;
            out.push_back(t);
        }
    }
}

bool CanvasDamage::Same(const Triangle& a, const Triangle& b) {
    return a.kind == b.kind && a.texture == b.texture && std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

PixelRect CanvasDamage::OnScreen(const Triangle& t) const {
    Vec3 lo = t.v[0].position;
    Vec3 hi = lo;
    for (const TexVertex& v : t.v) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    return ProjectBox(Bounds::FromMinMax(lo, hi), toClip, width, height);
}

void CanvasDamage::Compare(const QuadBatch& batch, const Mat4& matrix, int w, int h, DamageMask& out) {
    Flatten(batch, now);
    const bool sameView = valid && matrix == toClip && w == width && h == height;
    std::size_t first = 0;
    std::size_t lastEnd = last.size();
    std::size_t nowEnd = now.size();
    if (sameView) {
        // What both lists share at their start and at their end is drawn alike.
        while (first < lastEnd && first < nowEnd && Same(last[first], now[first])) ++first;
        // Stopping at `first` keeps a triangle from matching twice: going from A A to A, the start
        // takes one A and the second old A is still added.
        while (lastEnd > first && nowEnd > first && Same(last[lastEnd - 1], now[nowEnd - 1])) {
            --lastEnd;
            --nowEnd;
        }
    } else {
        first = 0;
    }
    // The old frame's triangles in the old view, the new ones in the new view.
    if (lastEnd - first == nowEnd - first && sameView) {
        for (std::size_t i = first; i < nowEnd; ++i) {
            if (Same(last[i], now[i])) continue;
            out.Add(OnScreen(last[i]));
            out.Add(OnScreen(now[i]));
        }
    } else {
        // OnScreen reads the members, so the old triangles go before the new matrix and size are
        // stored.
        for (std::size_t i = first; i < lastEnd; ++i) out.Add(OnScreen(last[i]));
        toClip = matrix;
        width = w;
        height = h;
        for (std::size_t i = first; i < nowEnd; ++i) out.Add(OnScreen(now[i]));
    }
    toClip = matrix;
    width = w;
    height = h;
    valid = true;
    last.swap(now);
}

void CanvasDamage::Forget() {
    valid = false;
    last.clear();
}
