/*
 * Builds the board's shapes as triangle lists. Box and Quad, and the cut faces of a wedge, are
 * made of flat faces; the round shapes are profiles in the (radius, y) plane that LatheInto turns
 * about the y axis. Both ways write through Builder, which picks the winding of each triangle from
 * an outward direction, so callers need not order corners by hand. Each shape then passes through
 * Finish, which names it, computes its bounds and moves it into shared ownership.
 */
#include "platform/MeshShapes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

// Adds vertices and triangles, winding each triangle so that it faces `outward`.
struct Builder {
    Mesh& mesh;

    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }

    // The cross product of two sides points to the side the triangle faces; if that is against
    // `outward`, swapping two corners turns it round.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        const Vec3& pa = mesh.positions[a];
        const Vec3 n = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
        // The length is twice the triangle's area. A quad that touches the axis has two corners in
        // one place, so one of its two triangles has no area and is left out.
        if (glm::length(n) < 1e-9f) return;  // collapsed at the axis
        if (glm::dot(n, outward) < 0.f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // Split along the diagonal from a to c, so the corners must follow each other around the face.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    // A flat four-cornered face with one normal.
    void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
        // Each face gets four vertices of its own: sharing them with a neighbour would share the
        // normal too and blur the edge.
        const std::uint32_t ia = Vertex(a, normal, {0.f, 0.f});
        const std::uint32_t ib = Vertex(b, normal, {1.f, 0.f});
        const std::uint32_t ic = Vertex(c, normal, {1.f, 1.f});
        const std::uint32_t id = Vertex(d, normal, {0.f, 1.f});
        Quad(ia, ib, ic, id, normal);
    }
};

// Takes (radius, y) to a point at this angle from +x towards +z. LatheInto also turns profile
// normals with it, as a direction rotates the same way.
Vec3 OnCircle(Vec2 ry, float angle) { return {ry.x * std::cos(angle), ry.y, ry.x * std::sin(angle)}; }

// The outward normal of a profile edge: to the right of the walk in the (radius, y) plane.
Vec2 EdgeNormal(Vec2 a, Vec2 b) {
    // Turns the edge a quarter turn clockwise: a wall walked upwards, (0, 1), gives (1, 0), away
    // from the axis, and a bottom walked outwards, (1, 0), gives (0, -1), down.
    const Vec2 d = b - a;
    const float len = glm::length(d);
    return len > 0.f ? Vec2(d.y, -d.x) / len : Vec2(0.f);
}

// Each profile edge becomes its own band of quads with its own vertices, so a corner that is not
// smooth keeps two normals and looks sharp. It appends to `mesh`, which lets a wedge add its cut
// faces afterwards.
void LatheInto(Mesh& mesh, const std::vector<MeshShapes::ProfilePoint>& profile, int segments, float startDegrees,
               float endDegrees) {
    assert(profile.size() >= 2 && "MeshShapes::Lathe: a profile needs at least two points");
    Builder b{mesh};
    const int n = std::max(segments, 1);
    const float a0 = glm::radians(startDegrees);
    const float a1 = glm::radians(endDegrees);

    // The length of the whole outline, so that v grows evenly along it from 0 to 1 however the
    // points are spaced. An outline without length adds nothing.
    float totalLength = 0.f;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        totalLength += glm::length(profile[i + 1].point - profile[i].point);
    if (totalLength <= 0.f) return;

    float walked = 0.f;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vec2 p0 = profile[i].point;
        const Vec2 p1 = profile[i + 1].point;
        const Vec2 edge = EdgeNormal(p0, p1);
        const float len = glm::length(p1 - p0);
        // A repeated point makes an edge with no direction, and so no normal.
        if (len <= 0.f) continue;
        // At a smooth point the two edges meeting there share the mean of their normals.
        Vec2 n0 = edge;
        Vec2 n1 = edge;
        // The first and last points have only one edge, so there the smooth flag has no effect,
        // even on a closed outline.
        if (profile[i].smooth && i > 0) n0 = glm::normalize(edge + EdgeNormal(profile[i - 1].point, p0));
        if (profile[i + 1].smooth && i + 2 < profile.size())
            n1 = glm::normalize(edge + EdgeNormal(p1, profile[i + 2].point));
        const float v0 = walked / totalLength;
        const float v1 = (walked + len) / totalLength;
        walked += len;

        std::vector<std::uint32_t> column0;
        std::vector<std::uint32_t> column1;
        // One more column than segments: after a full turn the last column lies on the first but
        // has u = 1 instead of 0, so a texture does not run backwards across the seam.
        for (int k = 0; k <= n; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(n);
            const float angle = a0 + (a1 - a0) * u;
            column0.push_back(b.Vertex(OnCircle(p0, angle), glm::normalize(OnCircle(n0, angle)), {u, v0}));
            column1.push_back(b.Vertex(OnCircle(p1, angle), glm::normalize(OnCircle(n1, angle)), {u, v1}));
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
            const std::uint32_t A = column0[k], B = column1[k], C = column1[k + 1], D = column0[k + 1];
            // The sum of the corner normals serves only to choose the winding, so its length does
            // not matter.
            const Vec3 outward = mesh.normals[A] + mesh.normals[B] + mesh.normals[C] + mesh.normals[D];
            b.Quad(A, B, C, D, outward);
        }
    }
}

