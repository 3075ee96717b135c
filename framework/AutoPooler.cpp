#include "framework/AutoPooler.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/PoolingExt.h"
#include "framework/SceneExt.h"

namespace Pooling {

void AutoPooler::RegisterForExtensions() {
    PoolingExt::UseForExtensions(this);
}

void AutoPooler::Start() {
    if (_sweepHook != 0) return;
    // One pointer of capture: the runtime calls the hook every fixed step without allocating.
    // OnDestroy removes it before this component is freed.
    _sweepHook = engine::Runtime::Current().AddHook(engine::FramePhase::FixedEarly, kSweepHookOrder,
                                                    [this] { SweepStep(); });
}

void AutoPooler::OnDestroy() {
    EndSweep();
}

void AutoPooler::EndSweep() {
    if (_sweepHook == 0) return;
    engine::Runtime::Current().RemoveHook(_sweepHook);
    _sweepHook = 0;
}

void AutoPooler::SweepStep() {
    if (!isActiveAndEnabled()) {
        EndSweep();
        return;
    }
    _timer += engine::Time::fixedDeltaTime();
    if (_timer >= MoveBackToPoolEachX) {
        CheckAndReturn();
        _timer = 0.0f;
    }
}

void AutoPooler::CheckAndReturn() {
    try {
        // Collect first: Decommission returns the element, which changes the set being walked.
        // Room for every element, so that a sweep that returns more than any before does not grow it.
        size_t all = 0;
        for (GenericPool* pool : Pools())
            all += pool->InUseElements.size() + static_cast<size_t>(pool->AvailableElementsCount());
        _cache.reserve(all);
        for (GenericPool* pool : Pools()) {
            for (IGenericPoolElement* e : pool->InUseElements)
                if (e->IsAvailable()) _cache.push_back(e);
        }
        for (IGenericPoolElement* e : _cache) {
            // One element's Decommission may have destroyed another.
            auto* c = dynamic_cast<engine::Component*>(e);
            if (c && c->IsDestroyed()) continue;
            e->Decommission();
        }
    } catch (const std::exception& ex) {
        engine::Log::Error(Utility::SceneExt::ComponentName(this) +
                           " Internal object error thrown: " + ex.what());
    } catch (...) {
        engine::Log::Error(Utility::SceneExt::ComponentName(this) +
                           " Internal object error thrown: unknown error");
    }
    _cache.clear();
}

}  // namespace Pooling
