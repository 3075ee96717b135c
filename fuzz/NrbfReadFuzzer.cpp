// libFuzzer target for the save-file reader: any bytes give an error or a graph, and a graph that
// reads writes out, reads back and writes out again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/nrbf/Collections.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

using namespace engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReadResult read = Read(std::span(data, size));
    if (!read) {
        if (read.Error.empty() || read.ErrorOffset > size) __builtin_trap();
        return 0;
    }
    for (uint32_t i = 0; i < read.Graph.Objects.size(); ++i) {
        (void)ReadDictionary(read.Graph, Value::Ref(ObjectRef{i}));
        (void)ReadList(read.Graph, Value::Ref(ObjectRef{i}));
    }
    const WriteResult written = Write(read.Graph);
    if (!written) __builtin_trap();
    const ReadResult again = Read(written.Bytes);
    if (!again) __builtin_trap();
    const WriteResult rewritten = Write(again.Graph);
    if (!rewritten || rewritten.Bytes != written.Bytes) __builtin_trap();
    return 0;
}
