#pragma once
// Sending an event to an object's handlers, and finding the object that handles it.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class ExecuteEvents {
public:
    // True when an enabled component on `go` implements Handler.
    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        if (!IsAlive(go) || !go->activeInHierarchy()) return false;
        for (auto& c : go->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (dynamic_cast<Handler*>(c.get())) return true;
        }
        return false;
    }

    // The nearest object from `go` upwards (itself included) that handles the event.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = IsAlive(go) ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls fn(handler) on every enabled handler on `go`; true when there was one. Handlers may
    // add or remove components and objects while this runs.
    template <class Handler, class Fn>
    static bool Execute(GameObject* go, Fn&& fn) {
        if (!IsAlive(go) || !go->activeInHierarchy()) return false;
        std::vector<Component*>& found = Scratch(s_depth);
        found.clear();
        for (auto& c : go->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
                found.push_back(c.get());
        ++s_depth;
        bool any = false;
        for (size_t i = 0; i < found.size(); ++i) {
            Component* c = found[i];
            // Deferred freeing keeps c in memory for the frame; skip what an earlier handler stopped.
            if (!c->isActiveAndEnabled()) continue;
            any = true;
            fn(*dynamic_cast<Handler*>(c));
        }
        --s_depth;
        return any;
    }

    // Execute on the nearest object from `go` upwards that handles the event; returns that object.
    template <class Handler, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& fn) {
        GameObject* target = GetEventHandler<Handler>(go);
        if (target) Execute<Handler>(target, fn);
        return target;
    }

private:
    static std::vector<Component*>& Scratch(int depth);
    static inline thread_local int s_depth = 0;
};

}  // namespace engine
