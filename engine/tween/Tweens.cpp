/*
 * Builds tweens: each factory asks the TweenManager for a core record, fills in its operation,
 * value type, duration and end value, and returns a handle to it. The factories call no getter and
 * move no transform; they only store what the tween needs once it runs. A dead transform, or an
 * empty getter or setter, gives an empty handle instead. The killing, querying and default ease
 * calls go straight to the manager, whose state they all share.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tween_detail::Access;
using tween_detail::Kind;
using tween_detail::Op;
using tween_detail::TweenCore;
using tween_detail::ValueType;

namespace {

// NaN, infinite, negative and zero durations all become 0: -2 gives 0, while 0.5 stays 0.5.
// Infinity would pass the comparison alone, hence the finite test.
float CleanDuration(float d) {
    return std::isfinite(d) && d > 0.0f ? d : 0.0f;
}

// Common start of each tweener. The core already exists in the manager when this returns, so a
// caller must refuse bad arguments before calling it, or a half-filled tween would be left behind.
TweenCore* MakeTweener(Op op, ValueType type, float duration) {
    TweenCore* t = TweenManager::Get().Create(Kind::Tweener);
    t->p.op = op;
    t->p.type = type;
    t->p.duration = CleanDuration(duration);
    return t;
}

// Returns null for a missing or destroyed transform, before anything is created, so callers must
// test the result before writing to it.
TweenCore* MakeTransform(Transform* tr, Op op, ValueType type, float duration) {
    if (!IsAlive(tr)) {
        Log::Warning("A tween of a missing or destroyed transform was not made");
        return nullptr;
    }
    TweenCore* t = MakeTweener(op, type, duration);
    t->transform = tr;
    t->target = tr;
    t->p.usesTransform = true;
    t->p.hasTarget = true;
    return t;
}

template <class T>
TweenHandle MakeCustom(std::function<T()> getter, std::function<void(T)> setter, Vector4 end, ValueType type,
                       float duration) {
    // Calling an empty std::function throws, so both are tested here, before a core exists, rather
    // than at the first step.
    if (!getter || !setter) {
        Log::Error("A tween needs both a getter and a setter");
        return {};
    }
    TweenCore* t = MakeTweener(Op::Custom, type, duration);
    t->access = Access<T>{std::move(getter), std::move(setter)};
    t->p.givenV = end;
    return TweenHandle::FromCore(t);
}

// The mask has one bit per axis: 1 for x, 2 for y, 4 for z, so 7 is all three. MoveY to 5 arrives
// as end {0, 5, 0} with mask 2; the zeros are only filler, and the mask is what tells them from a
// real end of 0.
TweenHandle Vector(Transform* tr, Op op, Vector3 end, uint8_t mask, float duration) {
    TweenCore* t = MakeTransform(tr, op, ValueType::Vector3, duration);
    if (!t) return {};
    t->p.givenV = {end.x, end.y, end.z, 0.0f};
    t->p.axisMask = mask;
    return TweenHandle::FromCore(t);
}

// Keeps the end both as angles and as a quaternion. A quaternion can't tell (0, 720, 0) from no
// turn at all, so the full turns of FastBeyond360 survive only in givenV.
TweenHandle EulerRotation(Transform* tr, Op op, Vector3 euler, float duration, RotateMode mode) {
    TweenCore* t = MakeTransform(tr, op, ValueType::Quaternion, duration);
    if (!t) return {};
    t->p.eulerInput = true;
    t->p.givenV = {euler.x, euler.y, euler.z, 0.0f};
    t->p.givenQ = Quaternion::Euler(euler);
    t->p.rotateMode = mode;
    return TweenHandle::FromCore(t);
}

// Takes no RotateMode and leaves eulerInput alone, as a quaternion end carries no count of full
// turns.
TweenHandle QuaternionRotation(Transform* tr, Op op, Quaternion q, float duration) {
    TweenCore* t = MakeTransform(tr, op, ValueType::Quaternion, duration);
    if (!t) return {};
    t->p.givenQ = q;
    return TweenHandle::FromCore(t);
}

TweenHandle MakePath(Transform* tr, Op op, std::span<const Vector3> waypoints, float duration, PathType type,
                     int resolution) {
    TweenCore* t = MakeTransform(tr, op, ValueType::Vector3, duration);
    if (!t) return {};
    // Three waypoints reserve room for four, and assign keeps that capacity, so adding the start
    // later needs no new allocation. The points are copied, so the caller's array may go once this
    // returns.
    t->waypoints.reserve(waypoints.size() + 1);  // the start goes in front when it starts
    t->waypoints.assign(waypoints.begin(), waypoints.end());
    t->p.pathType = type;
    t->p.resolution = resolution > 0 ? resolution : 10;
    return TweenHandle::FromCore(t);
}

}  // namespace

// The end travels in the first component of a Vector4, with the unused ones 0; the vector
// overloads below fill as many components as they have.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    return MakeCustom<float>(std::move(getter), std::move(setter), {end, 0, 0, 0}, ValueType::Float,
                             duration);
}
TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                       float duration) {
    return MakeCustom<Vector2>(std::move(getter), std::move(setter), {end.x, end.y, 0, 0}, ValueType::Vector2,
                               duration);
}
TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
    return MakeCustom<Vector3>(std::move(getter), std::move(setter), {end.x, end.y, end.z, 0},
                               ValueType::Vector3, duration);
}
TweenHandle Tweens::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                       float duration) {
    return MakeCustom<Vector4>(std::move(getter), std::move(setter), end, ValueType::Vector4, duration);
}
TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration) {
    return MakeCustom<Color>(std::move(getter), std::move(setter), {end.r, end.g, end.b, end.a},
                             ValueType::Color, duration);
}
// MakeCustom puts its end in givenV, but a quaternion end goes in givenQ, so this overload does
// the same check and setup itself.
TweenHandle Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                       Quaternion end, float duration) {
    if (!getter || !setter) {
        Log::Error("A tween needs both a getter and a setter");
        return {};
    }
    TweenCore* t = MakeTweener(Op::Custom, ValueType::Quaternion, duration);
    t->access = Access<Quaternion>{std::move(getter), std::move(setter)};
    t->p.givenQ = end;
    return TweenHandle::FromCore(t);
}

// There is no getter to read a start from, so the start is stored here at once, and the access is
// one callback instead of a getter and setter pair.
TweenHandle Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenCore* t = MakeTweener(Op::Virtual, ValueType::Float, duration);
    t->access = std::move(onValue);
    t->p.startV = {from, 0, 0, 0};
    t->p.givenV = {to, 0, 0, 0};
    return TweenHandle::FromCore(t);
}

TweenHandle Tweens::Move(Transform* t, Vector3 end, float duration) {
    return Vector(t, Op::Position, end, 7, duration);
}
TweenHandle Tweens::MoveX(Transform* t, float end, float duration) {
    return Vector(t, Op::Position, {end, 0, 0}, 1, duration);
}
TweenHandle Tweens::MoveY(Transform* t, float end, float duration) {
    return Vector(t, Op::Position, {0, end, 0}, 2, duration);
}
TweenHandle Tweens::MoveZ(Transform* t, float end, float duration) {
    return Vector(t, Op::Position, {0, 0, end}, 4, duration);
}
TweenHandle Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
    return Vector(t, Op::LocalPosition, end, 7, duration);
}
TweenHandle Tweens::LocalMoveX(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalPosition, {end, 0, 0}, 1, duration);
}
TweenHandle Tweens::LocalMoveY(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalPosition, {0, end, 0}, 2, duration);
}
TweenHandle Tweens::LocalMoveZ(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalPosition, {0, 0, end}, 4, duration);
}
TweenHandle Tweens::Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return EulerRotation(t, Op::Rotation, endEuler, duration, mode);
}
TweenHandle Tweens::Rotate(Transform* t, Quaternion end, float duration) {
    return QuaternionRotation(t, Op::Rotation, end, duration);
}
TweenHandle Tweens::LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return EulerRotation(t, Op::LocalRotation, endEuler, duration, mode);
}
TweenHandle Tweens::LocalRotate(Transform* t, Quaternion end, float duration) {
    return QuaternionRotation(t, Op::LocalRotation, end, duration);
}
// Only the point and the up direction are stored. The end rotation depends on where the transform
// stands when the tween starts, so it can't be worked out here.
TweenHandle Tweens::LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up) {
    TweenCore* c = MakeTransform(t, Op::LookAt, ValueType::Quaternion, duration);
    if (!c) return {};
    c->p.point = worldPoint;
    c->p.up = up;
    return TweenHandle::FromCore(c);
}
TweenHandle Tweens::Scale(Transform* t, Vector3 end, float duration) {
    return Vector(t, Op::LocalScale, end, 7, duration);
}
TweenHandle Tweens::Scale(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalScale, {end, end, end}, 7, duration);
}
TweenHandle Tweens::ScaleX(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalScale, {end, 0, 0}, 1, duration);
}
TweenHandle Tweens::ScaleY(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalScale, {0, end, 0}, 2, duration);
}
TweenHandle Tweens::ScaleZ(Transform* t, float end, float duration) {
    return Vector(t, Op::LocalScale, {0, 0, end}, 4, duration);
}
TweenHandle Tweens::Path(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type,
                         int resolution) {
    return MakePath(t, Op::Path, waypoints, duration, type, resolution);
}
TweenHandle Tweens::LocalPath(Transform* t, std::span<const Vector3> waypoints, float duration, PathType type,
                              int resolution) {
    return MakePath(t, Op::LocalPath, waypoints, duration, type, resolution);
}

SequenceHandle Tweens::Sequence() {
    return SequenceHandle::FromCore(TweenManager::Get().Create(Kind::Sequence));
}

// The delay is the duration of a tween with no value callback, and fn runs as its completion. A
// negative or NaN delay becomes 0 through CleanDuration. No target is set here, so Kill by target
// can find it only after SetTarget on the handle.
TweenHandle Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    TweenCore* t = MakeTweener(Op::Virtual, ValueType::Float, delay);
    t->p.ease = Ease::Linear;
    t->p.unscaled = unscaled;
    t->onComplete = std::move(fn);
    return TweenHandle::FromCore(t);
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenManager::Get().KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenManager::Get().KillAll(complete);
}
bool Tweens::IsTweening(const Object* target) {
    return TweenManager::Get().IsTweening(target);
}
size_t Tweens::ActiveCount() {
    return TweenManager::Get().ActiveCount();
}
void Tweens::SetDefaultEase(Ease ease) {
    TweenManager::Get().SetDefaultEase(ease);
}
Ease Tweens::DefaultEase() {
    return TweenManager::Get().defaultEase();
}
// The result is dropped because the call is made for its effect: getting the manager is what
// installs the frame hook.
void Tweens::Install() {
    TweenManager::Get();
}

}  // namespace engine
