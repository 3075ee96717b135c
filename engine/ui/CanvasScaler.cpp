/*
 * Works out how many screen pixels one canvas unit takes, from a fixed value or by comparing the
 * screen with the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRegistry.h"

namespace engine {

CanvasScaler::CanvasScaler() {
    ++UIRegistry::Get().scalerEpoch;
}

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constantScale > 0.0f ? _constantScale : 1.0f;
    if (screenWidth <= 0 || screenHeight <= 0 || _referenceResolution.x <= 0.0f ||
        _referenceResolution.y <= 0.0f)
        return 1.0f;
    float sw = static_cast<float>(screenWidth) / _referenceResolution.x;
    float sh = static_cast<float>(screenHeight) / _referenceResolution.y;
    switch (_matchMode) {
        case ScreenMatchMode::Expand:
            return std::min(sw, sh);
        case ScreenMatchMode::Shrink:
            return std::max(sw, sh);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space makes a match of 0.5 treat doubling one side like halving the other.
    float logScale = Mathf::LerpUnclamped(std::log2(sw), std::log2(sh), _match);
    // With sw 2, sh 0.5 and a match of 0.5 the logs are 1 and -1, which blend to 0 and give a
    // scale of 1, where a plain average would give 1.25.
    return std::exp2(logScale);
}

}  // namespace engine
