#pragma once
// The pooled object behind a tween handle. Internal to the tween library: code outside it goes
// through TweenHandle, SequenceHandle and Tweens.
#include <cstdint>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween_detail {

enum class Kind : uint8_t { Tweener, Sequence };
// What a tweener drives.
enum class Op : uint8_t {
    Custom,
    Virtual,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LookAt,
    LocalScale,
    Path,
    LocalPath
};
enum class ValueType : uint8_t { Float, Vector2, Vector3, Vector4, Color, Quaternion };
enum class Fate : uint8_t { Alive, Completed, Killed };

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};
using Accessors =
    std::variant<std::monostate, Access<float>, Access<Vector2>, Access<Vector3>, Access<Vector4>,
                 Access<Color>, Access<Quaternion>, std::function<void(float)>>;

struct TweenCore;

// A sequence's timeline entry: a nested tween or a callback at a time.
struct SeqItem {
    double at = 0.0;
    TweenCore* tween = nullptr;
    std::function<void()> callback;
};

// Plain values, reset in one assignment when the object goes back to the pool.
struct TweenParams {
    float duration = 0.0f;  // of one loop; the speed until start-up when speed-based
    float delay = 0.0f;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    float period = 0.0f;
    bool useCurve = false;
    bool unscaled = false;
    bool speedBased = false;
    bool relative = false;
    bool paused = false;
    bool hasTarget = false;
    bool usesTransform = false;

    bool started = false;     // start values read
    bool startFired = false;  // OnStart called
    bool complete = false;
    double delayElapsed = 0.0;
    double elapsed = 0.0;     // a root's time since its start, on its whole timeline
    double lastLocal = -1.0;  // a nested tween's last rendered time (-1: not yet in this loop)
    int completedLoops = 0;

    Op op = Op::Custom;
    ValueType type = ValueType::Float;
    uint8_t axisMask = 7;
    RotateMode rotateMode = RotateMode::Fast;
    bool eulerInput = false;  // the end rotation was given as Euler angles
    bool eulerLerp = false;   // interpolates Euler angles instead of slerping
    Vector4 givenV;           // end as given (or the start of a virtual tween)
    Vector4 startV, endV, changeV;
    Quaternion givenQ, startQ, endQ;
    Vector3 point;  // look-at target
    Vector3 up = Vector3::up();
    PathType pathType = PathType::Linear;
    int resolution = 10;
    bool hasLookAhead = false;
    float lookAhead = 0.0f;
    Vector3 lookUp = Vector3::up();

    double seqDuration = 0.0;
    double lastInsert = 0.0;
    double seqPos = -1.0;
    int seqLoop = 0;
};

struct TweenCore {
    uint32_t index = 0;
    uint32_t serial = 0;  // 0 while in the pool
    Fate fate = Fate::Alive;
    Kind kind = Kind::Tweener;
    TweenCore* parent = nullptr;  // the sequence that owns it
    TweenParams p;

    Ref<Object> target;
    Ref<Transform> transform;
    AnimationCurve curve;
    Accessors access;
    std::function<void()> onStart, onUpdate, onComplete, onKill, onStepComplete;
    std::vector<Vector3> waypoints;
    TweenPath path;
    std::vector<SeqItem> items;  // by time, insertion order among equals
};

}  // namespace engine::tween_detail
