#pragma once
// A scene component that owns one pool per template. Elements are handed out by
// InstantiateFromPool and come back through ReturnToPool, which their Decommission calls.
//
// Pools live as long as the pooler; their holder objects sit under its object, so a pooler that must
// serve several scenes has to survive scene loads (the preloader's poolers are kept alive).
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "framework/GenericPool.h"
#include "framework/IGenericPoolElement.h"

namespace Pooling {

class GenericPooler : public engine::Component {
public:
    // Parent first, then world position and rotation, so the asked-for placement holds under any parent.
    template <class T>
    T* InstantiateFromPool(const engine::Template* source) {
        return Obtain<T>(source);
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Vector3 position) {
        T* e = Obtain<T>(source);
        if (e) e->transform()->SetPosition(position);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Quaternion rotation) {
        T* e = Obtain<T>(source);
        if (e) e->transform()->SetRotation(rotation);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Vector3 position,
                           engine::Quaternion rotation) {
        T* e = Obtain<T>(source);
        if (e) e->transform()->SetPositionAndRotation(position, rotation);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Transform* parent, bool worldPosStays) {
        T* e = Obtain<T>(source);
        if (e) e->transform()->SetParent(parent, worldPosStays);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Vector3 position,
                           engine::Quaternion rotation, engine::Transform* parent, bool worldPosStays) {
        T* e = Obtain<T>(source);
        if (!e) return nullptr;
        e->transform()->SetParent(parent, worldPosStays);
        e->transform()->SetPositionAndRotation(position, rotation);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Vector3 position,
                           engine::Transform* parent, bool worldPositionStays) {
        T* e = Obtain<T>(source);
        if (!e) return nullptr;
        e->transform()->SetParent(parent, worldPositionStays);
        e->transform()->SetPosition(position);
        return e;
    }
    template <class T>
    T* InstantiateFromPool(const engine::Template* source, engine::Quaternion rotation,
                           engine::Transform* parent, bool worldPositionStays) {
        T* e = Obtain<T>(source);
        if (!e) return nullptr;
        e->transform()->SetParent(parent, worldPositionStays);
        e->transform()->SetRotation(rotation);
        return e;
    }

    // Makes copies of a template until its pool holds `count` elements, each returned to the pool at
    // once: effects that a level may fire several at a time are made while it loads, not in play.
    void Prewarm(const engine::Template* source, int count);

    // Creates the pool of a template, with its holder object under this pooler.
    GenericPool* InstantiatePool(const engine::Template* source);
    template <class T>
    T* ObtainElement(GenericPool& pool) {
        return pool.HasAvailableElements() ? pool.PoolFirst<T>() : CreateCopy<T>(pool);
    }
    // A new copy of the pool's template, joined to the pool and commissioned if it has an element.
    template <class T>
    T* CreateCopy(GenericPool& pool);

    // Both ignore an element whose pool reference names no pool of this pooler.
    void ReturnToPool(IGenericPoolElement* element, int poolHashRef);
    void RemoveFromPool(IGenericPoolElement* element, int poolHashRef);

    GenericPool* FindPool(const engine::Template* source) const;
    GenericPool* FindPool(int poolHashRef) const;
    // Pools in creation order.
    const std::vector<GenericPool*>& Pools() const { return _pools; }

    std::unordered_map<const engine::Template*, std::unique_ptr<GenericPool>> PoolerLibrary;
    std::unordered_map<int, GenericPool*> HashReference;

    void Awake() override;

protected:
    // Where PoolingExt takes this pooler: the plain slot here, the auto slot for the auto pooler.
    virtual void RegisterForExtensions();

private:
    template <class T>
    T* Obtain(const engine::Template* source);

    std::vector<GenericPool*> _pools;
};

template <class T>
T* GenericPooler::Obtain(const engine::Template* source) {
    if (!source) {
        engine::Log::Error(TypeName() + ": asked to pool a missing template");
        return nullptr;
    }
    GenericPool* pool = FindPool(source);
    if (!pool) pool = InstantiatePool(source);
    return ObtainElement<T>(*pool);
}

template <class T>
T* GenericPooler::CreateCopy(GenericPool& pool) {
    engine::GameObject* copy = engine::Instantiate(*pool.PoolTemplate());
    if (!copy) return nullptr;
    IGenericPoolElement* element = copy->GetComponent<IGenericPoolElement>();
    if (!element) element = copy->GetComponentInChildren<IGenericPoolElement>(true);
    if (element) {
        pool.AddToPool(element);
        element->Commission();
    }
    T* result = copy->GetComponent<T>();
    if (!result && element) result = AsPooled<T>(element);
    if (!result)
        engine::Log::Error("Copy of " + pool.PoolTemplate()->name() +
                           " has no component of the type asked for");
    return result;
}

}  // namespace Pooling
