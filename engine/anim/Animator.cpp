/*
 * Plays state machines: a system shared by one runtime advances its enabled animators on every
 * Update. Advance moves the state's time and any running crossfade, then takes at most one
 * transition, which goes through Enter like Play and CrossFade do. Parameter setters only store
 * values, which take effect when a later Advance tests its conditions. Reading the pose changes
 * nothing. An animator and the system point at each other, so it must leave the list when disabled
 * or destroyed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

// Every enabled animator of the runtime, advanced by one hook.
struct AnimatorSystem {
    AnimatorSystem() {
        // Remembered so that the destructor removes the hook from this same runtime, whichever one
        // is current by then.
        runtime = &Runtime::Current();
        hook = runtime->AddHook(FramePhase::Update, 0, [this] { Tick(); });
    }
    ~AnimatorSystem() { runtime->RemoveHook(hook); }

    void Add(Animator* a) {
        a->_system = this;
        a->_slot = list.size();
        list.push_back(a);
    }
    // Nulls the slot instead of erasing it, so a removal during Tick's walk shifts no other
    // animator. Tick closes the gaps afterwards.
    void Remove(Animator* a) {
        if (a->_slot < list.size() && list[a->_slot] == a) list[a->_slot] = nullptr;
        a->_system = nullptr;
        holes = true;
    }
    void Tick() {
        const float scaled = Time::deltaTime();
        const float unscaled = Time::unscaledDeltaTime();
        // Animators enabled during the walk start next frame.
        const size_t n = list.size();
        // Walks by index because an animator enabled on the way may make the vector reallocate,
        // which would invalidate iterators.
        for (size_t i = 0; i < n; ++i) {
            Animator* a = list[i];
            if (!a || !a->isActiveAndEnabled()) continue;
            a->Advance(a->_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
        }
        if (!holes) return;
        // Closes the gaps in order and rewrites the slots: [A, null, C] becomes [A, C], and C's
        // slot goes from 2 to 1. A stale slot would make Remove miss its animator.
        size_t w = 0;
        for (Animator* a : list) {
            if (!a) continue;
            a->_slot = w;
            list[w++] = a;
        }
        list.resize(w);
        holes = false;
    }

    Runtime* runtime = nullptr;
    int hook = 0;
    std::vector<Animator*> list;
    bool holes = false;
};

namespace {
// currentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

// A looping state keeps the fraction, so 2.25 gives 0.25 and -0.25 gives 0.75; a state that does
// not loop holds its end, so 1.3 gives 1.
float Phase(const AnimatorState& s, float t) {
    if (!s.loop) return std::clamp(t, 0.0f, 1.0f);
    float f = t - std::floor(t);
    return f;
}
}  // namespace

Animator::~Animator() {
    if (_system) _system->Remove(this);
}

void Animator::OnEnable() {
    if (!_system) Runtime::Current().State<AnimatorSystem>().Add(this);
    // A state kept through the disable continues where it stopped; only an animator without one
    // starts at the default.
    if (_controller && _current < 0) Enter(_controller->defaultState(), 0.0f, 0.0f);
}

void Animator::OnDisable() {
    // Remove also clears the system pointer, so the destructor does not remove the animator again.
    if (_system) _system->Remove(this);
    // A pooled model comes back as new, unless asked otherwise. A disabled component only freezes.
    if (!_keepStateOnDisable && gameObject() && !gameObject()->activeInHierarchy()) {
        ResetParameters();
        _current = -1;
        _previous = -1;
        _time = 0.0f;
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _warned.clear();
    ResetParameters();
    // State indices belong to the old controller and must not be used with the new one.
    _current = -1;
    _previous = -1;
    _time = 0.0f;
    if (_controller) Enter(_controller->defaultState(), 0.0f, 0.0f);
}

void Animator::ResetParameters() {
    if (!_controller) {
        // Ad-hoc parameters keep their names and types, with their values cleared.
        for (Param& p : _params) {
            p.f = 0.0f;
            p.i = 0;
            p.b = false;
        }
        return;
    }
    // Rebuilt in the controller's order, because transition conditions refer to parameters by
    // index.
    _params.clear();
    for (const AnimatorParameter& d : _controller->parameters())
        _params.push_back({d.name, d.type, d.defaultFloat, d.defaultInt, d.defaultBool});
}

// Warns once per name, whatever the problem, until a controller is set again; a bad name used
// every frame does not flood the log.
void Animator::Warn(std::string_view name, const char* what) const {
    for (const std::string& w : _warned)
        if (w == name) return;
    _warned.emplace_back(name);
    const std::string owner = gameObject() ? gameObject()->name() : std::string();
    Log::Warning("Animator on \"" + owner + "\": parameter \"" + std::string(name) + "\" " + what);
}

// With a controller, an unknown name warns and gives null; without one, it is created on first
// use. The pointer leads into the vector, so a later creation can invalidate it.
Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, bool create) {
    for (Param& p : _params) {
        if (p.name != name) continue;
        if (p.type == type) return &p;
        Warn(name, "has another type");
        return nullptr;
    }
    if (_controller) {
        Warn(name, "does not exist");
        return nullptr;
    }
    if (!create) return nullptr;
    _params.push_back({std::string(name), type});
    return &_params.back();
}

// The reading side never warns or creates; the getters turn null into false or zero.
const Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (const Param& p : _params) {
        if (p.name != name) continue;
        // Reading a trigger as a bool tells whether it is set.
        if (p.type == type ||
            (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger))
            return &p;
        return nullptr;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, true)) p->b = false;
}
// Does not accept a trigger, although GetBool can read one.
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Find(name, AnimatorParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Find(name, AnimatorParameterType::Float, true)) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = Find(name, AnimatorParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(_params.begin(), _params.end(), [&](const Param& p) { return p.name == name; });
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    // Without a controller every name counts as unknown, and the animator stays as it was.
    const int s = _controller ? _controller->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator: no state \"" + std::string(stateName) + "\" to play");
        return;
    }
    Enter(s, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
    const int s = _controller ? _controller->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator: no state \"" + std::string(stateName) + "\" to fade to");
        return;
    }
    Enter(s, 0.0f, seconds);
}

void Animator::Enter(int state, float normalizedTime, float fade) {
    // Only two states are ever blended: a fade begun during another drops the older outgoing
    // state. Without a fade time or a current state, the change is an immediate cut.
    if (fade > 0.0f && _current >= 0) {
        _previous = _current;
        _previousTime = _time;
        _fade = fade;
        _fadeElapsed = 0.0f;
    } else {
        _previous = -1;
    }
    // Must follow the block above, which saves the outgoing state and its time.
    _current = state;
    _time = normalizedTime;
}

const std::string& Animator::currentStateName() const {
    if (!_controller || _current < 0) return kEmpty;
    return _controller->states()[static_cast<size_t>(_current)].name;
}

AnimatorPose Animator::pose() const {
    AnimatorPose p;
    if (!_controller || _current < 0) return p;
    const auto& states = _controller->states();
    p.current = &states[static_cast<size_t>(_current)];
    p.currentTime = Phase(*p.current, _time);
    if (_previous >= 0) {
        p.previous = &states[static_cast<size_t>(_previous)];
        p.previousTime = Phase(*p.previous, _previousTime);
        // The weight is the current state's share by elapsed time: 0.1 s into a 0.4 s fade gives
        // 0.25.
        p.weight = _fade > 0.0f ? std::clamp(_fadeElapsed / _fade, 0.0f, 1.0f) : 1.0f;
    }
    return p;
}

namespace {
// Normalized time gained over `step` seconds; a clip of no length counts as a whole cycle.
float Gain(const AnimatorState& s, float step) {
    // A clip of 2 s at speed 1 gains 0.25 in a step of 0.5 s. The test for no length also prevents
    // a division by zero.
    if (s.length <= 0.0f) return step != 0.0f ? 1.0f : 0.0f;
    return step * s.speed / s.length;
}
}  // namespace

void Animator::Advance(float dt) {
    if (!_controller) return;
    if (_current < 0) Enter(_controller->defaultState(), 0.0f, 0.0f);
    // The default state may itself be negative, and then there is nothing to play.
    if (_current < 0) return;
    const auto& states = _controller->states();
    const float step = dt * _speed;
    const float before = _time;
    _time += Gain(states[static_cast<size_t>(_current)], step);
    if (_previous >= 0) {
        _previousTime += Gain(states[static_cast<size_t>(_previous)], step);
        // The absolute value lets a fade finish even when the animator runs backwards. At speed 0
        // the fade stands still along with the clip.
        _fadeElapsed += std::fabs(step);
        // Triggers set during the fade stay set and are tested once it ends. A looping exit point
        // passed meanwhile waits for the next loop.
        if (_fadeElapsed < _fade) return;  // no new transition until the crossfade ends
        _previous = -1;
    }
    // Any-state transitions first, then the current state's own, each in the order they were added.
    for (const AnimatorTransition& t : _controller->transitions()) {
        if (t.from != -1 || !t.valid) continue;
        // Otherwise an any-state transition whose condition stays true would restart its own
        // target again and again.
        if (t.to == _current && !t.canTransitionToSelf) continue;
        if (Holds(t, before, _time)) {
            Take(t);
            return;
        }
    }
    for (const AnimatorTransition& t : _controller->transitions()) {
        if (t.from != _current || !t.valid) continue;
        if (Holds(t, before, _time)) {
            Take(t);
            return;
        }
    }
}

bool Animator::Holds(const AnimatorTransition& t, float before, float after) const {
    if (t.hasExitTime) {
        // An any-state transition has no source of its own, so its exit time is judged against the
        // current state.
        const AnimatorState& s = _controller->states()[static_cast<size_t>(t.from >= 0 ? t.from : _current)];
        // With exit time 0.75, going from 1.70 to 1.80 changes the floor from 0 to 1 and passes;
        // going on from 1.80 to 1.90 leaves it at 1 and does not.
        if (s.loop && t.exitTime < 1.0f) {
            // Once per loop, in the frame that passes the exit point.
            if (!(after >= t.exitTime && std::floor(after - t.exitTime) > std::floor(before - t.exitTime)))
                return false;
        } else if (after < t.exitTime) {
            // Time is not wrapped at the end of a loop, so an exit time of 2.5 means two and a
            // half cycles, and stays met from then on.
            return false;
        }
    }
    // Every condition must hold. With none, the exit time alone decides, and without that the
    // transition is taken at once.
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = _params[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                // Bools and triggers share this field, so both kinds can be tested here.
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) > c.threshold
                                                          : p.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) < c.threshold
                                                          : p.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = static_cast<float>(p.i) == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = static_cast<float>(p.i) != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    // The triggers this transition used are spent; others stay set.
    for (const AnimatorCondition& c : t.conditions) {
        Param& p = _params[static_cast<size_t>(c.parameter)];
        if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
    Enter(t.to, 0.0f, t.duration);
}

}  // namespace engine
