#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine::physics_detail {

namespace {

// Blocks up to kLargest bytes in classes kGranule apart, each behind a header that names its class
// (Bullet frees without a size). The lists belong to the thread and are never emptied: what they
// hold is at most the busiest moment's blocks.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::uint32_t kOwnBlock = 0xFFFFFFFFu;

struct alignas(16) Header {
    std::uint32_t cls;  // size class, or kOwnBlock for a block freed straight to the heap
    void* raw;          // what malloc returned
};
static_assert(sizeof(Header) == 16);

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* t_lists[kClasses] = {};
std::atomic<std::size_t> g_heapAllocations{0};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;  // so that a block used after it was freed is still caught
#else
constexpr bool kRecycle = true;
#endif

void* Allocate(size_t size, int alignment) {
    const std::size_t align = alignment > 16 ? static_cast<std::size_t>(alignment) : 16;
    if (kRecycle && align == 16 && size <= kLargest) {
        const std::size_t cls = size == 0 ? 0 : (size + kGranule - 1) / kGranule - 1;
        if (FreeBlock* b = t_lists[cls]) {
            t_lists[cls] = b->next;
            return b;
        }
        g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
        auto* raw = static_cast<char*>(std::malloc(sizeof(Header) + (cls + 1) * kGranule));
        if (!raw) return nullptr;
        auto* h = reinterpret_cast<Header*>(raw);
        h->cls = static_cast<std::uint32_t>(cls);
        h->raw = raw;
        return raw + sizeof(Header);
    }
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<char*>(std::malloc(size + align + sizeof(Header)));
    if (!raw) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
    const std::uintptr_t aligned = (start + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
    auto* h = reinterpret_cast<Header*>(aligned - sizeof(Header));
    h->cls = kOwnBlock;
    h->raw = raw;
    return reinterpret_cast<void*>(aligned);
}

void Free(void* p) {
    if (!p) return;
    auto* h = reinterpret_cast<Header*>(static_cast<char*>(p) - sizeof(Header));
    if (h->cls == kOwnBlock) {
        std::free(h->raw);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_lists[h->cls];
    t_lists[h->cls] = b;
}

}  // namespace

void InstallBulletMemory() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(&Allocate, &Free); });
}

std::size_t BulletHeapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}

namespace {
// Before main, so that no Bullet object can be made with the library's own allocator first.
const bool g_installed = (InstallBulletMemory(), true);
}  // namespace

}  // namespace engine::physics_detail
