/*
 * Holds the script-facing state of a simulated body and passes it to Bullet. While the proxy has a
 * Bullet body, velocity reads and writes go straight to it; otherwise the stored fields stand in.
 * Forces and move targets are only collected here for the next step, whereas SetPosition and
 * SetRotation write the transform at once and mark the proxy as teleported.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(this);
}

void Rigidbody::OnEnable() {
    // A body that already has a world is not registered a second time.
    if (!_world) PhysicsWorld::Get().Register(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    // Neither way may carry motion over: a body stood up while kinematic must not fall on with the
    // speed it had before.
    _velocity = Vector3::zero();
    _angularVelocity = Vector3::zero();
    ClearPending();
    if (_world) {
        // _isKinematic already holds the new value, so the world sees the new mode in both calls.
        _world->ZeroMotion(this);
        _world->BodyModeChanged(this);
    }
}

void Rigidbody::SetMass(float value) {
    // Zero, negative and NaN input all become 1e-7, because Bullet treats a mass of zero as a
    // static body.
    _mass = value > 1e-7f ? value : 1e-7f;
    if (_proxy && _proxy->body && !_isKinematic) {
        // unitInertia is the inertia for a mass of 1, so a mass of 4 gives four times its
        // components without asking the shape again.
        _proxy->body->setMassProps(_mass, _proxy->unitInertia * _mass);
        _proxy->body->updateInertiaTensor();
    }
}

Vector3 Rigidbody::velocity() const {
    if (_proxy && _proxy->body) return FromBt(_proxy->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (_proxy && _proxy->body) {
        _proxy->body->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so the new velocity would have no effect without
        // waking it.
        if (!_isKinematic) _proxy->body->activate(true);
    } else {
        _velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (_proxy && _proxy->body) return FromBt(_proxy->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (_proxy && _proxy->body) {
        _proxy->body->setAngularVelocity(ToBt(w));
        if (!_isKinematic) _proxy->body->activate(true);
    } else {
        _angularVelocity = w;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Without a proxy the force is dropped, not kept for a later registration.
    if (!_proxy || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _impulse += force;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!_proxy || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _torqueImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocityChange += torque;
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!_proxy) {
        // Out of the world no step would carry out the move, so it happens now.
        transform()->SetPosition(position);
        return;
    }
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!_proxy) {
        transform()->SetRotation(rotation);
        return;
    }
    _moveRotation = rotation;
    _hasMoveRotation = true;
}

void Rigidbody::SetPosition(Vector3 position) {
    transform()->SetPosition(position);
    if (_proxy) _proxy->teleported = true;
}

void Rigidbody::SetRotation(Quaternion rotation) {
    transform()->SetRotation(rotation);
    if (_proxy) _proxy->teleported = true;
}

void Rigidbody::Sleep() {
    if (!_proxy || !_proxy->body || _isKinematic) return;
    btRigidBody* body = _proxy->body.get();
    // Stopped before sleeping, so that the body wakes at rest.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_proxy && _proxy->body && !_isKinematic) _proxy->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _proxy && _proxy->body && _proxy->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::ClearPending() {
    _force = _acceleration = _impulse = _velocityChange = Vector3::zero();
    _torque = _angularAcceleration = _torqueImpulse = _angularVelocityChange = Vector3::zero();
}

}  // namespace engine