// Three edges: the bottom walked outwards, the wall upwards and the top back to the axis. No point
// is smooth, so both rims stay sharp.
std::vector<MeshShapes::ProfilePoint> SolidProfile(float radius, float height) {
    const float h = height * 0.5f;
    return {{{0.f, -h}}, {{radius, -h}}, {{radius, h}}, {{0.f, h}}};
}

std::shared_ptr<Mesh> Finish(Mesh&& mesh, const char* name) {
    mesh.name = name;
    mesh.RecalculateBounds();
    return std::make_shared<Mesh>(std::move(mesh));
}

void CheckSize([[maybe_unused]] float v, const char* what) {
    (void)what;
    // An assert only: a build with NDEBUG goes on with the size as given.
    assert(v > 0.f && "MeshShapes: sizes must be positive");
}
}  // namespace

std::shared_ptr<Mesh> MeshShapes::Box(Vec3 size) {
    CheckSize(std::min({size.x, size.y, size.z}), "box");
    Mesh mesh;
    Builder b{mesh};
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}};
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes span the face, scaled to half the box. For size (2, 4, 6), axis 0 and
        // sign 1, c is (1, 0, 0), u is (0, 2, 0) and v is (0, 0, 3), so the first corner is (1,
        // -2, -3).
        const Vec3 u = axes[(axis + 1) % 3] * h[(axis + 1) % 3];
        const Vec3 v = axes[(axis + 2) % 3] * h[(axis + 2) % 3];
        for (float sign : {-1.f, 1.f}) {
            const Vec3 n = axes[axis] * sign;
            const Vec3 c = n * h[axis];
            b.Face(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return Finish(std::move(mesh), "box");
}

std::shared_ptr<Mesh> MeshShapes::Quad(Vec2 size) {
    CheckSize(std::min(size.x, size.y), "quad");
    Mesh mesh;
    Builder b{mesh};
    const Vec2 h = size * 0.5f;
    // These corners run counter-clockwise in x-y and would face +z; the normal given makes the
    // builder reverse them.
    b.Face({-h.x, -h.y, 0.f}, {h.x, -h.y, 0.f}, {h.x, h.y, 0.f}, {-h.x, h.y, 0.f}, {0.f, 0.f, -1.f});
    return Finish(std::move(mesh), "quad");
}

std::shared_ptr<Mesh> MeshShapes::Lathe(const std::vector<ProfilePoint>& profile, int segments, float startDegrees,
                                        float endDegrees) {
    Mesh mesh;
    LatheInto(mesh, profile, segments, startDegrees, endDegrees);
    return Finish(std::move(mesh), "lathe");
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments) {
    CheckSize(std::min(radius, height), "cylinder");
    Mesh mesh;
    // With fewer than three segments a full turn would enclose no volume.
    LatheInto(mesh, SolidProfile(radius, height), std::max(segments, 3), 0.f, 360.f);
    return Finish(std::move(mesh), "cylinder");
}

std::shared_ptr<Mesh> MeshShapes::Wedge(float radius, float height, float startDegrees, float endDegrees,
                                        int segments) {
    CheckSize(std::min(radius, height), "wedge");
    assert(endDegrees > startDegrees && endDegrees - startDegrees <= 360.f &&
           "MeshShapes::Wedge: give start < end, at most 360 degrees apart");
    Mesh mesh;
    // This makes the curved wall, top and bottom but leaves the two cuts open; one segment is
    // enough, as the sweep may be narrow.
    LatheInto(mesh, SolidProfile(radius, height), std::max(segments, 1), startDegrees, endDegrees);
    Builder b{mesh};
    const float h = height * 0.5f;
    for (const bool atStart : {true, false}) {
        const float angle = glm::radians(atStart ? startDegrees : endDegrees);
        // Against the direction of the sweep at the start, along it at the end.
        const Vec3 sweep{-std::sin(angle), 0.f, std::cos(angle)};
        // A start at 0 degrees has the sweep (0, 0, 1), so its cut faces (0, 0, -1), away from the
        // slice.
        const Vec3 normal = atStart ? -sweep : sweep;
        const Vec3 rim = OnCircle({radius, 0.f}, angle);
        b.Face({0.f, -h, 0.f}, rim + Vec3(0.f, -h, 0.f), rim + Vec3(0.f, h, 0.f), {0.f, h, 0.f}, normal);
    }
    return Finish(std::move(mesh), "wedge");
}

std::shared_ptr<Mesh> MeshShapes::RoundedPlate(float radius, float height, float rimWidth, float rimHeight,
                                               int segments, int rimSteps) {
    CheckSize(std::min({radius, height, rimWidth}), "plate");
    // At most half the radius, so that the rim leaves a flat middle.
    const float rimW = std::min(rimWidth, radius * 0.5f);
    const float a = rimW * 0.5f;
    const float h = height * 0.5f;
    // The rim's round top sits on its walls; a rim lower than half its width is raised to that.
    const float top = h + std::max(rimHeight, a) - a;
    std::vector<ProfilePoint> profile{{{0.f, -h}}, {{radius, -h}}};
    const int arcSteps = std::max(rimSteps, 1);
    // Half a circle from the outer wall (t = 0, at `radius`) over the top to the inner wall (t =
    // pi, at radius - rimW). With height 0.1, rimWidth 0.2 and rimHeight 0.3, `a` is 0.1 and `top`
    // 0.25, so the peak is at 0.35, which is 0.3 above the plate.
    for (int i = 0; i <= arcSteps; ++i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(arcSteps);
        profile.push_back({{radius - a + a * std::cos(t), top + a * std::sin(t)}, true});
    }
    // Down the inner wall to the plate's upper face, then in to the axis.
    profile.push_back({{radius - rimW, h}});
    profile.push_back({{0.f, h}});
    Mesh mesh;
    LatheInto(mesh, profile, std::max(segments, 3), 0.f, 360.f);
    return Finish(std::move(mesh), "plate");
}

std::shared_ptr<Mesh> MeshShapes::Ring(float outerRadius, float innerRadius, float height, int segments) {
    CheckSize(std::min({outerRadius, innerRadius, height}), "ring");
    assert(innerRadius < outerRadius && "MeshShapes::Ring: the inner radius must be below the outer one");
    const float h = height * 0.5f;
    // Without asserts, an inner radius that is too large gives a ring of no width rather than one
    // turned inside out.
    const float ri = std::min(innerRadius, outerRadius);
    Mesh mesh;
    // The first point comes again at the end to close the outline; this last edge runs downwards,
    // so its normal points at the axis, as the wall of the hole needs.
    LatheInto(mesh, {{{ri, -h}}, {{outerRadius, -h}}, {{outerRadius, h}}, {{ri, h}}, {{ri, -h}}},
              std::max(segments, 3), 0.f, 360.f);
    return Finish(std::move(mesh), "ring");
}

std::shared_ptr<Mesh> MeshShapes::Cone(float radius, float height, int segments) {
    CheckSize(std::min(radius, height), "cone");
    const float h = height * 0.5f;
    Mesh mesh;
    // The slanted side ends on the axis, where each of its quads shrinks to one triangle.
    LatheInto(mesh, {{{0.f, -h}}, {{radius, -h}}, {{0.f, h}}}, std::max(segments, 3), 0.f, 360.f);
    return Finish(std::move(mesh), "cone");
}

std::shared_ptr<Mesh> MeshShapes::Sphere(float radius, int segments, int rings) {
    CheckSize(radius, "sphere");
    // A single ring would run straight from pole to pole along the axis and have no surface.
    const int n = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= n; ++i) {
        // From the bottom pole to the top one, which keeps the outside on the right: with 4 rings
        // the angles are -90, -45, 0, 45 and 90 degrees.
        const float phi = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(n);
        profile.push_back({{radius * std::cos(phi), radius * std::sin(phi)}, true});
    }
    // The cosine of a rounded quarter turn is not exactly 0; setting it puts the poles on the
    // axis, so the triangles there collapse fully and are dropped.
    profile.front().point.x = 0.f;
    profile.back().point.x = 0.f;
    Mesh mesh;
    LatheInto(mesh, profile, std::max(segments, 3), 0.f, 360.f);
    return Finish(std::move(mesh), "sphere");
}
