// Replaces the global allocation functions, apart from the benchmarks so no call site inlines both,
// and adds the heap allocations of the physics library, which allocates through its own lists.
//
// PD_TRACE_ALLOCS=1 prints the call stack of every allocation made while tracing is on (see
// MatchBench::TraceAllocations); `addr2line -f -C -e <binary>` turns the offsets into names.
#include "bench/match/AllocationCounter.h"

#include "engine/physics/BulletMemory.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;
bool g_traceOn = false;
bool g_inTrace = false;

void Trace(std::size_t n) {
    static const bool wanted = std::getenv("PD_TRACE_ALLOCS") != nullptr;
    if (!wanted || !g_traceOn || g_inTrace) return;
    g_inTrace = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "=== alloc %zu\n", n);
    if (len > 0 && write(2, line, static_cast<std::size_t>(len)) < 0) {
    }
    backtrace_symbols_fd(frames, depth, 2);
    g_inTrace = false;
}

void* Allocate(std::size_t n) {
    ++g_allocations;
    Trace(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    ++g_allocations;
    Trace(n);
    const auto align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

}  // namespace

std::size_t MatchBench::Allocations() {
    // The physics library's own free lists count the blocks they had to take from the heap.
    return g_allocations + engine::physics_detail::BulletHeapAllocations();
}

void MatchBench::TraceAllocations(bool on) {
    g_traceOn = on;
}

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
