#pragma once
// Counts global operator new calls while a scope is open, to show that frames allocate nothing.
#include <cstddef>

namespace testalloc {
void Begin();
size_t End();  // allocations since Begin
}  // namespace testalloc
