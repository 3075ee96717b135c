/*
 * Forwards each call to the current runtime's scheduler with a different RoutineList, and that
 * list decides which frame pass resumes the routine's waits. The returned handle is empty when the
 * scheduler does not keep the routine.
 */
#include "engine/routine/MainThreadDispatcher.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

RoutineHandle MainThreadDispatcher::StartUpdateMicroCoroutine(Routine routine, Component* owner) {
    return RoutineScheduler::Get().Start(owner, std::move(routine), RoutineList::MicroUpdate);
}

RoutineHandle MainThreadDispatcher::StartFixedUpdateMicroCoroutine(Routine routine, Component* owner) {
    return RoutineScheduler::Get().Start(owner, std::move(routine), RoutineList::MicroFixed);
}

RoutineHandle MainThreadDispatcher::StartEndOfFrameMicroCoroutine(Routine routine, Component* owner) {
    return RoutineScheduler::Get().Start(owner, std::move(routine), RoutineList::MicroEndOfFrame);
}

}  // namespace engine
