/*
 * Passes calls on to the current runtime's scheduler, starting routines in the Component list;
 * each goes through Get, which installs the frame hooks on first use.
 */
#include "engine/routine/Routines.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    return RoutineScheduler::Get().Start(owner, std::move(routine), RoutineList::Component);
}

void Routines::StopAll(const Component* owner) {
    RoutineScheduler::Get().StopAll(owner);
}

size_t Routines::RunningCount() {
    return RoutineScheduler::Get().RunningCount();
}

void Routines::Install() {
    RoutineScheduler::Get();
}

}  // namespace engine
