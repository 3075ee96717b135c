#pragma once
// The physics library's memory. Bullet's broadphase frees and makes tree nodes as bodies move about,
// and its pair caches and contact lists grow and shrink with the contacts, so every step would reach
// the heap; its allocations go through size-class free lists instead, installed before the first
// Bullet object exists.
#include <cstddef>

namespace engine::physics_detail {

// Installs the free lists (once; later calls do nothing).
void InstallBulletMemory();
// Allocations that had to go to the heap, since the process started: a warm step adds none.
std::size_t BulletHeapAllocations();

}  // namespace engine::physics_detail
