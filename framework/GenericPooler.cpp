/*
 * Keeps one pool per template and reaches it by two keys: the template when an element is asked
 * for, the integer id when one comes back. An element carries only that id, so ReturnToPool and
 * RemoveFromPool go through HashReference, while Prewarm goes through PoolerLibrary. PoolerLibrary
 * owns the pools; HashReference and _pools hold plain pointers into it.
 */
#include "framework/GenericPooler.h"

#include "engine/core/Runtime.h"
#include "framework/PoolingExt.h"

namespace Pooling {
namespace {
// Pool identities count up per runtime, so no two pools ever share one (hash codes could).
struct PoolIds {
    // Starts at 1 because 0 is the reference of an element that has joined no pool.
    int next = 1;
};
}  // namespace

void GenericPooler::Awake() {
    RegisterForExtensions();
}

void GenericPooler::RegisterForExtensions() {
    PoolingExt::UseForExtensions(this);
}

// Call only when FindPool(source) gives null, as Prewarm and Obtain do: assigning over an existing
// entry destroys the old pool while HashReference and _pools still point to it.
GenericPool* GenericPooler::InstantiatePool(const engine::Template* source) {
    int id = engine::Runtime::Current().State<PoolIds>().next++;
    engine::GameObject* holder = engine::GameObject::Create("", transform());
    auto pool = std::make_unique<GenericPool>(id, source, holder->transform());
    GenericPool* raw = pool.get();
    PoolerLibrary[source] = std::move(pool);
    HashReference[id] = raw;
    _pools.push_back(raw);
    return raw;
}

GenericPool* GenericPooler::FindPool(const engine::Template* source) const {
    auto it = PoolerLibrary.find(source);
    return it == PoolerLibrary.end() ? nullptr : it->second.get();
}

GenericPool* GenericPooler::FindPool(int poolHashRef) const {
    auto it = HashReference.find(poolHashRef);
    return it == HashReference.end() ? nullptr : it->second;
}

void GenericPooler::Prewarm(const engine::Template* source, int count) {
    if (!source) return;
    GenericPool* pool = FindPool(source);
    if (!pool) pool = InstantiatePool(source);
    std::vector<IGenericPoolElement*> made;
    // CreateCopy puts each new element in use, so the sum grows by one per pass: with 2 held and
    // count 5, three are made. A template without an element component gives null, and the break
    // ends a loop that could not progress.
    while (static_cast<int>(pool->InUseElements.size()) + pool->AvailableElementsCount() < count) {
        IGenericPoolElement* e = CreateCopy<IGenericPoolElement>(*pool);
        if (!e) break;
        made.push_back(e);
    }
    for (IGenericPoolElement* e : made)
        e->Decommission();
}

void GenericPooler::ReturnToPool(IGenericPoolElement* element, int poolHashRef) {
    if (!element) return;
    GenericPool* pool = FindPool(poolHashRef);
    if (!pool) return;
    engine::Transform* holder = pool->Parent.get();
    engine::Transform* t = element->transform();
    // A caller may have parented the element elsewhere; back under the holder, it no longer shares
    // the fate of that parent.
    if (holder && t && t->parent() != holder) t->SetParent(holder, false);
    pool->ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement* element, int poolHashRef) {
    if (!element) return;
    if (GenericPool* pool = FindPool(poolHashRef)) pool->RemoveFromPool(element);
}

}  // namespace Pooling
