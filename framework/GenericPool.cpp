#include "framework/GenericPool.h"

namespace Pooling {

void GenericPool::AddToPool(IGenericPoolElement* element) {
    if (!element) return;
    element->SetPoolRef(_id);
    InUseElements.Add(element);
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
