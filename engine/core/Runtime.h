#pragma once
// All process-wide state lives in one Runtime: objects, scenes, time, randomness, application state,
// and the state of every subsystem that would otherwise be static (through State<T>()). Tests make a
// fresh Runtime each, so no test can depend on another.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class Object;
class Transform;
class Template;

// The frame, in order. Hooks of the Fixed* phases run once per fixed step.
enum class FramePhase {
    Events,        // platform events: pointer, keys, focus, pause, quit
    FixedEarly,    // fixed micro-routines (the dispatcher's fixed pass)
    FixedUpdate,   // components' FixedUpdate (engine-run)
    FixedPhysics,  // physics step, then trigger-enter events
    FixedLate,     // routines waiting for the fixed step
    UpdateEarly,   // per-frame micro-routines (the dispatcher's update pass)
    Update,        // components' Update (engine-run)
    UpdateLate,    // routines due, then tweens
    LateEarly,     // the dispatcher's late pass
    LateUpdate,    // components' LateUpdate (engine-run)
    Render,
    EndOfFrame,  // end-of-frame routines; deferred freeing follows
    Count
};

class Runtime {
public:
    explicit Runtime(uint64_t seed = 0x5EED5EEDULL);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull() { return s_current; }
    // Unique for every runtime ever made (addresses can repeat).
    uint64_t Generation() const { return _generation; }

    // Advances one frame by `unscaledDt` seconds of real time.
    void Tick(float unscaledDt);
    // Advances `frames` frames of `dt` each.
    void Run(int frames, float dt = 1.0f / 60.0f);

    // Subsystem state, created on first use and destroyed with the runtime (in reverse order).
    template <class T>
    T& State() {
        static thread_local uint64_t cachedGen = 0;
        static thread_local T* cached = nullptr;
        if (cachedGen == _generation && cached) return *cached;
        auto key = std::type_index(typeid(T));
        auto it = _stateIndex.find(key);
        if (it == _stateIndex.end()) {
            auto holder = std::make_unique<StateHolder<T>>();
            T* p = &holder->value;
            _states.push_back(std::move(holder));
            _stateIndex.emplace(key, _states.size() - 1);
            cached = p;
        } else {
            cached = &static_cast<StateHolder<T>*>(_states[it->second].get())->value;
        }
        cachedGen = _generation;
        return *cached;
    }
    template <class T>
    bool HasState() const {
        return _stateIndex.count(std::type_index(typeid(T))) != 0;
    }

    // Code run at a phase of every frame (or every fixed step); lower order runs first.
    int AddHook(FramePhase phase, int order, std::function<void()> fn);
    void RemoveHook(int id);

    // Run-once start-up hooks, in order, when the first frame starts (or at once if it has).
    void AddStartupHook(int order, std::function<void()> fn);

    TimeState time;
    ApplicationState app;
    RandomSource random;

    // Objects created while a build is open are awoken and enabled only when the outermost build
    // closes, so that a scene or template sees all of its objects before any Awake runs.
    void BeginBuild();
    void EndBuild();
    bool building() const { return _buildDepth > 0; }

    // Every component of type T in the loaded scenes, in scene, root and depth-first order.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        std::vector<T*> all;
        FindObjectsOfType(all, includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Counters for tests and benchmarks.
    size_t liveObjectCount() const { return _liveObjects; }
    size_t pendingFreeCount() const { return _pendingFree.size(); }

    // Internal: used by GameObject, Component, SceneManager.
    struct Internal;
    struct SceneState;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Scene;
    friend class Transform;
    friend void Destroy(Object*);
    friend struct Internal;

    struct StateBase {
        virtual ~StateBase() = default;
    };
    template <class T>
    struct StateHolder : StateBase {
        T value;
    };
    struct Hook {
        int id;
        int order;
        std::function<void()> fn;
    };
    void RunPhase(FramePhase phase);
    void RunStarts();
    void RunComponentCallbacks(int kind);
    void FreePending();
    void RegisterCallbacks(Component* c);
    void UnregisterCallbacks(Component* c);
    void QueueAwake(GameObject* go);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void DestroyObject(GameObject* go);
    void DestroyComponent(Component* c, bool fromObject);
    void CollectScene(Scene* scene, std::vector<GameObject*>& out);

    static Runtime* s_current;
    Runtime* _previous = nullptr;
    uint64_t _generation;

    std::vector<std::unique_ptr<StateBase>> _states;
    std::unordered_map<std::type_index, size_t> _stateIndex;

    void InsertHook(FramePhase phase, Hook h);
    std::vector<Hook> _hooks[static_cast<int>(FramePhase::Count)];
    std::vector<std::pair<FramePhase, Hook>> _pendingHooks;
    int _phaseDepth = 0;
    int _nextHookId = 1;
    bool _hooksDirty = false;
    std::vector<std::pair<int, std::function<void()>>> _startupHooks;
    bool _startedUp = false;

    // Engine-run per-component callbacks; null slots are compacted after each walk.
    std::vector<Component*> _callbackLists[3];
    bool _walking[3] = {false, false, false};
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;
    bool _startingBatch = false;

    int _buildDepth = 0;
    std::vector<GameObject*> _buildQueue;
    // Children being walked by activation changes, as a stack shared by the nested walks.
    std::vector<Transform*> _activationWalk;

    std::vector<std::unique_ptr<Object>> _pendingFree;
    size_t _liveObjects = 0;

public:
    // Scene bookkeeping, owned by the runtime.
    std::unique_ptr<SceneState> scenes;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
void Runtime::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (Scene* s : SceneManager::LoadedScenes()) {
        for (GameObject* root : s->rootObjects()) {
            if (!root->IsDestroyed()) root->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
}

}  // namespace engine
