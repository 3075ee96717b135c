#pragma once
// Places an element vertically by the screen's aspect ratio (taller phones push it further down).
#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "framework/IUpdatable.h"
#include "framework/UpdatableComponent.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace UI {

class AspectCurveChanger : public UpdateSystem::UpdatableComponent, public UpdateSystem::IUpdatable {
public:
    enum class Mode { LocalPosY = 0, AnchoredPosY = 1 };

    // From width / height to the y value.
    engine::AnimationCurve aspectConfig;
    engine::Ref<engine::RectTransform> cachedRect;
    engine::Ref<engine::Transform> cachedTrans;
    Mode currentMode = Mode::AnchoredPosY;

    void OnSystemUpdate(float deltaTime) override;
    void Awake() override;

private:
    int _cachedWidth = -1;
    int _cachedHeight = -1;
};

}  // namespace UI
