#pragma once
// Strict, bounded reader of an MS-NRBF stream into a Graph. It never throws, never trusts a length
// before checking it against the bytes that are left and the limits, and gives either a whole
// graph or an error with the byte offset where the stream went wrong.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

struct Limits {
    size_t MaxBytes = 4u << 20;
    uint32_t MaxStringBytes = 64u << 10;
    uint32_t MaxArrayLength = 1u << 16;
    uint32_t MaxMembers = 1024;       // per class
    uint32_t MaxObjects = 200000;     // class, array and string records
    uint32_t MaxSlots = 1u << 20;     // members plus array elements over the whole stream
    uint32_t MaxDepth = 32;           // records nested inside member values
    size_t MaxNameBytes = 16u << 20;  // class and member names copied into the objects
};

struct ReadResult {
    bool Ok = false;
    nrbf::Graph Graph;
    std::string Error;  // "at byte N: ..." when not Ok
    size_t ErrorOffset = 0;
    explicit operator bool() const { return Ok; }
};

// Objects appear in the graph in stream order; references are resolved (forward ones too), and
// records with negative ids come back as value types.
ReadResult Read(std::span<const uint8_t> bytes, const Limits& limits = {});

}  // namespace engine::nrbf
