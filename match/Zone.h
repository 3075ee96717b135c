#pragma once
// One good zone of a ring: an arc drawn by a radial-fill image. The arc and the reception test
// agree: the image fills from the zone's own down axis, clockwise in the image's plane, over
// width/360 of the circle, which on a ring lying face up (local z up) sweeps counter-clockwise seen
// from above; the centre line the test uses lies half the width back from that down axis.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/PooledComponent.h"

namespace engine {
class Image;
}

namespace Zones {

class Zone : public Pooling::PooledComponent {
public:
    // The fill the zone's image must be drawn with for the arc to match IsInside.
    static void ConfigureImage(engine::Image& image);

    // Template set-up; without an image the first one on the object is used.
    void SetImage(engine::Image* image);
    engine::Image* Image() const;
    void SetInitialScale(engine::Vector3 scale) { _initialScale = scale; }

    void Setup(float sectorAngle, float rotationAngle);
    // True when the zone is active and the horizontal direction lies within half its width of its
    // centre line; the unsigned angle to the centre line is reported either way.
    bool IsInside(engine::Vector3 radiusVector, float& angleFromSectorCenter) const;
    // The centre line in world space (horizontal for a ring lying flat).
    engine::Vector3 CenterLine() const;
    void Activate();
    void Deactivate();
    void SetColor(engine::Color color);

    float CurrentRotationAngle() const { return _currentRotationAngle; }
    float SectorAngle() const { return _sectorAngle; }
    bool IsActive() const { return _isActive; }
    engine::Transform* Transform() const { return transform(); }

    // Pool element.
    bool IsAvailable() const override { return !gameObject()->activeSelf(); }
    void Commission() override;
    void Decommission() override;
    void OnDestroy() override;
    void Awake() override;

private:
    float _sectorAngle = 30.0f;
    float _currentRotationAngle = 0.0f;
    engine::Ref<engine::Image> _image;
    engine::Vector3 _initialScale = engine::Vector3::one();
    bool _isActive = true;
    float _rotationAngleOffset = 15.0f;
    bool _initialScaleSet = false;
};

}  // namespace Zones
