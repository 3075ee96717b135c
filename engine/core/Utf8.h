#pragma once
// The one UTF-8 decoder of the engine: text layout, the save format and the stores use it. Invalid
// bytes decode to U+FFFD where text is shown or kept (as .NET decodes them).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view text);
// Each invalid sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Decodes one character at the start of text; returns its byte length, or 0 when the bytes there
// are not one valid character (a truncated sequence counts as invalid).
size_t DecodeUtf8(std::string_view text, char32_t& codePoint);
// False for surrogates and values above U+10FFFF.
bool AppendUtf8(std::string& out, char32_t codePoint);
// Characters in text, each invalid byte counted as one.
size_t CountCodePoints(std::string_view text);

}  // namespace engine
