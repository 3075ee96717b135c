#pragma once
// Counts every call of the global operator new in this executable.
#include <cstddef>

namespace MatchBench {
std::size_t Allocations();
}
