// Bars and cooldown overlays: a bar filled to f covers exactly f of the quad,
// a radial fill sweeps f of a full turn, each in the right place, and odd
// amounts neither crash nor overflow the quad.
#include "engine/render/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

namespace ss {
namespace {

struct Coverage {
    double area = 0.0;
    glm::dvec2 centroid{0.0};  // area-weighted, in quad units
    glm::vec2 min{1e9f}, max{-1e9f};
};

Coverage Measure(const SpriteBatch& batch) {
    Coverage c;
    const auto& v = batch.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::dvec2 a(v[i].position), b(v[i + 1].position), d(v[i + 2].position);
        const double area = std::abs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5;
        c.area += area;
        c.centroid += (a + b + d) / 3.0 * area;
        for (const auto* p : {&v[i], &v[i + 1], &v[i + 2]}) {
            c.min = glm::min(c.min, glm::vec2(p->position));
            c.max = glm::max(c.max, glm::vec2(p->position));
        }
    }
    if (c.area > 0.0) c.centroid /= c.area;
    return c;
}

struct FillCase {
    const char* name;
    Fill fill;
    double area;          // fraction of the quad
    glm::dvec2 centroid;  // fraction of the quad's size, y down
};

Fill Make(FillMethod method, float amount, bool reverse = false, bool clockwise = true,
          RadialOrigin origin = RadialOrigin::Top) {
    Fill f;
    f.method = method;
    f.amount = amount;
    f.reverse = reverse;
    f.clockwise = clockwise;
    f.origin = origin;
    return f;
}

TEST(FillGeometryTest, CoversTheFilledShareInTheRightPlace) {
    const glm::vec2 size(200.0f, 40.0f);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const FillCase cases[] = {
        {"horizontal half", Make(FillMethod::Horizontal, 0.5f), 0.5, {0.25, 0.5}},
        {"horizontal half from the right",
         Make(FillMethod::Horizontal, 0.5f, true),
         0.5,
         {0.75, 0.5}},
        {"horizontal full", Make(FillMethod::Horizontal, 1.0f), 1.0, {0.5, 0.5}},
        {"horizontal above one", Make(FillMethod::Horizontal, 3.0f), 1.0, {0.5, 0.5}},
        {"horizontal zero", Make(FillMethod::Horizontal, 0.0f), 0.0, {nan, nan}},
        {"horizontal negative", Make(FillMethod::Horizontal, -1.0f), 0.0, {nan, nan}},
        {"horizontal not a number",
         Make(FillMethod::Horizontal, std::numeric_limits<float>::quiet_NaN()),
         0.0,
         {nan, nan}},
        {"vertical quarter from the bottom", Make(FillMethod::Vertical, 0.25f), 0.25, {0.5, 0.875}},
        {"vertical quarter from the top",
         Make(FillMethod::Vertical, 0.25f, true),
         0.25,
         {0.5, 0.125}},
        {"radial quarter clockwise from the top",
         Make(FillMethod::Radial360, 0.25f),
         0.25,
         {0.75, 0.25}},
        {"radial quarter anticlockwise from the top",
         Make(FillMethod::Radial360, 0.25f, false, false),
         0.25,
         {0.25, 0.25}},
        {"radial half from the left",
         Make(FillMethod::Radial360, 0.5f, false, true, RadialOrigin::Left),
         0.5,
         {0.5, 0.25}},
        // A radial amount is the share of the full turn swept, so on a square
        // 216 degrees cover 1/8 + 1/4 + the triangle out to tan(36 deg).
        {"radial three fifths",
         Make(FillMethod::Radial360, 0.6f),
         0.375 + (50.0 + 50.0 * std::tan(glm::radians(36.0))) * 50.0 / 2.0 / 10000.0,
         {nan, nan}},
        {"radial almost full",
         Make(FillMethod::Radial360, 0.999f),
         1.0 - 0.5 * 50.0 * 50.0 * std::tan(0.001 * glm::two_pi<double>()) / 10000.0,
         {nan, nan}},
        {"radial full", Make(FillMethod::Radial360, 1.0f), 1.0, {0.5, 0.5}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The radial cases use a square so that a quarter is a quadrant.
        const bool radial = c.fill.method == FillMethod::Radial360;
        const glm::vec2 s = radial ? glm::vec2(100.0f) : size;
        SpriteBatch batch;
        QuadFrame frame;
        frame.origin = {10.0f, 20.0f, 0.0f};
        AddFilledQuad(batch, nullptr, frame, s, kFullUv, {255, 255, 255, 255}, c.fill);
        const Coverage cov = Measure(batch);
        EXPECT_NEAR(cov.area / (s.x * s.y), c.area, 1e-4);
        if (cov.area > 0.0) {
            // Never outside the quad.
            EXPECT_GE(cov.min.x, 10.0f - 1e-3f);
            EXPECT_GE(cov.min.y, 20.0f - 1e-3f);
            EXPECT_LE(cov.max.x, 10.0f + s.x + 1e-3f);
            EXPECT_LE(cov.max.y, 20.0f + s.y + 1e-3f);
        }
        if (!std::isnan(c.centroid.x)) {
            EXPECT_NEAR((cov.centroid.x - 10.0) / s.x, c.centroid.x, 1e-3);
            EXPECT_NEAR((cov.centroid.y - 20.0) / s.y, c.centroid.y, 1e-3);
        }
    }
}

TEST(FillGeometryTest, TextureIsCutWithTheQuad) {
    // A half bar shows the left half of its picture, not a squeezed whole.
    SpriteBatch batch;
    const auto* picture = reinterpret_cast<const Texture*>(0x10);
    AddFilledQuad(batch, picture, QuadFrame{}, {100.0f, 10.0f}, {0.0f, 0.0f, 1.0f, 1.0f},
                  {255, 255, 255, 255}, Make(FillMethod::Horizontal, 0.5f));
    float maxU = 0.0f;
    for (const SpriteVertex& v : batch.vertices()) {
        maxU = std::max(maxU, v.uv.x);
        // The top edge of the quad is the top of the picture (v = 1).
        if (v.position.y == 0.0f) {
            EXPECT_FLOAT_EQ(v.uv.y, 1.0f);
        }
        if (v.position.y == 10.0f) {
            EXPECT_FLOAT_EQ(v.uv.y, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST(FillGeometryTest, WorldFrameMapsTheQuadOntoItsAxes) {
    SpriteBatch batch;
    QuadFrame frame;
    frame.origin = {1, 2, 3};
    frame.axisX = {0, 0, 1};
    frame.axisY = {0, -1, 0};
    AddFilledQuad(batch, nullptr, frame, {4.0f, 2.0f}, kFullUv, {255, 0, 0, 255}, Fill{});
    for (const SpriteVertex& v : batch.vertices()) {
        EXPECT_FLOAT_EQ(v.position.x, 1.0f);
        EXPECT_GE(v.position.z, 3.0f);
        EXPECT_LE(v.position.z, 7.0f);
        EXPECT_LE(v.position.y, 2.0f);
        EXPECT_GE(v.position.y, 0.0f);
    }
}

TEST(SpriteBatchTest, PlainColourJoinsAnyRunAndTexturesBreakRuns) {
    // Panels, fills and labels interleave on a screen; only a change from one
    // real texture to another may cost a draw call.
    SpriteBatch batch;
    const auto* a = reinterpret_cast<const Texture*>(0x10);
    const auto* b = reinterpret_cast<const Texture*>(0x20);
    SpriteVertex v{};
    v.uv = {0.25f, 0.75f};
    batch.AddQuad(nullptr, v, v, v, v);
    batch.AddQuad(nullptr, v, v, v, v);
    batch.AddTriangle(a, v, v, v);
    batch.AddTriangle(nullptr, v, v, v);
    batch.AddTriangle(a, v, v, v);
    batch.AddTriangle(b, v, v, v);
    batch.AddTriangle(nullptr, v, v, v);
    batch.AddTriangle(b, v, v, v);
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(batch.runs()[0].texture, a);
    EXPECT_EQ(batch.runs()[0].count, 21u);
    EXPECT_EQ(batch.runs()[1].texture, b);
    EXPECT_EQ(batch.runs()[1].first, 21u);
    EXPECT_EQ(batch.runs()[1].count, 9u);
    // Plain triangles are marked for the shader; textured ones keep their UVs.
    EXPECT_EQ(batch.vertices()[0].uv, glm::vec2(kPlainUv));
    EXPECT_EQ(batch.vertices()[12].uv, v.uv);
    EXPECT_EQ(batch.vertices()[15].uv, glm::vec2(kPlainUv));

    const size_t capacity = batch.vertices().capacity();
    batch.Clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.runs().empty());
    EXPECT_EQ(batch.vertices().capacity(), capacity);
}

TEST(SpriteBatchTest, PackColorClampsAndRounds) {
    EXPECT_EQ(PackColor({0.0f, 0.5f, 1.0f, 2.0f}), glm::u8vec4(0, 128, 255, 255));
    EXPECT_EQ(PackColor({-1.0f, std::nanf(""), 0.2f, 1.0f}), glm::u8vec4(0, 0, 51, 255));
}

}  // namespace
}  // namespace ss
