#pragma once
// Starting and stopping routines owned by components. A routine stops for good when its owner is
// disabled, deactivated or destroyed (re-enabling the owner does not bring it back), when it is
// stopped through its handle, or when it throws (one error line names the owner and the message).
#include <cstddef>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Waits.h"

namespace engine {

class Component;

class Routines {
public:
    // Runs on `owner`, resumed after the frame's updates. `routine` has already run up to its
    // first wait. A null owner makes it a runtime routine that only its handle stops.
    static RoutineHandle Start(Component* owner, Routine routine);
    static RoutineHandle StartGlobal(Routine routine) { return Start(nullptr, std::move(routine)); }
    static void Stop(const RoutineHandle& handle) { handle.Stop(); }
    // Every routine (of any list) owned by `owner`.
    static void StopAll(const Component* owner);
    static size_t RunningCount();
    // Installs the frame hooks now; boot code calls it before the first frame so that no hook is
    // added while a frame phase runs. Any use installs them too.
    static void Install();
};

inline RoutineHandle StartCoroutine(Component* owner, Routine routine) {
    return Routines::Start(owner, std::move(routine));
}
inline void StopCoroutine(const RoutineHandle& handle) {
    handle.Stop();
}

}  // namespace engine
