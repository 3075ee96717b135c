#pragma once
// The JSON bodies of the sync events. Requests are written by hand so that member order (k, v, o)
// and 64-bit integers are exact; responses come from outside and are read strictly: any deviation
// fails the whole body, and nothing is thrown.
#include <cstddef>
#include <string>
#include <string_view>

#include "services/SyncStructs.h"

namespace Integration::SparkSync::SyncWire {

inline constexpr size_t MaxResponseBytes = 1u << 20;
inline constexpr size_t MaxResponseEntries = 100000;

// {"Buffer":[{"k":"lsc_99","v":0,"o":false},...]}. Invalid UTF-8 in keys or values becomes U+FFFD;
// no string is null. Readers that hold numbers as doubles lose precision above 2^53.
std::string ToJson(const SyncRequestBool& request);
std::string ToJson(const SyncRequestLong& request);
std::string ToJson(const SyncRequestString& request);

// {"Data":[{"k":"...","v":...},...]}; any whitespace and member order, unknown members ignored.
// Long values must be integers within int64 (no fraction, no exponent); bools true or false;
// strings a string or null. On failure `out` is left empty and `error` says why.
bool FromJson(std::string_view body, SyncResponseBool& out, std::string& error);
bool FromJson(std::string_view body, SyncResponseLong& out, std::string& error);
bool FromJson(std::string_view body, SyncResponseString& out, std::string& error);

// Appends `text` as a JSON string literal.
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace Integration::SparkSync::SyncWire
