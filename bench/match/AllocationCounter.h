#pragma once
// Counts every call of the global operator new in this executable, and the physics library's own
// heap allocations.
#include <cstddef>

namespace MatchBench {
std::size_t Allocations();
// Between on and off, PD_TRACE_ALLOCS=1 prints where each allocation came from.
void TraceAllocations(bool on);
}  // namespace MatchBench
