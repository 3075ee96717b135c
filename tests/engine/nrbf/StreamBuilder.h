#pragma once
// Hand-made streams for the reader tests, one record at a time.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace nrbftest {

class StreamBuilder {
public:
    StreamBuilder& U8(uint8_t b) {
        Bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(int32_t v) { return Little(v); }
    StreamBuilder& I64(int64_t v) { return Little(v); }
    StreamBuilder& Str(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        Bytes.insert(Bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBuilder& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    StreamBuilder& String(int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
    StreamBuilder& Ref(int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Null() { return U8(10); }
    StreamBuilder& End() { return U8(11); }
    // A system class record with one member of the given binary type (and no extra type info).
    StreamBuilder& SystemClass1(int32_t id, std::string_view name, std::string_view member,
                                uint8_t binaryType) {
        return U8(4).I32(id).Str(name).I32(1).Str(member).U8(binaryType);
    }
    // A system class record with one primitive member.
    StreamBuilder& SystemClassPrim(int32_t id, std::string_view name, std::string_view member,
                                   uint8_t primitive) {
        return U8(4).I32(id).Str(name).I32(1).Str(member).U8(0).U8(primitive);
    }

    std::vector<uint8_t> Bytes;

private:
    template <class T>
    StreamBuilder& Little(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        Bytes.insert(Bytes.end(), b, b + sizeof(T));
        return *this;
    }
};

}  // namespace nrbftest
