#pragma once
// Scales a screen-space canvas so that layouts made for the reference resolution fit any screen.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasScaler final : public UIBehaviour {
public:
    enum class ScaleMode : uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize };
    enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight = 0, Expand, Shrink };

    CanvasScaler();

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { _matchMode = m; }
    // 0 matches the width, 1 the height, in between blends them logarithmically.
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = Mathf::Clamp01(m); }
    // Used by ConstantPixelSize.
    float scaleFactor() const { return _constantScale; }
    void SetScaleFactor(float s) { _constantScale = s; }

    float ComputeScaleFactor(int screenWidth, int screenHeight) const;

    static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution = kReferenceResolution;
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.0f;
    float _constantScale = 1.0f;
};

}  // namespace engine
