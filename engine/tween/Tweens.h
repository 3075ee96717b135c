#pragma once
// Making tweens. Each returns a handle to a tween that plays from the next tween pass (see
// TweenManager) with the default ease (OutQuad), once, on scaled time; configure it through the
// handle. Transform tweens have their transform as target, so they die with it; generic ones get
// one through SetTarget.
//
//   Tweens::Move(tr, {0, 0, 5}, 80.0f).SetSpeedBased().SetEase(Ease::Linear);
//   Tweens::To([img] { return img->alpha(); }, [img](float a) { img->SetAlpha(a); }, 0.0f, 0.2f)
//       .SetTarget(img);
#include <functional>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;
class Transform;

class Tweens {
public:
    // A value read through `getter` when the tween starts and written through `setter` each step.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration);
    static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration);
    static TweenHandle To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                          float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                          float duration);
    // Slerped, the shortest way.
    static TweenHandle To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                          Quaternion end, float duration);
    // A float from `from` to `to`, handed to `onValue` each step.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);

    static TweenHandle Move(Transform* t, Vector3 end, float duration);
    static TweenHandle MoveX(Transform* t, float end, float duration);
    static TweenHandle MoveY(Transform* t, float end, float duration);
    static TweenHandle MoveZ(Transform* t, float end, float duration);
    static TweenHandle LocalMove(Transform* t, Vector3 end, float duration);
    static TweenHandle LocalMoveX(Transform* t, float end, float duration);
    static TweenHandle LocalMoveY(Transform* t, float end, float duration);
    static TweenHandle LocalMoveZ(Transform* t, float end, float duration);
    // World rotation to Euler angles (degrees); relative rotations always turn by the angles as given.
    static TweenHandle Rotate(Transform* t, Vector3 endEuler, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle Rotate(Transform* t, Quaternion end, float duration);
    static TweenHandle LocalRotate(Transform* t, Vector3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, Quaternion end, float duration);
    // Turns to face `worldPoint` (as it is when the tween starts).
    static TweenHandle LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());
    static TweenHandle Scale(Transform* t, Vector3 end, float duration);
    static TweenHandle Scale(Transform* t, float end, float duration);
    static TweenHandle ScaleX(Transform* t, float end, float duration);
    static TweenHandle ScaleY(Transform* t, float end, float duration);
    static TweenHandle ScaleZ(Transform* t, float end, float duration);
    // From where the transform stands through `waypoints`; `resolution` pieces per Catmull-Rom
    // segment measure it. Its easing runs over distance, so with Linear it moves at one speed.
    static TweenHandle Path(Transform* t, std::span<const Vector3> waypoints, float duration,
                            PathType type = PathType::Linear, int resolution = 10);
    static TweenHandle LocalPath(Transform* t, std::span<const Vector3> waypoints, float duration,
                                 PathType type = PathType::Linear, int resolution = 10);

    static SequenceHandle Sequence();
    // Calls `fn` after `delay` seconds.
    static TweenHandle DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

    // Kills the tweens whose target is `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static size_t ActiveCount();
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    // Installs the frame hook now (boot code, before the first frame); any use installs it too.
    static void Install();
};

}  // namespace engine
