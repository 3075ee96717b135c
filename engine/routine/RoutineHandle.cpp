/*
 * Answers through the current runtime's scheduler, but only when the handle is not empty and its
 * runtime generation is still the current one, so a stale handle never reaches another runtime's
 * entries.
 */
#include "engine/routine/RoutineHandle.h"

#include "engine/core/Runtime.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    Runtime* rt = Runtime::CurrentOrNull();
    if (_serial == 0 || !rt || rt->Generation() != _runtime || !rt->HasState<RoutineScheduler>())
        return false;
    return rt->State<RoutineScheduler>().IsRunning(*this);
}

void RoutineHandle::Stop() const {
    Runtime* rt = Runtime::CurrentOrNull();
    if (_serial == 0 || !rt || rt->Generation() != _runtime || !rt->HasState<RoutineScheduler>()) return;
    rt->State<RoutineScheduler>().Stop(*this);
}

}  // namespace engine
