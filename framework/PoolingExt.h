#pragma once
// One-line access to the two poolers in use: the plain one, to which elements are returned by hand, and
// the auto pooler. Each pooler takes its slot when created; Cache() at start-up sorts every pooler in
// the loaded scenes into its slot again. Without a pooler in the slot, obtaining logs an error and
// gives null, and returning or removing does nothing.
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "framework/IGenericPoolElement.h"

namespace Pooling {

class PoolingExt {
public:
    static void Cache();
    static void UseForExtensions(Pooling::GenericPooler* pooler);
    static void UseForExtensions(Pooling::AutoPooler* autoPooler);

    static Pooling::GenericPooler* GenericPooler();
    static Pooling::AutoPooler* AutoPooler();

    // Any overload of GenericPooler::InstantiateFromPool: (), (position), (rotation),
    // (position, rotation), (parent, worldPosStays), (position, rotation, parent, worldPosStays).
    template <class T, class... Args>
    static T* Pool(const engine::Template* source, Args&&... args) {
        Pooling::GenericPooler* p = GenericPooler();
        if (!p) {
            engine::Log::Error("PoolingExt: no pooler to take an element from");
            return nullptr;
        }
        return p->InstantiateFromPool<T>(source, std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    static T* AutoPool(const engine::Template* source, Args&&... args) {
        Pooling::AutoPooler* p = AutoPooler();
        if (!p) {
            engine::Log::Error("PoolingExt: no auto pooler to take an element from");
            return nullptr;
        }
        return p->InstantiateFromPool<T>(source, std::forward<Args>(args)...);
    }

    // Fills the auto pool of `source` up to `count` elements (see GenericPooler::Prewarm).
    static void PrewarmAuto(const engine::Template* source, int count) {
        if (Pooling::AutoPooler* p = AutoPooler()) p->Prewarm(source, count);
    }

    static void ReturnToPool(IGenericPoolElement* element);
    static void ReturnToAutoPool(IGenericPoolElement* element);
    static void RemoveFromPool(IGenericPoolElement* element);
    static void RemoveFromAutoPool(IGenericPoolElement* element);

    struct State;
};

}  // namespace Pooling
