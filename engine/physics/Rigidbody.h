#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyProxy;
}

enum class ForceMode : uint8_t {
    Force,          // newtons, over the next step
    Acceleration,   // like Force, ignoring mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // metres per second, at once, ignoring mass
};

enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}

// A body simulated by the physics world, made of the solid colliders on its object and below it.
// Dynamic bodies move their transform after every step; kinematic bodies follow their transform
// and push dynamic ones. Velocities are in world space; angular velocity in radians per second.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    bool isKinematic() const { return _isKinematic; }
    // Switching either way stops the body: no velocity carries over the switch.
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value) { _useGravity = value; }
    float mass() const { return _mass; }
    void SetMass(float value);
    float drag() const { return _drag; }
    void SetDrag(float value) { _drag = value < 0.0f ? 0.0f : value; }
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value) { _angularDrag = value < 0.0f ? 0.0f : value; }
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints c) { _constraints = c; }

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // Accumulated until the next physics step; ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Moves the transform at the next step; a kinematic body sweeps there and pushes what it meets.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    // Places the body at once, as a jump: its colliders raise no trigger events along the way
    // (moving the transform itself counts as travel and is swept).
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ClearPending();

    bool _isKinematic = false;
    bool _useGravity = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    // Used while the body is out of the world.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    // Pending until the next step.
    Vector3 _force, _acceleration, _impulse, _velocityChange;
    Vector3 _torque, _angularAcceleration, _torqueImpulse, _angularVelocityChange;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;

    PhysicsWorld* _world = nullptr;
    physics_detail::BodyProxy* _proxy = nullptr;
};

}  // namespace engine
