/*
 * Routes elements to whichever pooler currently holds the plain or the auto slot, both kept in the
 * runtime's state. Poolers enter a slot through UseForExtensions or Cache, and the latest
 * assignment wins. The four return and remove calls read the slot anew each time and pass on the
 * element's own pool reference.
 */
#include "framework/PoolingExt.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace Pooling {

// Weak handles: a destroyed pooler reads as absent instead of dangling.
struct PoolingExt::State {
    engine::Ref<Pooling::GenericPooler> _genericPooler;
    engine::Ref<Pooling::AutoPooler> _autoPooler;
};

namespace {
PoolingExt::State& S() {
    return engine::Runtime::Current().State<PoolingExt::State>();
}
}  // namespace

void PoolingExt::Cache() {
    std::vector<Pooling::GenericPooler*> poolers;
    engine::Runtime::Current().FindObjectsOfType<Pooling::GenericPooler>(poolers);
    State& s = S();
    for (Pooling::GenericPooler* p : poolers) {
        // The search by base type also finds auto poolers, so the cast must come first or they
        // would land in the plain slot. If several of one kind exist, the last one found keeps the
        // slot.
        if (auto* a = dynamic_cast<Pooling::AutoPooler*>(p))
            s._autoPooler = a;
        else
            s._genericPooler = p;
    }
}

void PoolingExt::UseForExtensions(Pooling::GenericPooler* pooler) {
    S()._genericPooler = pooler;
}

void PoolingExt::UseForExtensions(Pooling::AutoPooler* autoPooler) {
    S()._autoPooler = autoPooler;
}

Pooling::GenericPooler* PoolingExt::GenericPooler() {
    return S()._genericPooler.get();
}

Pooling::AutoPooler* PoolingExt::AutoPooler() {
    return S()._autoPooler.get();
}

void PoolingExt::ReturnToPool(IGenericPoolElement* element) {
    if (!element) return;
    // An element that never joined a pool passes 0, which matches no pool id, so the call has no
    // effect.
    if (Pooling::GenericPooler* p = GenericPooler()) p->ReturnToPool(element, element->PoolRef());
}

void PoolingExt::ReturnToAutoPool(IGenericPoolElement* element) {
    if (!element) return;
    if (Pooling::AutoPooler* p = AutoPooler()) p->ReturnToPool(element, element->PoolRef());
}

void PoolingExt::RemoveFromPool(IGenericPoolElement* element) {
    if (!element) return;
    // Elements call this while being destroyed, when the pooler may already be gone; the slot then
    // reads null and there is nothing to update.
    if (Pooling::GenericPooler* p = GenericPooler()) p->RemoveFromPool(element, element->PoolRef());
}

void PoolingExt::RemoveFromAutoPool(IGenericPoolElement* element) {
    if (!element) return;
    if (Pooling::AutoPooler* p = AutoPooler()) p->RemoveFromPool(element, element->PoolRef());
}

}  // namespace Pooling
