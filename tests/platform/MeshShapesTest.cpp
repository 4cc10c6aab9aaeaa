#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/MeshShapes.h"

namespace {
constexpr float kPi = 3.14159265358979f;

// The volume enclosed by a closed mesh, by the divergence theorem: positive only when every
// triangle faces outwards, and equal to the solid's volume only when the surface has no holes.
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        v += static_cast<double>(glm::dot(a, glm::cross(b, c))) / 6.0;
    }
    return static_cast<float>(v);
}

// Every triangle wound so that cross(b - a, c - a) agrees with its vertex normals.
int TrianglesFacingAgainstTheirNormals(const Mesh& m) {
    int wrong = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        const Vec3 face = glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
        if (glm::dot(face, m.normals[ia] + m.normals[ib] + m.normals[ic]) <= 0.f) ++wrong;
    }
    return wrong;
}

// The area of a regular polygon of n sides inscribed in a circle of radius r.
float Polygon(float r, int n) { return 0.5f * static_cast<float>(n) * r * r * std::sin(2.f * kPi / static_cast<float>(n)); }

TEST(MeshShapes, ClosedShapesFaceOutwardsAndEncloseTheirVolume) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> build;
        float volume;
        Vec3 min, max;
    } cases[] = {
        {"box", [] { return MeshShapes::Box({2.f, 1.f, 0.5f}); }, 1.f, {-1.f, -0.5f, -0.25f}, {1.f, 0.5f, 0.25f}},
        {"cylinder", [] { return MeshShapes::Cylinder(0.5f, 0.2f, 32); }, Polygon(0.5f, 32) * 0.2f,
         {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        // A 120 degree slice: three make a cake. Its x runs from cos(120°) r to r, its z from 0 to r.
        {"wedge", [] { return MeshShapes::Wedge(0.5f, 0.3f, 0.f, 120.f, 12); },
         0.5f * 12.f * 0.25f * std::sin(glm::radians(10.f)) * 0.3f, {-0.25f, -0.15f, 0.f}, {0.5f, 0.15f, 0.5f}},
        {"second wedge", [] { return MeshShapes::Wedge(0.5f, 0.3f, 120.f, 240.f, 12); },
         0.5f * 12.f * 0.25f * std::sin(glm::radians(10.f)) * 0.3f, {-0.5f, -0.15f, -0.433013f}, {0.f, 0.15f, 0.433013f}},  // the cut faces meet at the axis
        {"ring", [] { return MeshShapes::Ring(1.f, 0.8f, 0.1f, 48); }, (Polygon(1.f, 48) - Polygon(0.8f, 48)) * 0.1f,
         {-1.f, -0.05f, -1.f}, {1.f, 0.05f, 1.f}},
        {"cone", [] { return MeshShapes::Cone(0.5f, 0.9f, 32); }, Polygon(0.5f, 32) * 0.9f / 3.f, {-0.5f, -0.45f, -0.5f},
         {0.5f, 0.45f, 0.5f}},
        {"sphere", [] { return MeshShapes::Sphere(1.f, 64, 32); }, 4.f / 3.f * kPi, {-1.f, -1.f, -1.f}, {1.f, 1.f, 1.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = c.build();
        ASSERT_TRUE(mesh->IsValid());
        EXPECT_EQ(TrianglesFacingAgainstTheirNormals(*mesh), 0);
        EXPECT_NEAR(SignedVolume(*mesh), c.volume, std::abs(c.volume) * (std::string(c.name) == "sphere" ? 0.01f : 1e-3f));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->bounds.min()[axis], c.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(mesh->bounds.max()[axis], c.max[axis], 1e-4f) << "axis " << axis;
        }
    }
}

TEST(MeshShapes, ThePlatesRimStandsAboveItsDishAndItIsClosed) {
    // The game's plate turns its rim in fewer steps; an even count keeps the rim's crest.
    for (const auto& [segments, rimSteps] : {std::pair{48, 8}, std::pair{32, 4}}) {
        const auto plate = MeshShapes::RoundedPlate(0.5f, 0.06f, 0.08f, 0.06f, segments, rimSteps);
        ASSERT_TRUE(plate->IsValid());
        EXPECT_EQ(TrianglesFacingAgainstTheirNormals(*plate), 0);
        EXPECT_GT(SignedVolume(*plate), Polygon(0.5f, segments) * 0.06f);  // the disc and then some rim
        EXPECT_NEAR(plate->bounds.max().y, 0.03f + 0.06f, 1e-4f);
        EXPECT_NEAR(plate->bounds.min().y, -0.03f, 1e-4f);
        EXPECT_NEAR(plate->bounds.max().x, 0.5f, 1e-4f);
    }
}

TEST(MeshShapes, AQuadFacesTheCamera) {
    const auto quad = MeshShapes::Quad({2.f, 1.f});
    ASSERT_EQ(quad->TriangleCount(), 2u);
    EXPECT_EQ(TrianglesFacingAgainstTheirNormals(*quad), 0);
    for (const Vec3& n : quad->normals) EXPECT_EQ(n, Vec3(0.f, 0.f, -1.f));
}

TEST(MeshShapes, AppendCarriesTrianglesThroughATransform) {
    Mesh cake;
    for (float start : {0.f, 120.f, 240.f})
        cake.Append(*MeshShapes::Wedge(0.5f, 0.3f, start, start + 120.f, 12), glm::translate(Mat4(1.f), {0.f, 1.f, 0.f}));
    ASSERT_TRUE(cake.IsValid());
    EXPECT_EQ(TrianglesFacingAgainstTheirNormals(cake), 0);
    EXPECT_NEAR(SignedVolume(cake), Polygon(0.5f, 36) * 0.3f, 1e-4f);
    EXPECT_NEAR(cake.bounds.min().y, 0.85f, 1e-5f);
}
}  // namespace
