/*
 * Turns a clip name and a time into a set of joint angles and writes them onto a footballer's
 * transforms each frame, with no stored animation data. Small pose functions compute or
 * interpolate one clip each, and Evaluate picks among them by name. LateUpdate takes the clip from
 * the animator, or idles without one, cross-fades from the previous clip, lays a one-shot over the
 * result and hands it to Apply. Bind has to run first, because each pose is an offset from the
 * rest rotations it records. The shared controller built at the end supplies the clip names that
 * Evaluate matches.
 */
#include "scenes/models/FootballerPoser.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Models {

using engine::Vector3;

namespace {

constexpr float kTau = 6.2831853f;

// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16, 0.5 gives 0.5. The clamp
// matters to callers, since LateUpdate passes values up to 2.5 and relies on getting 1 back.
float Smooth(float t) {
    t = engine::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Forward swing of a limb hanging down is a negative turn about x.
Vector3 Swing(float forward, float out = 0.0f) {
    // The second angle turns about z, and positive moves a hanging limb towards +x. Left limbs
    // therefore take a negative value to move away from the body and right limbs a positive one.
    return {-forward, 0.0f, out};
}

struct Key {
    float t;
    FootballerPose pose;
};

// Keys must be in ascending time and there must be at least one. Times before the first key or
// after the last hold that key's pose. Otherwise the first span whose end is not before t is
// eased: in Kick, t = 0.51 is halfway from 0.4 to 0.62, so the right leg is at 15 degrees forward,
// midway between -45 and 75.
FootballerPose Keyed(const Key* keys, int count, float t) {
    if (t <= keys[0].t) return keys[0].pose;
    for (int i = 0; i + 1 < count; ++i) {
        if (t <= keys[i + 1].t) {
            const float span = keys[i + 1].t - keys[i].t;
            // Two keys at the same time would divide by zero, so an empty span jumps to the later
            // key.
            return FootballerPose::Lerp(keys[i].pose, keys[i + 1].pose,
                                        span > 0 ? Smooth((t - keys[i].t) / span) : 1.0f);
        }
    }
    return keys[count - 1].pose;
}

// Takes running seconds, not a position in a clip. The sines have unrelated periods (3.2, 5 and 7
// seconds outfield), so the motion has no short visible loop, and wrapping the time would cause a
// jump.
FootballerPose Idle(Stance stance, float s) {
    FootballerPose p;
    const float breath = std::sin(s * kTau / 3.2f);
    if (stance == Stance::Keeper) {
        // Ready: low, arms wide, a little bounce.
        const float bounce = std::sin(s * kTau / 0.9f);
        p.hipsOffset = {0, -0.22f + 0.03f * bounce, 0};
        p.torso = {20.0f + 2.0f * breath, 0, 0};
        p.head = {-14.0f, 0, 0};
        p.armLeft = Swing(30.0f, -40.0f - 3.0f * bounce);
        p.armRight = Swing(30.0f, 40.0f + 3.0f * bounce);
        p.legLeft = Swing(22.0f, -12.0f);
        p.legRight = Swing(22.0f, 12.0f);
        p.shinLeft = {38.0f, 0, 0};
        p.shinRight = {38.0f, 0, 0};
        return p;
    }
    p.hipsOffset = {0.02f * std::sin(s * kTau / 5.0f), 0.015f * breath, 0};
    p.torso = {3.0f + 1.5f * breath, 0, 0};
    p.head = {-2.0f, 10.0f * std::sin(s * kTau / 7.0f), 0};
    p.armLeft = Swing(3.0f * breath, -7.0f - 2.0f * breath);
    p.armRight = Swing(-3.0f * breath, 7.0f + 2.0f * breath);
    p.legLeft = Swing(0.0f, -3.0f);
    p.legRight = Swing(0.0f, 3.0f);
    p.shinLeft = {4.0f, 0, 0};
    p.shinRight = {4.0f, 0, 0};
    return p;
}

// One stride cycle for t from 0 to 1, and periodic, so it loops without a seam. At t = 0.25 the
// left leg is 38 degrees forward and the left arm 42 back, with the right side mirrored. The hips
// are lowest there (-0.05) and highest (0.07) at t = 0 and 0.5, when the legs pass.
FootballerPose Run(float t) {
    FootballerPose p;
    const float c = t * kTau;
    const float swing = std::sin(c);
    p.hipsOffset = {0, -0.05f + 0.12f * std::fabs(std::cos(c)), 0};
    p.hips = {0, 6.0f * swing, 0};
    p.torso = {12.0f, -8.0f * swing, 0};
    p.head = {-10.0f, 6.0f * swing, 0};
    p.legLeft = Swing(38.0f * swing);
    p.legRight = Swing(-38.0f * swing);
    // A positive x turn folds the shin back. Clamping at zero keeps the knee from bending the
    // wrong way: it stays at 12 degrees for half the cycle and reaches 82 in the other half. The
    // 0.6 radians make the fold run ahead of the thigh's swing.
    p.shinLeft = {12.0f + 70.0f * std::max(0.0f, -std::sin(c + 0.6f)), 0, 0};
    p.shinRight = {12.0f + 70.0f * std::max(0.0f, std::sin(c + 0.6f)), 0, 0};
    p.armLeft = Swing(-42.0f * swing, -10.0f);
    p.armRight = Swing(42.0f * swing, 10.0f);
    return p;
}

// Approach, plant, kick with the right foot, follow through.
FootballerPose Kick(float t) {
    // Values are positional: hips offset, hips, torso, head, arms, legs, shins, left before right.
    // Reordering the fields of FootballerPose would put these angles on the wrong joints without
    // an error.
    static const Key keys[] = {
        {0.0f,
         {{0, -0.05f, 0},
          {},
          {8, 0, 0},
          {-6, 0, 0},
          Swing(10, -12),
          Swing(-10, 12),
          Swing(0, -4),
          Swing(0, 4),
          {6, 0, 0},
          {6, 0, 0}}},
        {0.4f,
         {{0, -0.12f, 0},
          {0, -12, 0},
          {-6, -10, 0},
          {-4, 0, 0},
          Swing(25, -45),
          Swing(-20, 40),
          Swing(10, -6),
          Swing(-45, 4),
          {25, 0, 0},
          {85, 0, 0}}},
        {0.62f,
         {{0, -0.08f, 0},
          {0, 10, 0},
          {14, 8, 0},
          {-10, 0, 0},
          Swing(-20, -40),
          Swing(30, 35),
          Swing(-8, -6),
          Swing(75, 6),
          {20, 0, 0},
          {5, 0, 0}}},
        {1.0f,
         {{0, -0.04f, 0},
          {0, 4, 0},
          {8, 2, 0},
          {-6, 0, 0},
          Swing(0, -14),
          Swing(5, 14),
          Swing(-2, -4),
          Swing(25, 4),
          {8, 0, 0},
          {15, 0, 0}}},
    };
    return Keyed(keys, 4, t);
}

// A touch with the inside of the right foot.
FootballerPose Receive(float t) {
    // The first and last keys are the same, so the touch ends in the stance it began from.
    static const Key keys[] = {
        {0.0f,
         {{},
          {},
          {4, 0, 0},
          {-4, 0, 0},
          Swing(0, -8),
          Swing(0, 8),
          Swing(0, -3),
          Swing(0, 3),
          {4, 0, 0},
          {4, 0, 0}}},
        {0.4f,
         {{0, -0.1f, 0},
          {0, 8, 0},
          {14, 0, 0},
          {-16, 0, 0},
          Swing(-10, -25),
          Swing(10, 25),
          Swing(-5, -5),
          Swing(28, 10),
          {22, 0, 0},
          {30, 0, 0}}},
        {1.0f,
         {{},
          {},
          {4, 0, 0},
          {-4, 0, 0},
          Swing(0, -8),
          Swing(0, 8),
          Swing(0, -3),
          Swing(0, 3),
          {4, 0, 0},
          {4, 0, 0}}},
    };
    return Keyed(keys, 3, t);
}

FootballerPose Win(float t) {
    FootballerPose p;
    const float c = t * kTau * 2.0f;  // two jumps a loop
    // Halving c leaves one full sine over the loop, and its absolute value gives the two jumps,
    // peaking at t = 0.25 and 0.75 with the hips at 0.65 and landing at -0.05.
    const float air = std::fabs(std::sin(c * 0.5f));
    p.hipsOffset = {0, 0.7f * air - 0.05f, 0};
    p.torso = {-6.0f, 0, 0};
    p.head = {-14.0f, 0, 0};
    p.armLeft = Swing(10.0f, -150.0f - 15.0f * air);
    p.armRight = Swing(10.0f, 150.0f + 15.0f * air);
    p.legLeft = Swing(20.0f * air, -6.0f);
    p.legRight = Swing(20.0f * air, 6.0f);
    p.shinLeft = {40.0f * air, 0, 0};
    p.shinRight = {40.0f * air, 0, 0};
    return p;
}

// A side shuffle towards `dir` (-1 left, 1 right), low with the arms out.
FootballerPose Step(float t, float dir) {
    FootballerPose p;
    const float c = t * kTau;
    // Runs between 0 and 1, so each leg spreads from 6 to 20 degrees. Both open together whichever
    // way the shuffle goes; only the sway and the leans follow dir.
    const float open = 0.5f + 0.5f * std::sin(c);
    p.hipsOffset = {0.06f * dir * std::sin(c), -0.16f + 0.06f * std::fabs(std::cos(c)), 0};
    p.hips = {0, 0, -4.0f * dir};
    p.torso = {16.0f, 0, 3.0f * dir};
    p.head = {-10.0f, 0, -3.0f * dir};
    p.armLeft = Swing(20.0f, -35.0f);
    p.armRight = Swing(20.0f, 35.0f);
    p.legLeft = Swing(15.0f, -6.0f - 14.0f * open);
    p.legRight = Swing(15.0f, 6.0f + 14.0f * open);
    p.shinLeft = {30.0f, 0, 0};
    p.shinRight = {30.0f, 0, 0};
    return p;
}

}  // namespace

// Blends the angles number by number, without wrapping at 180 degrees or clamping t. Arms going
// from -10 to the -165 of a jump thus rise through the side instead of taking a shorter way round.
FootballerPose FootballerPose::Lerp(const FootballerPose& a, const FootballerPose& b, float t) {
    auto l = [t](Vector3 x, Vector3 y) { return Vector3::LerpUnclamped(x, y, t); };
    FootballerPose p;
    p.hipsOffset = l(a.hipsOffset, b.hipsOffset);
    p.hips = l(a.hips, b.hips);
    p.torso = l(a.torso, b.torso);
    p.head = l(a.head, b.head);
    p.armLeft = l(a.armLeft, b.armLeft);
    p.armRight = l(a.armRight, b.armRight);
    p.legLeft = l(a.legLeft, b.legLeft);
    p.legRight = l(a.legRight, b.legRight);
    p.shinLeft = l(a.shinLeft, b.shinLeft);
    p.shinRight = l(a.shinRight, b.shinRight);
    return p;
}

// Call this while the model stands in its rest pose. Binding again after a pose was applied would
// record that pose as rest and stack later ones on top of it. A missing joint gets an identity
// rest and is skipped by Apply.
void FootballerPoser::Bind(const FootballerModel& model, Stance stance) {
    _stance = stance;
    auto joint = [](Joint& j, engine::Transform* t) {
        j.t = t;
        j.rest = t ? t->localRotation() : engine::Quaternion::identity();
    };
    joint(_hips, model.hips);
    joint(_torso, model.torso);
    joint(_head, model.head);
    joint(_armLeft, model.armLeft);
    joint(_armRight, model.armRight);
    joint(_legLeft, model.legLeft);
    joint(_legRight, model.legRight);
    joint(_shinLeft, model.shinLeft);
    joint(_shinRight, model.shinRight);
    _hipsRest = model.hips ? model.hips->localPosition() : Vector3::zero();
}

// Starts over from zero and replaces a one-shot still in progress. An empty name plays nothing.
void FootballerPoser::Play(std::string_view clip) {
    _oneShot = std::string(clip);
    _oneShotTime = 0.0f;
}

// t is the position within the clip, 0 to 1 for one pass, while seconds feeds only the idle. A
// name not listed here falls back to the idle, so a misspelt clip shows as standing still.
FootballerPose FootballerPoser::Evaluate(std::string_view clip, float t, float seconds) const {
    if (clip == "run") return Run(t);
    if (clip == "run_up" || clip == "kick") return Kick(t);
    if (clip == "receive") return Receive(t);
    if (clip == "win") return Win(t);
    if (clip == "step_left") return Step(t, -1.0f);
    if (clip == "step_right") return Step(t, 1.0f);
    return Idle(_stance, seconds);
}

void FootballerPoser::Start() {
    if (!_animator) {
        if (auto* a = GetComponent<engine::Animator>()) _animator = a;
    }
}

void FootballerPoser::LateUpdate() {
    // The wider search runs once, on the first frame without an animator. If it finds none, the
    // flag stops it from being repeated every frame and the model idles.
    if (!_searched && !_animator) {
        // The match may add the animator above the model after it was built.
        if (auto* a = GetComponentInParent<engine::Animator>()) _animator = a;
        if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
        _searched = true;
    }
    const float dt = engine::Time::deltaTime();
    _time += dt;
    const float s = _time + _phase;

    FootballerPose pose;
    engine::Animator* animator = _animator.get();
    // Returning before Apply leaves the joints as they are. The idle clock has already advanced,
    // but a one-shot's time has not, so it resumes where it stopped once the animator is active
    // again.
    if (animator && !animator->isActiveAndEnabled()) return;  // limp: physics or nothing moves it
    if (animator) {
        const engine::AnimatorPose ap = animator->pose();
        const char* clip = ap.current ? ap.current->clip.c_str() : "idle";
        _currentClip = clip;
        pose = Evaluate(clip, ap.currentTime, s);
        // The weight belongs to the current clip: at 0.25 the pose is still three quarters the
        // previous one, which keeps its own time.
        if (ap.previous && ap.weight < 1.0f)
            pose = FootballerPose::Lerp(Evaluate(ap.previous->clip, ap.previousTime, s), pose, ap.weight);
    } else {
        _currentClip = "idle";
        pose = Evaluate("idle", 0.0f, s);
    }
    if (!_oneShot.empty()) {
        const float length = _oneShot == "receive" ? kReceiveLength : kKickLength;
        _oneShotTime += dt;
        const float t = _oneShotTime / length;
        if (t >= 1.0f) {
            _oneShot.clear();
        } else {
            // Blend in and out over the first and last fifth.
            const float w = Smooth(std::min(t, 1.0f - t) * 5.0f);
            pose = FootballerPose::Lerp(pose, Evaluate(_oneShot, t, s), w);
        }
    }
    Apply(pose);
}

// Each joint is set from its rest rotation, not from where it was last frame, so turns never
// accumulate. With the rest on the left, the pose angles act in the joint's own rest frame.
void FootballerPoser::Apply(const FootballerPose& p) {
    auto set = [](Joint& j, Vector3 euler) {
        if (engine::Transform* t = j.t.get()) t->SetLocalRotation(j.rest * engine::Quaternion::Euler(euler));
    };
    if (engine::Transform* hips = _hips.t.get()) hips->SetLocalPosition(_hipsRest + p.hipsOffset);
    set(_hips, p.hips);
    set(_torso, p.torso);
    set(_head, p.head);
    set(_armLeft, p.armLeft);
    set(_armRight, p.armRight);
    set(_legLeft, p.legLeft);
    set(_legRight, p.legRight);
    set(_shinLeft, p.shinLeft);
    set(_shinRight, p.shinRight);
}

// Built on first use and kept in the current runtime's state, so footballers in one runtime share
// a controller. It is returned as const because a change would affect them all.
std::shared_ptr<const engine::AnimatorController> FootballerAnimatorController() {
    struct ControllerState {
        std::shared_ptr<const engine::AnimatorController> controller;
    };
    auto& s = engine::Runtime::Current().State<ControllerState>();
    if (!s.controller) {
        auto c = std::make_shared<engine::AnimatorController>("Footballer");
        c->AddTrigger("Start").AddTrigger("End").AddTrigger("RunUp").AddTrigger("Win");
        c->AddBool("Left").AddBool("Right");
        // The second string is the clip name handed to Evaluate and has to match one of its cases,
        // or be meant for the idle.
        c->AddState({"Idle", "idle", 1.0f, true, 1.0f});
        c->AddState({"Run", "run", 0.6f, true, 1.0f});
        c->AddState({"RunUp", "run_up", 0.7f, false, 1.0f});
        c->AddState({"Win", "win", 1.2f, true, 1.0f});
        c->AddState({"StepLeft", "step_left", 0.5f, true, 1.0f});
        c->AddState({"StepRight", "step_right", 0.5f, true, 1.0f});
        c->AddAnyStateTransition("Run").When("Start").Duration(0.15f);
        c->AddAnyStateTransition("Idle").When("End").Duration(0.2f);
        c->AddAnyStateTransition("RunUp").When("RunUp").Duration(0.1f);
        c->AddAnyStateTransition("Win").When("Win").Duration(0.2f);
        // Side steps can be entered only from Idle or from the opposite step, so Left and Right do
        // nothing during a run, a kick or a win. A step lasts as long as its bool is set.
        c->AddTransition("Idle", "StepLeft").When("Left").Duration(0.15f);
        c->AddTransition("Idle", "StepRight").When("Right").Duration(0.15f);
        c->AddTransition("StepLeft", "StepRight").When("Right").Duration(0.15f);
        c->AddTransition("StepRight", "StepLeft").When("Left").Duration(0.15f);
        c->AddTransition("StepLeft", "Idle").WhenNot("Left").Duration(0.2f);
        c->AddTransition("StepRight", "Idle").WhenNot("Right").Duration(0.2f);
        // The only transition that waits on the clip instead of a parameter: when the run-up has
        // played through, the player goes on running.
        c->AddTransition("RunUp", "Run").ExitTime(1.0f).Duration(0.15f);
        s.controller = c;
    }
    return s.controller;
}

}  // namespace Models
