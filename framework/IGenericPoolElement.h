#pragma once
// A pooled component. Conventions: Commission activates the object and resets it; Decommission
// deactivates it and hands it back with PoolingExt::ReturnToPool (or ReturnToAutoPool); OnDestroy,
// which is also the engine's destroy callback, forgets it with PoolingExt::RemoveFromPool (or
// RemoveFromAutoPool).
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Pooling {

class IGenericPoolElement {
public:
    virtual ~IGenericPoolElement() = default;
    // The pool that owns the element; 0 until it joins one.
    virtual int PoolRef() const = 0;
    virtual void SetPoolRef(int poolRef) = 0;
    // May be taken back; read only by the auto pooler's sweep.
    virtual bool IsAvailable() const = 0;
    virtual void Commission() = 0;
    virtual void Decommission() = 0;
    virtual void OnDestroy() = 0;
    virtual engine::GameObject* gameObject() const = 0;
    virtual engine::Transform* transform() const = 0;
};

}  // namespace Pooling
