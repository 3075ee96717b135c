#pragma once
// Writes a Graph as the .NET BinaryFormatter would: the same records, the same object order
// (breadth first from the root), the same id numbering and metadata reuse, so that the runtime's
// own formatter reads it and writes it back byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

struct WriteResult {
    bool Ok = false;
    std::vector<uint8_t> Bytes;
    std::string Error;
    explicit operator bool() const { return Ok; }
};

struct WriteOptions {
    // Value types nest inline; a graph whose value types contain each other has no end.
    uint32_t MaxDepth = 64;
    // Boxed value types are copied at every use, so a struct boxed inside itself would be
    // written forever; the output stops here. The reader's default limit is the same.
    size_t MaxBytes = 4u << 20;
};

// Fails (with no bytes) on a graph that has no stream form: a dangling reference, a value that
// its declared type cannot hold, an invalid Char or Decimal, a root that is not an object, or
// output beyond MaxBytes.
// Equal strings are written once and referenced after, as interned .NET strings are; text that
// is not valid UTF-8 is written with U+FFFD in place of the broken bytes.
WriteResult Write(const Graph& graph, const WriteOptions& options = {});

}  // namespace engine::nrbf
