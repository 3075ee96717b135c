/*
 * Defines the node of the scene tree: an object owns its components, its Transform among them, and
 * tree queries travel through the Transforms. AddComponent constructs the component, finds at
 * compile time which per-frame callbacks it overrides, and passes both to AttachComponent, which
 * awakes it at once if the object is active and no build is pending. Queries match with
 * dynamic_cast, so asking for a base class also finds derived components, and they pass over
 * components already destroyed but not yet freed.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Runtime;

class GameObject final : public Object {
public:
    // Creates an object at the root of the active scene (or under `parent`, keeping local values).
    static GameObject* Create(std::string name = "", Transform* parent = nullptr);

    Transform* transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    // The arguments go to T's constructor, where gameObject() is still null; Awake is the first
    // callback that can use it. Awake may already have run when this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // The component of the type on this object, added when missing.
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }
    // The first match in the order of attachment, or null.
    template <class T>
    T* GetComponent() const;
    // Appends to `out` without clearing it, so results of several calls can be gathered.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Looks on this object first, then up to the root, whether or not the objects are active.
    template <class T>
    T* GetComponentInParent() const;
    // Unfiltered: it includes the Transform and may hold destroyed components.
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Survives scene loads.
    void DontDestroyOnLoad();

    ~GameObject() override;

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class Component;
    // Private, so that objects come from Create, which adds the Transform the other methods use
    // without a null check.
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> c, uint8_t callbacks);
    void UpdateActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene* scene);

    // Not owning: it points at an entry of _components.
    Transform* _transform = nullptr;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    // Cached result of _activeSelf combined with the parent's state; UpdateActiveInHierarchy keeps
    // it current.
    bool _activeInHierarchy = true;
    bool _pendingBuild = false;  // created inside an open build; awoken when it closes
    std::vector<std::unique_ptr<Component>> _components;
};

namespace detail {
// &T::Update has the type void (Component::*)() until T or a base below Component declares its own
// Update, which changes the class in the pointer type. A type overriding Update and FixedUpdate
// gets 1 | 4 = 5. An override must be accessible here and not overloaded, or its decltype does not
// compile.
template <class T>
constexpr uint8_t CallbacksOf() {
    uint8_t f = kNoCallbacks;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= kUpdateCallback;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= kLateUpdateCallback;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        f |= kFixedUpdateCallback;
    return f;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves c empty.
    T* raw = c.get();
    AttachComponent(std::move(c), detail::CallbacksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search of its whole branch, as nothing below it can be active in
    // the hierarchy.
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->children()) {
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->parent()) {
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    }
    return nullptr;
}

// These three forward to the owning object, so they need an attached component and cannot be used
// in a constructor.
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

// Destroys a scene object (with its children) or a single component; freed at the end of the frame.
void Destroy(Object* obj);

}  // namespace engine
