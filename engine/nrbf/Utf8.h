#pragma once
// UTF-8 helpers for the stream's strings: .NET decodes invalid bytes to U+FFFD, and so do we.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::nrbf {

bool IsValidUtf8(std::string_view text);
// Each invalid sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view text);
// Decodes one character at the start of text; returns its byte length, or 0 when the bytes there
// are not one valid character (a truncated sequence counts as invalid).
size_t DecodeUtf8(std::string_view text, char32_t& codePoint);
// False for surrogates and values above U+10FFFF.
bool AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine::nrbf
