/*
 * Checks the triangles AppendImageFill produces for an Image against a table of fill settings,
 * without drawing anything. Each row is judged by the summed triangle area and by sample points
 * that must or must not be covered. Neither is enough alone: the area says how much is shown, the
 * points say where. A last check ties each vertex's texture coordinate to its position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/gl/ImageFill.h"
#include "support/WorldFixture.h"

namespace {

class ImageFillTest : public WorldTest {};

// Twice the signed area of the triangle spanned by a and b; the sign tells on which side of a the
// vector b lies.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Total area of the triangles, in fractions of the rectangle.
float CoveredFraction(const std::vector<FillVertex>& v, Vec2 size) {
    // Absolute values make winding irrelevant, but overlapping triangles count twice, so an
    // overlap pushes the sum above the expected fraction. The size must have a non-zero area.
    float area = 0.f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) area += std::abs(Cross(v[i + 1].local - v[i].local, v[i + 2].local - v[i].local)) * 0.5f;
    return area / (size.x * size.y);
}

// A point is in a triangle when it lies on the same side of all three edges, whichever way the
// triangle winds. A zero counts for either side, so points on an edge are covered.
bool Covers(const std::vector<FillVertex>& v, Vec2 uv) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const float d1 = Cross(v[i + 1].uv - v[i].uv, uv - v[i].uv);
        const float d2 = Cross(v[i + 2].uv - v[i + 1].uv, uv - v[i + 1].uv);
        const float d3 = Cross(v[i].uv - v[i + 2].uv, uv - v[i + 2].uv);
        const bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos)) return true;
    }
    return false;
}

TEST_F(ImageFillTest, ShowsTheFilledPartOfTheRectangle) {
    using T = Image::Type;
    using M = Image::FillMethod;
    const struct Case {
        T type;
        M method;
        // May exceed 1: the 1.7 row expects the full rectangle.
        float amount;
        bool reversed;
        // For 216 degrees the sliver is a triangle with legs 0.5 and 0.5 * tan(36), about 0.091,
        // giving 0.591 in all.
        float covered;
        // In texture coordinates with y upwards: half a vertical fill covers y = 0.2 but not 0.8.
        std::vector<Vec2> inside, outside;
    } cases[] = {
        {T::Simple, M::Horizontal, 0.3f, false, 1.f, {{0.5f, 0.5f}, {0.95f, 0.05f}}, {}},
        {T::Filled, M::Horizontal, 0.25f, false, 0.25f, {{0.1f, 0.5f}}, {{0.5f, 0.5f}}},
        {T::Filled, M::Horizontal, 0.25f, true, 0.25f, {{0.9f, 0.5f}}, {{0.1f, 0.5f}}},
        {T::Filled, M::Vertical, 0.5f, false, 0.5f, {{0.5f, 0.2f}}, {{0.5f, 0.8f}}},
        {T::Filled, M::Vertical, 1.7f, false, 1.f, {{0.5f, 0.95f}}, {}},
        // Radial: clockwise from the top, so a quarter is the top right.
        {T::Filled, M::Radial360, 0.25f, false, 0.25f, {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}}},
        {T::Filled, M::Radial360, 0.25f, true, 0.25f, {{0.25f, 0.75f}}, {{0.75f, 0.75f}}},
        {T::Filled, M::Radial360, 0.125f, false, 0.125f, {{0.6f, 0.95f}}, {{0.95f, 0.6f}}},
        // 216 degrees: the right half and a sliver past the bottom centre, angles taken on the square.
        {T::Filled, M::Radial360, 0.6f, false, 0.5f + 0.125f * std::tan(glm::radians(36.f)), {{0.75f, 0.25f}, {0.45f, 0.2f}},
         {{0.25f, 0.75f}, {0.2f, 0.45f}}},
        {T::Filled, M::Radial360, 1.f, false, 1.f, {{0.05f, 0.95f}}, {}},
        {T::Filled, M::Radial360, 0.f, false, 0.f, {}, {{0.5f, 0.9f}}},
    };
    // Not square, so a sweep measured on the rectangle itself instead of the square would show.
    const Vec2 size{200.f, 100.f};
    for (const Case& c : cases) {
        auto* image = GameObject::CreateUI("Image")->AddComponent<Image>();
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillReversed = c.reversed;
        std::vector<FillVertex> v;
        AppendImageFill(*image, size, v);
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " amount " << c.amount
                                          << (c.reversed ? " reversed" : ""));
        // The helpers skip an incomplete last triangle, so leftover vertices would otherwise go
        // unnoticed.
        ASSERT_EQ(v.size() % 3, 0u);
        EXPECT_NEAR(CoveredFraction(v, size), c.covered, 1e-4f);
        for (Vec2 p : c.inside) EXPECT_TRUE(Covers(v, p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(Covers(v, p)) << p.x << ", " << p.y;
        // Texture coordinates follow the place in the rectangle.
        for (const FillVertex& f : v) {
            // Positions are centred: at width 200, u = 0 lies at -100 and u = 1 at 100.
            EXPECT_NEAR(f.local.x, (f.uv.x - 0.5f) * size.x, 1e-3f);
            EXPECT_NEAR(f.local.y, (f.uv.y - 0.5f) * size.y, 1e-3f);
        }
    }
}

TEST_F(ImageFillTest, ARectangleWithoutAreaShowsNothing) {
    auto* image = GameObject::CreateUI("Image")->AddComponent<Image>();
    std::vector<FillVertex> v;
    AppendImageFill(*image, {0.f, 50.f}, v);
    EXPECT_TRUE(v.empty());
}

}  // namespace
