#pragma once
// The main-thread dispatcher's micro-routine lists: per frame (UpdateEarly), per fixed step
// (FixedEarly) and at the end of the frame, each run before anything else of its phase. In the
// fixed list a NextFrame means the next fixed step and timed waits count fixed time. A micro-
// routine may be bound to an owner, and then ends as a component's routine does.
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;

class MainThreadDispatcher {
public:
    static RoutineHandle StartUpdateMicroCoroutine(Routine routine, Component* owner = nullptr);
    static RoutineHandle StartFixedUpdateMicroCoroutine(Routine routine, Component* owner = nullptr);
    static RoutineHandle StartEndOfFrameMicroCoroutine(Routine routine, Component* owner = nullptr);
};

}  // namespace engine
