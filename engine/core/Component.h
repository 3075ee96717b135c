#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

// Something that can be undone once: a subscription, a connection.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Which of the engine's own per-frame callbacks a component type overrides; found at compile time
// by AddComponent, so components that do not override them cost nothing per frame.
enum EngineCallbacks : uint8_t {
    kNoCallbacks = 0,
    kUpdateCallback = 1,
    kLateUpdateCallback = 2,
    kFixedUpdateCallback = 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    // Components can be switched off; a Transform cannot.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    // Exists, is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Ties a disposable to this component: disposed when the component is destroyed.
    void AddDisposable(std::unique_ptr<IDisposable> d);
    void AddDisposable(std::function<void()> onDispose);

    // Increases every time the component stops being active and enabled; routines owned by the
    // component compare it to stop when their owner is disabled or deactivated.
    uint32_t EnableEpoch() const { return _enableEpoch; }
    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    // Component queries on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // Type name for log prefixes; defaults to the demangled C++ type name without namespaces.
    virtual std::string TypeName() const;

protected:
    friend class GameObject;
    friend class Runtime;

private:
    void DisposeAll();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _startQueued = false;
    uint8_t _callbacks = kNoCallbacks;
    uint32_t _enableEpoch = 0;
    int _updateSlot = -1, _lateSlot = -1, _fixedSlot = -1;
    std::vector<std::unique_ptr<IDisposable>> _disposables;
};

}  // namespace engine
