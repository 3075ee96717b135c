#pragma once
// A small value naming a started routine. Stop is idempotent and safe on a routine that ended and on
// one whose owner is destroyed; a handle of another runtime reads as not running.
#include <cstdint>

#include "engine/routine/Waits.h"

namespace engine {

class RoutineHandle {
public:
    RoutineHandle() = default;

    // Started and not yet ended, stopped, or orphaned by its owner.
    bool IsRunning() const;
    void Stop() const;

    bool operator==(const RoutineHandle&) const = default;

    // Waits until the routine has ended or been stopped (at least one frame).
    auto operator co_await() const {
        return WaitUntil([h = *this] { return !h.IsRunning(); });
    }

private:
    friend class RoutineScheduler;
    RoutineHandle(uint64_t runtime, uint32_t index, uint32_t serial)
        : _runtime(runtime), _index(index), _serial(serial) {}

    uint64_t _runtime = 0;
    uint32_t _index = 0;
    uint32_t _serial = 0;
};

}  // namespace engine
