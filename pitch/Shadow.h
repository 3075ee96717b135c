#pragma once
// A blob shadow under a flying object (the ball): it stays on the ground below the object, never
// turns, and shrinks as the object rises, gone at `_objectVisibleShadowMaxY`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/ILateUpdatable.h"

namespace Effects {

class Shadow : public engine::Component, public UpdateSystem::ILateUpdatable {
public:
    // Template set-up.
    void SetObject(engine::Transform* objectTr);
    void SetHeights(float objectGroundY, float objectVisibleShadowMaxY) {
        _objectGroundY = objectGroundY;
        _objectVisibleShadowMaxY = objectVisibleShadowMaxY;
    }
    void SetFixedPosY(float y) { _fixedPosY = y; }
    void SetOffset(engine::Vector3 offset) { _offset = offset; }
    // The size on the ground; recorded from the object's scale when created unless set.
    void SetInitialScale(float scale);

    void OnSystemLateUpdate(float deltaTime) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopUpdating();

    engine::Ref<engine::Transform> _objectTr;
    float _objectGroundY = 0.5f;
    float _objectVisibleShadowMaxY = 10.0f;
    float _fixedPosY = 0.0f;
    engine::Vector3 _offset;
    float _initialScale = 1.0f;
    bool _initialScaleSet = false;
    bool _hasObjectTrm = false;
    bool _registered = false;
};

}  // namespace Effects
