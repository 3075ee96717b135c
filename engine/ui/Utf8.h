#pragma once
// Small UTF-8 helpers for text entry: counting and indexing by code point, and cleaning text that
// comes from outside (the keyboard, the clipboard) before it reaches a label.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Bytes of the code point starting at `i`, or 0 when the bytes there are no valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
inline size_t SequenceLength(std::string_view s, size_t i, uint32_t* codePoint = nullptr) {
    if (i >= s.size()) return 0;
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
    uint8_t c = b(0);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1Fu) : n == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3Fu);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = cp;
    return n;
}

// Code points in valid UTF-8.
inline int Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte offset of code point `index` (the end when past it).
inline size_t Offset(std::string_view s, int index) {
    size_t i = 0;
    for (int k = 0; k < index && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

// Appends the valid, printable code points of `in` to `out`: broken sequences and control
// characters (line breaks and tabs included) are dropped.
inline void AppendPrintable(std::string_view in, std::string& out) {
    for (size_t i = 0; i < in.size();) {
        uint32_t cp = 0;
        size_t n = SequenceLength(in, i, &cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) out.append(in.substr(i, n));
        i += n;
    }
}

}  // namespace engine::utf8
