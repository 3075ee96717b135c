#pragma once
// Counts the heap allocations of the executable it is linked into: every call of the global
// operator new (replaced here) and every block the physics library takes from the heap. Tests and
// benchmarks that hold per-frame work to allocating nothing link pd_allocation_counter.
#include <cstddef>

namespace AllocationCounter {

std::size_t Count();

// Between on and off, PD_TRACE_ALLOCS=1 prints the call stack of each allocation to stderr;
// `addr2line -f -C -e <binary>` turns the offsets into names.
void Trace(bool on);

// Allocations made while it lives.
class Scope {
public:
    Scope() : _start(Count()) {}
    std::size_t Made() const { return Count() - _start; }

private:
    std::size_t _start;
};

}  // namespace AllocationCounter
