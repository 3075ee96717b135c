/*
 * Draws one arc of a ring and tests directions against it. Setup fixes width and place together,
 * and CenterLine undoes the half-width turn that the drawing needs, so the test follows what is
 * seen. Activate and Deactivate switch the picture and the test as one.
 */
#include "match/Zone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "framework/PoolingExt.h"

namespace Zones {

using engine::Vector3;

void Zone::ConfigureImage(engine::Image& image) {
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    image.SetFillOrigin(static_cast<int>(engine::Image::Origin360::Bottom));
    image.SetFillClockwise(true);
}

void Zone::SetImage(engine::Image* image) {
    _image = image;
}

engine::Image* Zone::Image() const {
    return _image.get();
}

void Zone::Awake() {
    if (!_image) _image = GetComponent<engine::Image>();
    // Read once, before play can change it; Commission restores this scale.
    if (!_initialScaleSet) {
        _initialScale = transform()->localScale();
        _initialScaleSet = true;
    }
}

// rotationAngle is the arc's centre. Width 30 at 90 turns the image to 105, and CenterLine takes
// 15 off again, giving 90; width 20 turns it to 100 and takes off 10. A zone can thus be resized
// about a fixed centre.
void Zone::Setup(float sectorAngle, float rotationAngle) {
    _sectorAngle = sectorAngle;
    _currentRotationAngle = rotationAngle;
    if (auto* image = _image.get()) image->SetFillAmount(engine::Mathf::Clamp01(sectorAngle / 360.0f));
    _rotationAngleOffset = sectorAngle * 0.5f;
    transform()->SetLocalRotation(
        engine::Quaternion::AngleAxis(rotationAngle + sectorAngle * 0.5f, Vector3::forward()));
}

Vector3 Zone::CenterLine() const {
    const Vector3 down = -transform()->up();
    return engine::Quaternion::AngleAxis(-_rotationAngleOffset, Vector3::up()) * down;
}

// The edge itself is outside: at width 30, an angle of 15 fails.
bool Zone::IsInside(Vector3 radiusVector, float& angleFromSectorCenter) const {
    angleFromSectorCenter = Vector3::Angle(CenterLine(), radiusVector);
    return _isActive && angleFromSectorCenter < _sectorAngle * 0.5f;
}

void Zone::Activate() {
    if (auto* image = _image.get()) image->SetEnabled(true);
    _isActive = true;
}

void Zone::Deactivate() {
    if (auto* image = _image.get()) image->SetEnabled(false);
    _isActive = false;
}

void Zone::SetColor(engine::Color color) {
    if (auto* image = _image.get()) image->SetColor(color);
}

void Zone::Commission() {
    transform()->SetLocalScale(_initialScale);
    gameObject()->SetActive(true);
}

// Activated first, since a zone may come back switched off and Commission does not switch it on.
void Zone::Decommission() {
    Activate();
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

void Zone::OnDestroy() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

}  // namespace Zones
