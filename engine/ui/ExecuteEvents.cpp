#include "engine/ui/ExecuteEvents.h"

#include <deque>

namespace engine {

std::vector<Component*>& ExecuteEvents::Scratch(int depth) {
    // A deque: growing it for a nested dispatch keeps the outer lists where they are.
    static thread_local std::deque<std::vector<Component*>> pool;
    while (pool.size() <= static_cast<size_t>(depth))
        pool.emplace_back();
    return pool[static_cast<size_t>(depth)];
}

}  // namespace engine
