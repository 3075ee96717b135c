/*
 * Checks which corners of a rectangle count as visible, with x and y from 0 up to but not
 * including 1, and how the full and partial visibility answers agree with that count.
 */
#include "framework/RendererExt.h"

#include <gtest/gtest.h>

using engine::Vector3;
using Utility::RendererExt;

TEST(RendererExtTest, CornersCountWhenInFrontAndInsideTheViewport) {
    // The "projection" returns the corner itself as a viewport point.
    auto identity = [](Vector3 p) { return p; };
    struct Case {
        const char* name;
        RendererExt::Corners corners;
        int visible;
    };
    // Among the far edges only (0, 0) counts, since the other corners have an x or y of exactly 1.
    // Behind the camera, three corners have depth -1 and one remains.
    const Case cases[] = {
        {"all inside", {{{0.1f, 0.1f, 1}, {0.9f, 0.1f, 1}, {0.9f, 0.9f, 1}, {0.1f, 0.9f, 1}}}, 4},
        {"half off the right", {{{0.5f, 0.1f, 1}, {1.5f, 0.1f, 1}, {1.5f, 0.9f, 1}, {0.5f, 0.9f, 1}}}, 2},
        {"far edges excluded", {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}}, 1},
        {"behind the camera", {{{0.1f, 0.1f, -1}, {0.9f, 0.1f, -1}, {0.9f, 0.9f, 1}, {0.1f, 0.9f, -1}}}, 1},
        {"all outside", {{{-1, -1, 1}, {-1, 2, 1}, {2, 2, 1}, {2, -1, 1}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RendererExt::CountCornersVisibleFrom(c.corners, identity), c.visible);
        EXPECT_EQ(RendererExt::IsFullyVisibleFrom(c.corners, identity), c.visible == 4);
        EXPECT_EQ(RendererExt::IsVisibleFrom(c.corners, identity), c.visible > 0);
    }
}
