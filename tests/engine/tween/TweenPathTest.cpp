/*
 * Checks how a path built from points turns a distance travelled into a position and a direction.
 * Each test calls Build first and then queries by distance, covering straight and curved paths,
 * repeated points and a single point. The expected values come from simple geometry, except on the
 * curve, where the spacing of neighbouring samples is measured instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenPath.h"

using namespace engine;

TEST(TweenPathTest, AStraightPathMapsDistanceToPosition) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        SCOPED_TRACE(type == PathType::Linear ? "linear" : "catmull-rom");
        // The segments are 2, 2 and 6 long, so giving each an equal share of the path would put
        // points in the wrong place. The curved type gets looser tolerances than the linear one.
        std::vector<Vector3> pts{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {10, 0, 0}};
        TweenPath path;
        path.Build(pts, type, 10);
        EXPECT_NEAR(path.Length(), 10.0f, type == PathType::Linear ? 0.0f : 1e-3f);
        for (float d : {0.0f, 0.5f, 2.0f, 3.3f, 7.25f, 9.99f}) {
            Vector3 p = path.PointAtDistance(d);
            EXPECT_NEAR(p.x, d, type == PathType::Linear ? 1e-5f : 2e-3f) << d;
            EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        }
        // Clamped, and the ends are the end points exactly.
        EXPECT_EQ(path.PointAtDistance(-1.0f), pts.front());
        EXPECT_EQ(path.PointAtDistance(path.Length()), pts.back());
        EXPECT_EQ(path.PointAtDistance(1e6f), pts.back());
    }
}

TEST(TweenPathTest, RepeatedAndSinglePointsAreHarmless) {
    TweenPath path;
    std::vector<Vector3> repeated{{1, 1, 1}, {1, 1, 1}, {1, 1, 4}, {1, 1, 4}};
    path.Build(repeated, PathType::CatmullRom, 10);
    // Neighbouring duplicates are dropped, which leaves (1,1,1) and (1,1,4), 3 apart. Halfway, z
    // is 1 + 1.5 = 2.5.
    EXPECT_EQ(path.PointCount(), 2);
    EXPECT_NEAR(path.Length(), 3.0f, 1e-3f);
    Vector3 mid = path.PointAtDistance(1.5f);
    EXPECT_NEAR(mid.z, 2.5f, 1e-3f);

    std::vector<Vector3> one{{2, 3, 4}};
    // Building again replaces the earlier points. A single point has no length and no direction,
    // so every distance gives that point and the direction is zero.
    path.Build(one, PathType::Linear, 10);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.PointAtDistance(0.5f), (Vector3{2, 3, 4}));
    EXPECT_EQ(path.DirectionAtDistance(0.5f), Vector3::zero());
}

// Equal steps of distance give equal steps along the curve, even across a tiny segment beside a long
// one (where sharing time per segment, or a coarse table, makes the speed jump).
TEST(TweenPathTest, CatmullRomIsMeasuredByArcLength) {
    std::vector<Vector3> pts{{0, 0, 0}, {0.1f, 0, 0.05f}, {3, 0, 30}, {0, 0, 60}};
    TweenPath path;
    path.Build(pts, PathType::CatmullRom, 10);
    const float step = 0.01f;
    // Rounding down keeps the last sample within the path. Beyond the end positions are clamped,
    // which would shorten the final step and spoil the ratio.
    int steps = static_cast<int>(path.Length() / step);
    Vector3 prev = path.PointAtDistance(0.0f);
    // Both start outside the expected range so that the first ratio replaces them.
    float minRatio = 2.0f, maxRatio = 0.0f;
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = path.PointAtDistance(step * static_cast<float>(i));
        float ratio = Vector3::Distance(prev, p) / step;  // a chord is never longer than its arc
        minRatio = std::min(minRatio, ratio);
        maxRatio = std::max(maxRatio, ratio);
        prev = p;
    }
    EXPECT_GT(minRatio, 0.99f);
    EXPECT_LT(maxRatio, 1.001f);
}

TEST(TweenPathTest, DirectionFollowsTheCurve) {
    std::vector<Vector3> pts{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    TweenPath path;
    path.Build(pts, PathType::Linear, 10);
    // The corner lies at distance 5, so 2 is on the leg along z and 7 is on the leg along x.
    Vector3 first = path.DirectionAtDistance(2.0f);
    Vector3 second = path.DirectionAtDistance(7.0f);
    EXPECT_NEAR(first.z, 1.0f, 1e-5f);
    EXPECT_NEAR(second.x, 1.0f, 1e-5f);
}
