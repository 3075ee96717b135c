/*
 * Checks the triangles, uvs and batches that AppendUIQuad adds to a UIMesh for filled, sliced and
 * plain quads. Square builds the input; Area and Covers judge the mesh by what it covers, so the
 * fill tests do not depend on how a shape is cut into triangles. Quads hold their sprite as a raw
 * pointer, so the tests keep the owning pointer alive while the quads are in use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/UIGeometry.h"

using namespace engine;

namespace {
// Corners run bottom left, top left, top right, bottom right, with y upwards. The uv checks rely
// on this: vertex 0 is the bottom and vertex 1 the top of the left side.
UIQuad Square(float x, float y, float size) {
    UIQuad q;
    q.corners[0] = {x, y};
    q.corners[1] = {x, y + size};
    q.corners[2] = {x + size, y + size};
    q.corners[3] = {x + size, y};
    return q;
}

// Adds up half the cross product of two sides of each triangle. The absolute value makes winding
// irrelevant. An overlap counts twice, so a doubled triangle shows up as too large a sum.
float Area(const UIMesh& m) {
    float a = 0.0f;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector2 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                r = m.vertices[m.indices[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Whether a point is covered by any triangle of the mesh.
bool Covers(const UIMesh& m, Vector2 pt) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                c = m.vertices[m.indices[i + 2]].position;
        auto side = [](Vector2 p, Vector2 q, Vector2 r) {
            return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
        };
        float d1 = side(a, b, pt), d2 = side(b, c, pt), d3 = side(c, a, pt);
        // Signs that do not mix put the point on the same side of all three edges, whichever way
        // the triangle winds. Zero does not count against it, so a point on an edge is covered and
        // test points should keep off boundaries.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}
}  // namespace

// The fills are eighths because only there does the share of the angle equal the share of the
// area: 0.125 is 45 degrees, a triangle of 50 * 50 / 2 = 1250, one eighth of 10000. At 0.1 the
// wedge would measure about 908, not 1000.
TEST(UIGeometryTest, RadialFillCoversItsShareOfTheSquare) {
    struct Case {
        float fill;
        int origin;
        bool clockwise;
        // The full fill leaves no part of the square out, so its outside point lies beyond the
        // square.
        Vector2 inside, outside;  // in the unit square
    } cases[] = {
        {0.25f,
         0,
         true,
         {0.25f, 0.25f},
         {0.75f, 0.25f}},  // from the bottom, clockwise: the lower-left quarter
        {0.25f, 0, false, {0.75f, 0.25f}, {0.25f, 0.25f}},  // anticlockwise: the lower-right quarter
        {0.5f, 2, true, {0.75f, 0.5f}, {0.25f, 0.5f}},      // from the top, clockwise: the right half
        {0.75f, 1, true, {0.25f, 0.75f}, {0.75f, 0.75f}},   // from the right: all but the upper-right
        {0.125f, 3, true, {0.05f, 0.6f}, {0.05f, 0.4f}},    // from the left, clockwise: up to the corner
        {1.0f, 0, true, {0.9f, 0.9f}, {2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "fill " << c.fill << " origin " << c.origin << " cw " << c.clockwise);
        UIQuad q = Square(0, 0, 100);
        q.type = UIImageType::Filled;
        q.fillMethod = UIFillMethod::Radial360;
        q.fillAmount = c.fill;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        UIMesh m;
        AppendUIQuad(q, m);
        EXPECT_NEAR(Area(m), 10000.0f * c.fill, 1.0f);
        EXPECT_TRUE(Covers(m, c.inside * 100.0f));
        EXPECT_FALSE(Covers(m, c.outside * 100.0f));
    }
    UIQuad none = Square(0, 0, 100);
    none.type = UIImageType::Filled;
    none.fillMethod = UIFillMethod::Radial360;
    // An empty fill must give no indices at all, not triangles without area.
    none.fillAmount = 0.0f;
    UIMesh m;
    AppendUIQuad(none, m);
    EXPECT_TRUE(m.indices.empty());
}

TEST(UIGeometryTest, LinearFills) {
    struct Case {
        UIFillMethod method;
        int origin;
        Vector2 inside, outside;
    } cases[] = {
        {UIFillMethod::Horizontal, 0, {10, 50}, {50, 50}},
        {UIFillMethod::Horizontal, 1, {90, 50}, {50, 50}},
        {UIFillMethod::Vertical, 0, {50, 10}, {50, 50}},
        {UIFillMethod::Vertical, 1, {50, 90}, {50, 50}},
    };
    for (const Case& c : cases) {
        UIQuad q = Square(0, 0, 100);
        q.type = UIImageType::Filled;
        q.fillMethod = c.method;
        q.fillOrigin = c.origin;
        // Leaves a strip 30 deep, 30 * 100 = 3000, so a point 10 in is covered and the middle is
        // not. Origin 0 starts at the left or bottom, 1 at the right or top.
        q.fillAmount = 0.3f;
        UIMesh m;
        AppendUIQuad(q, m);
        EXPECT_NEAR(Area(m), 3000.0f, 0.5f);
        EXPECT_TRUE(Covers(m, c.inside));
        EXPECT_FALSE(Covers(m, c.outside));
    }
}

TEST(UIGeometryTest, SlicedKeepsBordersAtTheirSize) {
    auto tex = std::make_shared<Texture2D>(30, 30);
    auto sprite = Sprite::Create(tex, {}, {10, 10, 10, 10});
    UIQuad q = Square(0, 0, 200);
    q.sprite = sprite.get();
    q.type = UIImageType::Sliced;
    q.pixelsPerUnit = 0.5f;  // borders 20 units wide
    UIMesh m;
    AppendUIQuad(q, m);
    // A grid of 4 by 4 vertices whose first row runs along x, so vertices 1 and 2 are the inner
    // columns, at 20 and 200 - 20.
    ASSERT_EQ(m.vertices.size(), 16u);
    EXPECT_FLOAT_EQ(m.vertices[1].position.x, 20.0f);
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, 180.0f);
    EXPECT_NEAR(m.vertices[1].uv.x, 10.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(Area(m), 40000.0f, 0.5f);

    // A quad narrower than its borders shrinks them together rather than folding.
    UIQuad small = q;
    // Two borders of 20 need 40 and only 30 is there, so each is scaled by 30 / 40 to 15 and the
    // middle column has no width.
    small.corners[2].x = small.corners[3].x = 30.0f;
    UIMesh s;
    AppendUIQuad(small, s);
    EXPECT_FLOAT_EQ(s.vertices[1].position.x, 15.0f);
    EXPECT_NEAR(Area(s), 30.0f * 200.0f, 0.5f);
}

TEST(UIGeometryTest, SpriteUvsClipAndBatches) {
    auto atlas = std::make_shared<Texture2D>(100, 50);
    // The sprite's rectangle counts rows from the top; its uvs count up from the bottom row.
    auto sprite = Sprite::Create(atlas, {10, 0, 20, 10});
    UIQuad q = Square(0, 0, 10);
    q.sprite = sprite.get();
    q.clip = Rect(0, 0, 5, 5);
    UIMesh m;
    AppendUIQuad(q, m);
    // 10 / 100 across; upwards, 1 - (0 + 10) / 50 = 0.8.
    EXPECT_NEAR(m.vertices[0].uv.x, 0.1f, 1e-6f);
    EXPECT_NEAR(m.vertices[0].uv.y, 0.8f, 1e-6f);  // bottom of the sprite: row 10 of 50
    EXPECT_NEAR(m.vertices[1].uv.y, 1.0f, 1e-6f);
    EXPECT_EQ(m.vertices[0].clip, (Vector4{0, 0, 5, 5}));

    UIQuad plain = Square(20, 0, 10);  // no texture: fits any batch
    AppendUIQuad(plain, m);
    auto other = std::make_shared<Texture2D>(4, 4);
    auto otherSprite = Sprite::Create(other);
    UIQuad third = Square(40, 0, 10);
    third.sprite = otherSprite.get();
    AppendUIQuad(third, m);
    ASSERT_EQ(m.batches.size(), 2u);
    EXPECT_EQ(m.batches[0].texture, atlas.get());
    // 6 indices from the sprite and 6 from the plain quad; the texture of otherSprite then forces
    // a second batch.
    EXPECT_EQ(m.batches[0].indexCount, 12u);

    UIQuad invisible = Square(0, 0, 10);
    invisible.color = Color::clear();
    size_t before = m.indices.size();
    AppendUIQuad(invisible, m);
    EXPECT_EQ(m.indices.size(), before);
}

TEST(UIGeometryTest, LargePlainAreasKeepOutOfBatchesThatSample) {
    // A full-screen background, a sprite over it, a small plain badge, then a full-screen dimmer.
    auto atlas = std::make_shared<Texture2D>(8, 8);
    auto sprite = Sprite::Create(atlas);
    UIQuad sprited = Square(100, 100, 50);
    sprited.sprite = sprite.get();
    UIMesh m;
    AppendUIQuad(Square(0, 0, 1080), m);
    AppendUIQuad(Square(0, 0, 1000), m);  // a second large plain one joins the first
    AppendUIQuad(sprited, m);
    AppendUIQuad(Square(120, 120, 10), m);  // small: drawn with the sprite, as before
    // Plain like the first batch, but the sprite has to be drawn between them, so it cannot join
    // that one and opens a third.
    AppendUIQuad(Square(0, 0, 1080), m);
    ASSERT_EQ(m.batches.size(), 3u);
    EXPECT_TRUE(m.batches[0].plain);
    EXPECT_EQ(m.batches[0].texture, nullptr);
    EXPECT_EQ(m.batches[0].indexCount, 12u);
    EXPECT_FALSE(m.batches[1].plain);
    EXPECT_EQ(m.batches[1].texture, atlas.get());
    EXPECT_EQ(m.batches[1].indexCount, 12u);
    EXPECT_TRUE(m.batches[2].plain);
    EXPECT_EQ(m.batches[2].indexCount, 6u);
}
