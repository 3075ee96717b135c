#pragma once
// Per-runtime bookkeeping of running routines and the frame passes that resume them:
//   FixedEarly  order kMicroOrder    fixed micro-routines (the fixed step counter advances here)
//   FixedLate   order kRoutineOrder  routines waiting for a fixed step
//   UpdateEarly order kMicroOrder    per-frame micro-routines
//   UpdateLate  order kRoutineOrder  routines of components (before tweens, which step at 100)
//   EndOfFrame  order kMicroOrder    end-of-frame micro-routines (the end-of-frame counter advances)
//   EndOfFrame  order kRoutineOrder  routines waiting for the end of the frame
// The micro-routine passes come before the dispatcher's update passes (order 100 there).
// Within a pass routines resume in the order they were started; one started during a pass waits
// for a later one. A pass allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {

class Component;
class Runtime;

class RoutineScheduler {
public:
    static constexpr int kMicroOrder = -100;
    static constexpr int kRoutineOrder = 0;

    // The current runtime's scheduler; the first use installs its frame hooks.
    static RoutineScheduler& Get();

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes over a routine whose body has run up to its first wait. A routine that already ended
    // gives an empty handle, and so does an owner that is not active and enabled (the routine is
    // destroyed and a warning logged). A null owner means the runtime owns it.
    RoutineHandle Start(Component* owner, Routine routine, RoutineList list);
    void Stop(const RoutineHandle& h);
    bool IsRunning(const RoutineHandle& h) const;
    void StopAll(const Component* owner);
    size_t RunningCount() const { return _running; }

    // Pass counters that waits are measured against.
    int64_t fixedSteps() const { return _fixedSteps; }
    int64_t endOfFramePasses() const { return _endOfFramePasses; }

private:
    struct Entry {
        std::coroutine_handle<RoutinePromise> handle;
        Ref<Component> owner;
        uint32_t epoch = 0;
        uint32_t serial = 0;
        bool hasOwner = false;
        bool live = false;
        bool executing = false;
        bool stopRequested = false;
    };
    // Walks of _order must not see it compacted underneath.
    struct WalkGuard {
        explicit WalkGuard(RoutineScheduler& s) : s(s) { ++s._walkDepth; }
        ~WalkGuard();
        RoutineScheduler& s;
    };

    void Install(Runtime& rt);
    void RunSlot(routine_detail::Slot slot);
    bool OwnerOk(const Entry& e) const;
    bool Ready(const routine_detail::WaitState& w) const;
    void Resume(uint32_t index);
    void Kill(uint32_t index);
    void Compact();

    std::vector<Entry> _entries;
    std::vector<uint32_t> _order;  // started entries in start order; dead ones dropped by Compact
    std::vector<uint32_t> _free;
    uint32_t _nextSerial = 1;
    uint64_t _runtime = 0;
    size_t _running = 0;
    int _walkDepth = 0;
    bool _orderDirty = false;
    bool _installed = false;
    bool _destroying = false;
    int64_t _fixedSteps = 0;
    int64_t _endOfFramePasses = 0;
};

}  // namespace engine
