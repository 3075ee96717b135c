#pragma once
// Poses a footballer model from its Animator: each state's clip ("idle", "run", "run_up", "win",
// "step_left", "step_right") is a procedural motion of the named parts, crossfaded as the animator
// crossfades. Without an animator the model idles; a switched-off animator (a keeper gone limp)
// leaves the model alone. Short one-shots ("kick", "receive") can be played on top by game code.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "scenes/models/FootballerModel.h"

namespace Models {

// Joint angles in degrees (Euler x, y, z) and the hips' offset from rest.
struct FootballerPose {
    engine::Vector3 hipsOffset;
    engine::Vector3 hips, torso, head, armLeft, armRight, legLeft, legRight, shinLeft, shinRight;

    static FootballerPose Lerp(const FootballerPose& a, const FootballerPose& b, float t);
};

class FootballerPoser : public engine::Component {
public:
    // Clip lengths of the one-shots, seconds.
    static constexpr float kKickLength = 0.45f;
    static constexpr float kReceiveLength = 0.35f;

    void Bind(const FootballerModel& model, Stance stance);
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    // Offsets the idle cycles so a team does not breathe in step.
    void SetPhase(float phase) { _phase = phase; }

    // Plays a one-shot clip over whatever runs.
    void Play(std::string_view clip);
    // The pose of a clip at a normalized time (seconds for the loops' small motions).
    FootballerPose Evaluate(std::string_view clip, float normalizedTime, float seconds) const;
    const std::string& CurrentClip() const { return _currentClip; }

    void Start() override;
    void LateUpdate() override;

private:
    void Apply(const FootballerPose& pose);

    engine::Ref<engine::Animator> _animator;
    bool _searched = false;
    Stance _stance = Stance::Outfield;
    float _phase = 0.0f;
    float _time = 0.0f;
    std::string _currentClip = "idle";
    std::string _oneShot;
    float _oneShotTime = 0.0f;
    struct Joint {
        engine::Ref<engine::Transform> t;
        engine::Quaternion rest;
    };
    Joint _hips, _torso, _head, _armLeft, _armRight, _legLeft, _legRight, _shinLeft, _shinRight;
    engine::Vector3 _hipsRest;
};

// The states and parameters the match drives players with: triggers "Start", "End", "RunUp",
// "Win"; bools "Left", "Right".
std::shared_ptr<const engine::AnimatorController> FootballerAnimatorController();

}  // namespace Models
