// Replaces the global allocation functions; kept apart from the benchmarks so that no call site
// sees both sides inlined.
#include "bench/framework/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;

void* Allocate(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

size_t AllocationCounter::Count() {
    return g_allocations;
}

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
