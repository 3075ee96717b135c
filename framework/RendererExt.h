#pragma once
// How much of a rectangle is on screen: its four world corners projected to the viewport. A corner
// counts when it lies in front of the camera and inside [0, 1) on both axes.
#include <array>

#include "engine/core/Math.h"

namespace Utility {

class RendererExt {
public:
    using Corners = std::array<engine::Vector3, 4>;

    template <class WorldToViewport>
    static int CountCornersVisibleFrom(const Corners& worldCorners, WorldToViewport&& worldToViewport) {
        constexpr engine::Rect screen(0.0f, 0.0f, 1.0f, 1.0f);
        int visible = 0;
        for (const engine::Vector3& corner : worldCorners) {
            engine::Vector3 vp = worldToViewport(corner);
            // Behind the camera a point projects mirrored onto the screen.
            if (vp.z >= 0.0f && screen.Contains({vp.x, vp.y})) ++visible;
        }
        return visible;
    }
    template <class WorldToViewport>
    static bool IsFullyVisibleFrom(const Corners& worldCorners, WorldToViewport&& worldToViewport) {
        return CountCornersVisibleFrom(worldCorners, worldToViewport) == 4;
    }
    template <class WorldToViewport>
    static bool IsVisibleFrom(const Corners& worldCorners, WorldToViewport&& worldToViewport) {
        return CountCornersVisibleFrom(worldCorners, worldToViewport) > 0;
    }
};

}  // namespace Utility
