/*
 * Runs the frame and decides when components wake, start, run and die. Tick clamps the time step,
 * then runs phase hooks, scene loading, queued Starts, fixed steps and per-frame callbacks in a
 * set order. Activate feeds both the callback lists and the Start queue, and Deactivate takes a
 * component out of the callback lists. Destruction has two stages: DestroyObject and
 * DestroyComponent notify and mark at once, while FreePending releases the memory after the last
 * phase.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneState.h"

namespace engine {

Runtime* Runtime::s_current = nullptr;

namespace {
// Counts from 1, because State<T>() starts its cached generation at 0 and must not match a real
// runtime.
std::atomic<uint64_t> g_generation{0};
}

Runtime::Runtime(uint64_t seed) : random(seed) {
    _generation = ++g_generation;
    // Runtimes nest like a stack: the destructor puts this one back, so the newest must be
    // destroyed first.
    _previous = s_current;
    s_current = this;
    scenes = std::make_unique<SceneState>();
    // Pooled objects switched on in play queue their first Start here: room for a busy frame.
    _pendingStart.reserve(256);
    _startBatch.reserve(256);
    for (auto& list : _callbackLists)
        list.reserve(1024);
}

Runtime::~Runtime() {
    // Objects first (their OnDestroy may still reach subsystem state), then the state in reverse.
    std::vector<Scene*> loaded = SceneManager::LoadedScenes();
    for (Scene* s : loaded) {
        std::vector<GameObject*> roots = s->rootObjects();
        for (GameObject* go : roots)
            DestroyObject(go);
    }
    // Must come before scenes.reset(), since it reads the pending components kept there.
    FreePending();
    scenes.reset();
    // Popping from the back destroys the newest state first, so a state may still use older ones
    // as it goes.
    while (!_states.empty())
        _states.pop_back();
    _stateIndex.clear();
    s_current = _previous;
}

Runtime& Runtime::Current() {
    if (!s_current) {
        // A process without an explicit runtime gets one that lives to the end.
        static Runtime* fallback = new Runtime();
        s_current = fallback;
    }
    return *s_current;
}

int Runtime::AddHook(FramePhase phase, int order, std::function<void()> fn) {
    int id = _nextHookId++;
    Hook h{id, order, std::move(fn)};
    // A hook added while a phase runs joins after the phase, so no walk sees its list change.
    if (_phaseDepth > 0) {
        _pendingHooks.push_back({phase, std::move(h)});
        return id;
    }
    InsertHook(phase, std::move(h));
    return id;
}

void Runtime::InsertHook(FramePhase phase, Hook h) {
    auto& list = _hooks[static_cast<int>(phase)];
    // Equal orders keep the order they were added in: with 0, 10, 10 in the list, a new 10 goes
    // last.
    auto pos =
        std::upper_bound(list.begin(), list.end(), h.order, [](int o, const Hook& e) { return o < e.order; });
    list.insert(pos, std::move(h));
}

// Only marks the hook, since it may be the one running now and erasing it would destroy its
// function mid-call. The outermost RunPhase erases marked hooks when it ends and drops marked
// pending ones instead of inserting them.
void Runtime::RemoveHook(int id) {
    for (auto& list : _hooks) {
        for (auto& h : list)
            if (h.id == id) {
                h.id = 0;
                _hooksDirty = true;
            }
    }
    for (auto& p : _pendingHooks)
        if (p.second.id == id) p.second.id = 0;
}

void Runtime::AddStartupHook(int order, std::function<void()> fn) {
    // Tick sets this before it walks the start-up hooks, so a hook added by one of them runs at
    // once, whatever its order.
    if (_startedUp) {
        fn();
        return;
    }
    auto pos = std::upper_bound(_startupHooks.begin(), _startupHooks.end(), order,
                                [](int o, const auto& e) { return o < e.first; });
    _startupHooks.insert(pos, {order, std::move(fn)});
}

void Runtime::RunPhase(FramePhase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    ++_phaseDepth;
    for (size_t i = 0; i < list.size(); ++i) {
        // The list cannot change during the walk: additions wait, removals only mark.
        if (list[i].id != 0) list[i].fn();
    }
    --_phaseDepth;
    if (_phaseDepth > 0) return;
    if (_hooksDirty) {
        for (auto& l : _hooks)
            std::erase_if(l, [](const Hook& h) { return h.id == 0; });
        _hooksDirty = false;
    }
    // A hook added during Update for UpdateLate still runs this frame, but one added for Update
    // waits for the next.
    if (!_pendingHooks.empty()) {
        auto pending = std::move(_pendingHooks);
        _pendingHooks.clear();
        for (auto& p : pending)
            if (p.second.id != 0) InsertHook(p.first, std::move(p.second));
    }
}

void Runtime::Tick(float unscaledDt) {
    Runtime* prev = s_current;
    s_current = this;
    if (!_startedUp) {
        _startedUp = true;
        auto hooks = std::move(_startupHooks);
        _startupHooks.clear();
        for (auto& h : hooks)
            h.second();
    }

    TimeState& t = time;
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    // The cap also limits how many fixed steps one long frame can cause: with a maximum of 0.1,
    // steps of 0.02 and a time scale of 1, a stall of 2 seconds advances 0.1, about five steps.
    if (unscaledDt > t.maximumDeltaTime) unscaledDt = t.maximumDeltaTime;
    t.unscaledDeltaTime = unscaledDt;
    t.deltaTime = unscaledDt * t.timeScale;
    t.unscaledTime += unscaledDt;
    t.time += t.deltaTime;
    // Moves a fifth of the way to the new value: from 0.010 towards 0.020 gives 0.012.
    t.smoothDeltaTime = t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    ++t.frameCount;

    RunPhase(FramePhase::Events);
    SceneManager::Tick();
    RunStarts();

    // Scaled time, so a timeScale of 0 stops fixed steps. With steps of 0.02, a frame of 0.05 runs
    // two and carries 0.01 over.
    t.fixedAccumulator += t.deltaTime;
    // Small tolerance so that float steps that sum to a whole step count as one.
    while (t.fixedDeltaTime > 0.0f && t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        RunPhase(FramePhase::FixedEarly);
        RunComponentCallbacks(2);
        RunPhase(FramePhase::FixedPhysics);
        RunPhase(FramePhase::FixedLate);
        t.inFixedTimeStep = false;
    }
    // The tolerance can take the sum just below zero: 0.01999995 passes for a 0.02 step and leaves
    // -0.00000005.
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    // Catches components enabled by the fixed steps, so that they can get their first Update this
    // frame.
    RunStarts();
    RunPhase(FramePhase::UpdateEarly);
    RunComponentCallbacks(0);
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::UpdateLate);
    RunPhase(FramePhase::LateEarly);
    RunComponentCallbacks(1);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);
    FreePending();
    s_current = prev ? prev : this;
}

void Runtime::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Tick(dt);
}

void Runtime::RunStarts() {
    if (_pendingStart.empty()) return;
    // The batch is walked from storage kept between frames, so that starting components does not
    // allocate; a Start that starts others (nested) walks a batch of its own.
    std::vector<Component*> nested;
    std::vector<Component*>& batch = _startingBatch ? nested : _startBatch;
    const bool outer = !_startingBatch;
    _startingBatch = true;
    // What a Start enables is queued in the swapped-in empty vector and waits for the next
    // RunStarts, so the batch does not grow while it is walked.
    batch.swap(_pendingStart);
    for (Component* c : batch) {
        c->_startQueued = false;
        if (c->IsDestroyed() || c->_started || !c->_enabledCalled) continue;
        c->_started = true;
        c->Start();
    }
    batch.clear();
    if (outer) _startingBatch = false;
}

void Runtime::RunComponentCallbacks(int kind) {
    auto& list = _callbackLists[kind];
    _walking[kind] = true;
    // Components registered during the walk land past n and wait for the next one. Those
    // unregistered leave a null, because _walking stops UnregisterCallbacks from shifting entries
    // under the loop.
    size_t n = list.size();
    bool hasHoles = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) {
            hasHoles = true;
            continue;
        }
        // Not yet started: its first Update waits for Start.
        if (!c->_started) continue;
        switch (kind) {
            case 0:
                c->Update();
                break;
            case 1:
                c->LateUpdate();
                break;
            default:
                c->FixedUpdate();
                break;
        }
    }
    _walking[kind] = false;
    if (hasHoles || n != list.size()) {
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            int& slot = kind == 0 ? c->_updateSlot : (kind == 1 ? c->_lateSlot : c->_fixedSlot);
            // The slot is the component's index in the list and must follow each move: [A, null,
            // B] becomes [A, B] and B's slot goes from 2 to 1.
            slot = static_cast<int>(w);
            list[w++] = c;
        }
        list.resize(w);
    }
}

void Runtime::RegisterCallbacks(Component* c) {
    auto reg = [&](int kind, uint8_t flag, int& slot) {
        // A slot of 0 or more means already listed, so repeated calls add no duplicate. A
        // component enabled again joins at the end and runs after those that stayed.
        if (!(c->_callbacks & flag) || slot >= 0) return;
        slot = static_cast<int>(_callbackLists[kind].size());
        _callbackLists[kind].push_back(c);
    };
    reg(0, kUpdateCallback, c->_updateSlot);
    reg(1, kLateUpdateCallback, c->_lateSlot);
    reg(2, kFixedUpdateCallback, c->_fixedSlot);
}

void Runtime::UnregisterCallbacks(Component* c) {
    auto unreg = [&](int kind, int& slot) {
        if (slot < 0) return;
        auto& list = _callbackLists[kind];
        if (static_cast<size_t>(slot) < list.size() && list[static_cast<size_t>(slot)] == c)
            list[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        // Compact outside walks so the list does not fill with holes.
        if (!_walking[kind]) {
            size_t w = 0;
            for (size_t r = 0; r < list.size(); ++r) {
                Component* e = list[r];
                if (!e) continue;
                int& s = kind == 0 ? e->_updateSlot : (kind == 1 ? e->_lateSlot : e->_fixedSlot);
                s = static_cast<int>(w);
                list[w++] = e;
            }
            list.resize(w);
        }
    };
    unreg(0, c->_updateSlot);
    unreg(1, c->_lateSlot);
    unreg(2, c->_fixedSlot);
}

void Runtime::Activate(Component* c) {
    if (c->_enabledCalled || c->IsDestroyed()) return;
    // Set before OnEnable, so a nested Activate returns early and a Deactivate from inside
    // OnEnable shows up in the check below.
    c->_enabledCalled = true;
    c->OnEnable();
    if (!c->_enabledCalled || c->IsDestroyed()) return;  // it switched itself off again
    RegisterCallbacks(c);
    // Start comes once in a lifetime, and a component toggled while it waits keeps its one queue
    // entry.
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        _pendingStart.push_back(c);
    }
}

void Runtime::Deactivate(Component* c) {
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    ++c->_enableEpoch;
    // Comes before OnDisable, so that if OnDisable enables the component again, Activate finds
    // free slots and registers it afresh.
    UnregisterCallbacks(c);
    c->OnDisable();
}

void Runtime::BeginBuild() {
    ++_buildDepth;
}

void Runtime::EndBuild() {
    if (_buildDepth <= 0) return;
    if (--_buildDepth > 0) return;
    std::vector<GameObject*> queue;
    // Taken out first, so an Awake that instantiates something runs a complete build of its own on
    // an empty queue.
    queue.swap(_buildQueue);
    for (GameObject* go : queue)
        go->_pendingBuild = false;
    for (GameObject* go : queue) {
        if (go->IsDestroyed() || !go->_activeInHierarchy) continue;
        for (size_t i = 0; i < go->_components.size(); ++i) {
            Component* c = go->_components[i].get();
            if (c->IsDestroyed()) continue;
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && go->_activeInHierarchy && !go->IsDestroyed()) Activate(c);
        }
    }
}

void Runtime::QueueAwake(GameObject* go) {
    go->_pendingBuild = true;
    _buildQueue.push_back(go);
}

void Runtime::DestroyObject(GameObject* go) {
    if (!go || go->IsDestroyed()) return;
    // Disable the subtree, then tell it that it is going, then mark it.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->IsDestroyed()) continue;
        subtree.push_back(g);
        for (Transform* ch : g->_transform->_children)
            stack.push_back(ch->gameObject());
    }
    for (GameObject* g : subtree)
        for (auto& c : g->_components)
            Deactivate(c.get());
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->IsDestroyed()) continue;
            // Marked before OnDestroy, so that a Destroy of the same component from inside it
            // returns at once.
            c->MarkDestroyed();
            if (c->_awoken) c->OnDestroy();
            c->DisposeAll();
        }
        g->MarkDestroyed();
        --_liveObjects;
    }
    // Detach now so that no query finds it; memory goes at the end of the frame.
    std::unique_ptr<GameObject> owned;
    // Only the top object is detached and queued; its descendants stay attached below it.
    if (Transform* p = go->_transform->_parent) {
        auto& ch = p->_children;
        ch.erase(std::remove(ch.begin(), ch.end(), go->_transform), ch.end());
        go->_transform->_parent = nullptr;
    } else if (go->_scene) {
        go->_scene->RemoveRoot(go);
    }
    owned.reset(go);
    _pendingFree.push_back(std::move(owned));
}

void Runtime::DestroyComponent(Component* c, bool) {
    if (!c || c->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("A Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    Deactivate(c);
    c->MarkDestroyed();
    if (c->_awoken) c->OnDestroy();
    c->DisposeAll();
    // The memory stays until FreePending, so a component may destroy itself from its own callback.
    scenes->pendingComponents.push_back(c);
}

void Runtime::FreePending() {
    // Nothing may keep a pointer to what is about to be freed.
    std::erase_if(_pendingStart, [](Component* c) { return c->IsDestroyed(); });
    // Components first: their objects may still be alive and own them.
    if (!scenes->pendingComponents.empty()) {
        // These go before the objects are freed, because c belongs to its object and reading it
        // later could touch freed memory.
        auto comps = std::move(scenes->pendingComponents);
        scenes->pendingComponents.clear();
        for (Component* c : comps) {
            GameObject* go = c->_gameObject;
            if (!go || go->IsDestroyed()) continue;  // freed with its object
            auto& list = go->_components;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
            }
        }
    }
    while (!_pendingFree.empty()) {
        auto batch = std::move(_pendingFree);
        _pendingFree.clear();
        batch.clear();  // destructors may destroy more; loop until quiet
    }
}

void Destroy(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    Runtime& rt = Runtime::Current();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        rt.DestroyObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        rt.DestroyComponent(c, false);
    }
}

}  // namespace engine
