/*
 * Builds the data of an animation state machine: parameters, states and transitions, each kept in
 * a vector and referred to by its position there. Names are looked up while building and stored as
 * indices, so states have to be added before the transitions that name them, and parameters before
 * the conditions that test them. Entries are only appended, which keeps earlier indices valid.
 * Mistakes are logged instead of thrown: a bad parameter or state is dropped, while a bad
 * transition stays in the list marked invalid, so chained builder calls still have something to
 * write to.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

// The first use of a name wins: after AddBool("run"), AddFloat("run") logs an error and the
// parameter stays a Bool. The controller is returned in both cases, so a chain of calls carries on
// after a rejected entry.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    if (p.name.empty() || FindParameter(p.name) >= 0) {
        Log::Error("AnimatorController \"" + _name + "\": parameter \"" + p.name + "\" is empty or repeated");
        return *this;
    }
    _parameters.push_back(std::move(p));
    return *this;
}

// A trigger takes no default, so defaultBool keeps its initial false.
AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    // Only name and type are set here; the defaults for the other types keep their initial values.
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}
AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

// The position in _states is the index that transitions store. _defaultState begins at 0, which is
// how the first state added becomes the default.
AnimatorController& AnimatorController::AddState(AnimatorState state) {
    if (state.name.empty() || FindState(state.name) >= 0) {
        Log::Error("AnimatorController \"" + _name + "\": state \"" + state.name + "\" is empty or repeated");
        return *this;
    }
    _states.push_back(std::move(state));
    return *this;
}

// The state must already have been added; an unknown name leaves the earlier choice in place.
void AnimatorController::SetDefaultState(std::string_view name) {
    int i = FindState(name);
    if (i < 0) {
        Log::Error("AnimatorController \"" + _name + "\": no state \"" + std::string(name) +
                   "\" to start in");
        return;
    }
    _defaultState = i;
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view from,
                                                                        std::string_view to) {
    AnimatorTransition t;
    t.from = FindState(from);
    t.to = FindState(to);
    if (t.from < 0 || t.to < 0) {
        Log::Error("AnimatorController \"" + _name + "\": transition " + std::string(from) + " -> " +
                   std::string(to) + " names a missing state");
        // The flag is needed because a missing source leaves from at -1, the same value that
        // stands for any state.
        t.valid = false;
    }
    _transitions.push_back(std::move(t));
    // The builder keeps an index, not a reference, because a later push_back may move the
    // transitions. It also keeps a pointer to this controller, which must stay alive and in place
    // while the builder is used.
    return TransitionBuilder(this, _transitions.size() - 1);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view to) {
    AnimatorTransition t;
    // Here -1 is meant as any state, so only the target needs checking.
    t.from = -1;
    t.to = FindState(to);
    if (t.to < 0) {
        Log::Error("AnimatorController \"" + _name + "\": transition to missing state \"" + std::string(to) +
                   "\"");
        t.valid = false;
    }
    _transitions.push_back(std::move(t));
    return TransitionBuilder(this, _transitions.size() - 1);
}

// Linear search by exact name. AddState refuses repeats, so at most one state can match; -1 means
// none.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// TransitionBuilder ----------------------------------------------------------------------------

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Add(std::string_view parameter,
                                                                                  AnimatorConditionMode mode,
                                                                                  float threshold) {
    // Checks that the parameter exists and that its type suits the comparison, then stores its
    // index in the condition.
    const int index = _c->FindParameter(parameter);
    bool fits = index >= 0;
    if (fits) {
        const AnimatorParameterType type = _c->_parameters[static_cast<size_t>(index)].type;
        switch (mode) {
            case AnimatorConditionMode::If:
                fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                break;
            // Unlike If, this refuses triggers: WhenNot on a trigger invalidates the transition.
            case AnimatorConditionMode::IfNot:
                fits = type == AnimatorParameterType::Bool;
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            // Equality tests take Int parameters only; a Float one is refused.
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                fits = type == AnimatorParameterType::Int;
                break;
        }
    }
    if (!fits) {
        Log::Error("AnimatorController \"" + _c->_name + "\": condition on \"" + std::string(parameter) +
                   "\" names a missing parameter or one of another type");
        // The whole transition is disabled. Leaving out just the bad condition would let it fire
        // on fewer requirements than were asked for.
        T().valid = false;
        return *this;
    }
    T().conditions.push_back({mode, index, threshold});
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(
    std::string_view parameter) {
    // If and IfNot compare with nothing, so the 0 merely fills the threshold field.
    return Add(parameter, AnimatorConditionMode::If, 0.0f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenNot(
    std::string_view parameter) {
    return Add(parameter, AnimatorConditionMode::IfNot, 0.0f);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenGreater(
    std::string_view parameter, float threshold) {
    return Add(parameter, AnimatorConditionMode::Greater, threshold);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenLess(
    std::string_view parameter, float threshold) {
    return Add(parameter, AnimatorConditionMode::Less, threshold);
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenEquals(
    std::string_view parameter, int value) {
    // Thresholds are stored as float, which holds whole numbers exactly up to 16777216 either side
    // of zero.
    return Add(parameter, AnimatorConditionMode::Equals, static_cast<float>(value));
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenNotEqual(
    std::string_view parameter, int value) {
    return Add(parameter, AnimatorConditionMode::NotEqual, static_cast<float>(value));
}
// Calling this turns the exit time on, even with 0. Negative times become 0, so -0.5 is stored as
// 0, and a second call replaces the first.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float normalizedTime) {
    T().hasExitTime = true;
    T().exitTime = normalizedTime < 0.0f ? 0.0f : normalizedTime;
    return *this;
}
// A negative length becomes 0, which means no crossfade.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Duration(float seconds) {
    T().duration = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(
    bool value) {
    T().canTransitionToSelf = value;
    return *this;
}

}  // namespace engine
