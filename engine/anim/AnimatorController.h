#pragma once
// The data an Animator plays: named parameters, states with a clip, and the transitions between
// them. Written in code and shared between the animators of one kind of model.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : uint8_t {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip;     // what the renderer poses the model with
    float length = 1.0f;  // seconds of the clip at speed 1
    bool loop = true;
    float speed = 1.0f;
};

struct AnimatorTransition {
    int from = -1;  // state index, or -1 for any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.0f;  // crossfade, seconds
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
    bool valid = true;  // false when it names something that does not exist; it never fires
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "") : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);

    // The first state added is the default one unless another is chosen.
    AnimatorController& AddState(AnimatorState state);
    void SetDefaultState(std::string_view name);

    // Fills in one transition; conditions all have to hold.
    class TransitionBuilder {
    public:
        TransitionBuilder& When(std::string_view parameter);  // trigger set or bool true
        TransitionBuilder& WhenNot(std::string_view parameter);
        TransitionBuilder& WhenGreater(std::string_view parameter, float threshold);
        TransitionBuilder& WhenLess(std::string_view parameter, float threshold);
        TransitionBuilder& WhenEquals(std::string_view parameter, int value);
        TransitionBuilder& WhenNotEqual(std::string_view parameter, int value);
        // Fires only once the source state reached this normalized time (on every loop when below 1).
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& Duration(float seconds);
        TransitionBuilder& CanTransitionToSelf(bool value = true);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController* c, size_t index) : _c(c), _index(index) {}
        TransitionBuilder& Add(std::string_view parameter, AnimatorConditionMode mode, float threshold);
        AnimatorTransition& T() { return _c->_transitions[_index]; }
        AnimatorController* _c;
        size_t _index;
    };
    // Add states and parameters first: names are resolved here.
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);
    TransitionBuilder AddAnyStateTransition(std::string_view to);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
    int defaultState() const { return _states.empty() ? -1 : _defaultState; }

private:
    AnimatorController& AddParameter(AnimatorParameter p);

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _defaultState = 0;
};

}  // namespace engine
