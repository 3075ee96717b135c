#pragma once
// Base of scene objects and components, and the weak handle that reads as null once the object is
// destroyed. Destruction is deferred: a destroyed object stays in memory until the end of the frame,
// so a raw pointer taken in this frame is still safe to touch, but code keeps objects across frames
// only through Ref<T>.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and its handles; outlives the object while handles exist.
struct LifeToken {
    Object* object = nullptr;
    uint32_t refs = 0;
    void AddRef() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Marked destroyed: gets no further callbacks and reads as null through its handles.
    bool IsDestroyed() const { return _destroyed; }
    uint64_t InstanceId() const { return _instanceId; }
    LifeToken* Token() const { return _token; }

protected:
    friend class Runtime;
    friend class GameObject;
    void MarkDestroyed();

    std::string _name;

private:
    LifeToken* _token;
    uint64_t _instanceId;
    bool _destroyed = false;
};

// A weak handle to a live object of type T (a GameObject or a component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Assign(obj); }
    Ref(const Ref& o) : _token(o._token), _ptr(o._ptr) {
        if (_token) _token->AddRef();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Assign(o.get());
    }
    Ref(Ref&& o) noexcept : _token(o._token), _ptr(o._ptr) {
        o._token = nullptr;
        o._ptr = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Reset();
            _token = o._token;
            _ptr = o._ptr;
            if (_token) _token->AddRef();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Reset();
            _token = o._token;
            _ptr = o._ptr;
            o._token = nullptr;
            o._ptr = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* obj) {
        Reset();
        Assign(obj);
        return *this;
    }
    ~Ref() { Reset(); }

    T* get() const { return (_token && _token->object && !_token->object->IsDestroyed()) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void Reset() {
        if (_token) _token->Release();
        _token = nullptr;
        _ptr = nullptr;
    }

private:
    void Assign(T* obj) {
        if (!obj) return;
        _ptr = obj;
        _token = static_cast<const Object*>(obj)->Token();
        _token->AddRef();
    }
    LifeToken* _token = nullptr;
    T* _ptr = nullptr;
};

// True for a pointer that is set and not destroyed.
inline bool IsAlive(const Object* o) {
    return o && !o->IsDestroyed();
}

}  // namespace engine
