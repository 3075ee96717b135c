#pragma once
// Plays an AnimatorController: parameters set by game code drive transitions between named states.
// Advanced once a frame in FramePhase::Update, after the components' updates, so a parameter set in
// an update takes effect in the same frame. A trigger stays set until a transition uses it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorSystem;

// What the renderer needs to pose a model: the state playing and, during a crossfade, the one
// fading out. Times are the clips' normalized times (wrapped for loops, held at 1 otherwise).
struct AnimatorPose {
    const AnimatorState* current = nullptr;
    float currentTime = 0.0f;
    const AnimatorState* previous = nullptr;
    float previousTime = 0.0f;
    float weight = 1.0f;  // of `current`; `previous` has the rest
};

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator final : public Component {
public:
    ~Animator() override;

    // Resets the parameters to the controller's defaults and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

    // Without a controller, parameters are made on first use, so code can run (and tests can
    // read back) against a bare animator. With one, unknown names are reported once and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to the state at once, with no crossfade; triggers are left as they are.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void CrossFade(std::string_view stateName, float seconds);

    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode m) { _updateMode = m; }
    // Off by default: deactivating the object resets the state and the parameters.
    bool keepStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepStateOnDisable(bool v) { _keepStateOnDisable = v; }

    // Empty when nothing plays (no controller, or a controller without states).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Of the current state, counting loops (1.5 = halfway through the second loop).
    float normalizedTime() const { return _time; }
    bool IsInTransition() const { return _previous >= 0; }
    AnimatorPose pose() const;

    // Advances by `dt` seconds before speeds, then takes at most one transition. The engine calls it
    // every frame for active and enabled animators; code may call it to step one by hand.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct AnimatorSystem;
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Param* Find(std::string_view name, AnimatorParameterType type, bool create);
    const Param* Find(std::string_view name, AnimatorParameterType type) const;
    void Warn(std::string_view name, const char* what) const;
    void ResetParameters();
    void Enter(int state, float normalizedTime, float fade);
    bool Holds(const AnimatorTransition& t, float before, float after) const;
    void Take(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Param> _params;
    mutable std::vector<std::string> _warned;
    int _current = -1;
    float _time = 0.0f;
    int _previous = -1;
    float _previousTime = 0.0f;
    float _fade = 0.0f;
    float _fadeElapsed = 0.0f;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;
    AnimatorSystem* _system = nullptr;
    size_t _slot = 0;
};

}  // namespace engine
