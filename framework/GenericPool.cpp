#include "framework/GenericPool.h"

#include "engine/core/Transform.h"

namespace Pooling {

void GenericPool::AddToPool(IGenericPoolElement* element) {
    if (!element) return;
    element->SetPoolRef(_id);
    InUseElements.Add(element);
    // Either set may come to hold every element: room for all now, so that taking and returning
    // in play never grows them.
    const size_t all = InUseElements.size() + AvailableElements.size();
    InUseElements.Reserve(all);
    AvailableElements.Reserve(all);
    _elementBuffer.reserve(all);
    if (engine::Transform* holder = Parent.get())
        holder->ReserveChildren(static_cast<size_t>(holder->childCount()) + all);
}

void GenericPool::ReturnToPool(IGenericPoolElement* element) {
    if (!element) return;
    AvailableElements.Add(element);
    InUseElements.Remove(element);
}

void GenericPool::RemoveFromPool(IGenericPoolElement* element) {
    InUseElements.Remove(element);
    AvailableElements.Remove(element);
}

void GenericPool::ForceDecommissionAll() {
    // Decommission returns the element, which changes the in-use set: walk a copy.
    _elementBuffer.assign(InUseElements.begin(), InUseElements.end());
    for (IGenericPoolElement* e : _elementBuffer)
        e->Decommission();
    InUseElements.Clear();
    _elementBuffer.clear();
}

}  // namespace Pooling
