#pragma once
// One pool per template: the elements handed out and the ones returned and waiting, inactive, under
// the pool's holder object.
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "framework/IGenericPoolElement.h"
#include "framework/IdentitySet.h"

namespace Pooling {

class GenericPool {
public:
    GenericPool(int id, const engine::Template* poolTemplate, engine::Transform* parent)
        : Parent(parent), _template(poolTemplate), _id(id) {}

    // Identity held by the elements' PoolRef; unique within the runtime.
    int Id() const { return _id; }
    const engine::Template* PoolTemplate() const { return _template; }

    bool HasAvailableElements() const { return !AvailableElements.empty(); }
    int AvailableElementsCount() const { return static_cast<int>(AvailableElements.size()); }
    bool HasInUseElements() const { return !InUseElements.empty(); }

    // Hands out the first available element, commissioned. Null (and the element stays available)
    // when it has no component of type T.
    template <class T>
    T* PoolFirst();
    // Joins the pool as in use.
    void AddToPool(IGenericPoolElement* element);
    // Back to the available set; the element's Decommission is what calls this.
    void ReturnToPool(IGenericPoolElement* element);
    void RemoveFromPool(IGenericPoolElement* element);
    // Decommissions every element in use (normally returning each to the available set).
    void ForceDecommissionAll();

    engine::Ref<engine::Transform> Parent;
    Utility::IdentitySet<IGenericPoolElement*> InUseElements;
    Utility::IdentitySet<IGenericPoolElement*> AvailableElements;

private:
    const engine::Template* _template;
    int _id;
    std::vector<IGenericPoolElement*> _elementBuffer;
};

// The element as T: the element itself, or the component of type T on its object.
template <class T>
T* AsPooled(IGenericPoolElement* element) {
    if (!element) return nullptr;
    if constexpr (std::is_base_of_v<IGenericPoolElement, T>) {
        // The usual case, the element's own type, without a hierarchy search.
        if (typeid(*element) == typeid(T)) return static_cast<T*>(element);
    }
    if (auto* t = dynamic_cast<T*>(element)) return t;
    engine::GameObject* go = element->gameObject();
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* GenericPool::PoolFirst() {
    if (AvailableElements.empty()) return nullptr;
    IGenericPoolElement* element = AvailableElements[0];
    T* result = AsPooled<T>(element);
    if (!result) {
        engine::Log::Error("Pool of " + _template->name() +
                           ": the element has no component of the type asked for");
        return nullptr;
    }
    AvailableElements.Remove(element);
    InUseElements.Add(element);
    element->Commission();
    return result;
}

}  // namespace Pooling
