#pragma once
// Counts every call of the global operator new in this executable.
#include <cstddef>

namespace AllocationCounter {
size_t Count();
}
